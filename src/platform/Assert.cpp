/*
 * Formats a failed check, sends it to the installed log or to stderr, then aborts or returns false
 * according to the build.
 */
#include "platform/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace tether {

namespace {
std::function<void(const std::string&)>& sink() {
    // Built on first use, so a check that fails during static initialisation still finds a valid,
    // empty function.
    static std::function<void(const std::string&)> s;
    return s;
}
} // namespace

bool assertsAbort() {
#ifdef TETHER_ASSERT_ABORTS
    return true;
#else
    return false;
#endif
}

void setAssertLog(std::function<void(const std::string&)> log) { sink() = std::move(log); }

bool detail::assertFailed(const char* condition, const char* file, int line) {
    const char* slash = std::strrchr(file, '/');
    std::string text =
        std::string(slash ? slash + 1 : file) + ":" + std::to_string(line) + ": assertion failed: " + condition;
    // An aborting build writes to stderr even when a log is set.
    if (sink() && !assertsAbort()) sink()(text);
    else std::fprintf(stderr, "%s\n", text.c_str());
    if (assertsAbort()) std::abort();
    return false;
}

} // namespace tether
