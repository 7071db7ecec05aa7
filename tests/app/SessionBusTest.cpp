// The start tells libdbus there is no session bus only where it could find none.
#include "app/Windowed.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

// Sets or clears an environment variable for the length of a scope.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name) {
        // Copied into a string because a later setenv or unsetenv may invalidate the pointer
        // getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // An empty old_ means the variable was unset before, so it is unset again; one set to "" comes
    // back as "".
    ~EnvVar() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive this object, as a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SessionBus, FoundByAddressSocketOrLauncherElseNot) {
    const fs::path root = fs::temp_directory_path() / ("tether-bus-" + std::to_string(getpid()));
    fs::create_directories(root / "run");
    fs::create_directories(root / "bin");
    fs::create_directories(root / "empty");
    std::ofstream(root / "run" / "bus").put('\n');
    std::ofstream(root / "bin" / "dbus-launch").put('\n');
    // A file made by ofstream has no execute permission, so it is granted here.
    fs::permissions(root / "bin" / "dbus-launch", fs::perms::owner_all);
    // These strings must outlive the cases, which hold their c_str() pointers. The launcher path
    // lists the empty folder first, so the search has to reach a second entry.
    const std::string run = (root / "run").string(), empty = (root / "empty").string(),
                      launcher = empty + ":" + (root / "bin").string(), blankFirst = ":" + empty;
    struct Case {
        const char* what;
        const char* address;
        const char* runtimeDir;
        const char* path;
        bool found;
    } cases[] = {
        {"an address given", "unix:path=/nowhere", nullptr, empty.c_str(), true},
        {"the login session's socket", nullptr, run.c_str(), empty.c_str(), true},
        {"dbus-launch on the PATH", nullptr, empty.c_str(), launcher.c_str(), true},
        {"none of them", nullptr, empty.c_str(), empty.c_str(), false},
        {"no runtime folder; an empty PATH entry (this folder, without one)", nullptr, nullptr, blankFirst.c_str(),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All three are set or cleared in every case, so the caller's own session cannot affect
        // the result, and restored as each pass ends.
        EnvVar address("DBUS_SESSION_BUS_ADDRESS", c.address), runtime("XDG_RUNTIME_DIR", c.runtimeDir),
            path("PATH", c.path);
        EXPECT_EQ(tether::app::sessionBusFindable(), c.found);
    }
    fs::remove_all(root);
}

} // namespace
