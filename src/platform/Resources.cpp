/*
 * Finds the assets folder, maps relative resource names to full paths inside it, and reads or
 * replaces whole files through POSIX descriptors. A resource read passes a check on the path's
 * text, then a check on the path with links resolved, and only then opens the file under a size
 * limit. Writing takes any path and doesn't go through the assets folder. Failures come back as an
 * empty optional or false, with the reason in a string.
 */
#include "platform/Resources.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

#ifndef TETHER_INSTALL_ASSETS
#define TETHER_INSTALL_ASSETS "/usr/local/share/tether/assets"
#endif

namespace tether {

Resources::Resources(std::string root) : root_(root.empty() ? findRoot() : std::move(root)) {}

std::string Resources::findRoot() {
    // A non-empty variable wins outright: its value is returned without checking that the folder
    // exists.
    if (const char* env = std::getenv("TETHER_ASSETS"); env && *env) return env;
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0) {
        // readlink doesn't terminate the string, which is why one byte of the buffer was held
        // back.
        buf[n] = 0;
        fs::path beside = fs::path(buf).parent_path() / "assets";
        std::error_code ec;
        if (fs::is_directory(beside, ec)) return beside.string();
        // Test and tool binaries live in subfolders of the build directory.
        for (fs::path p = fs::path(buf).parent_path(); p.has_parent_path() && p != p.root_path(); p = p.parent_path())
            if (fs::is_directory(p / "assets", ec) && fs::exists(p / "CMakeCache.txt", ec))
                return (p / "assets").string();
        // Installed: bin/tether finds share/tether/assets beside its bin folder,
        // whatever prefix it was installed into.
        fs::path installed = fs::path(buf).parent_path().parent_path() / "share" / "tether" / "assets";
        if (fs::is_directory(installed, ec)) return installed.string();
    }
    std::error_code ec;
    if (fs::is_directory(TETHER_INSTALL_ASSETS, ec)) return TETHER_INSTALL_ASSETS;
    // Last resort, relative to the working directory; a missing folder shows up only when a
    // resource is read.
    return "assets";
}

bool Resources::isSafePath(const std::string& relative) {
    // An embedded NUL would cut the path short at c_str(), so the name checked and the file opened
    // could differ.
    if (relative.empty() || relative.find('\0') != std::string::npos) return false;
    fs::path p(relative);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    // Compares whole components, so "a/../b" is refused even though it stays inside, while "a..b"
    // is accepted.
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

std::optional<std::string> Resources::resolve(const std::string& relative) const {
    if (!isSafePath(relative)) return std::nullopt;
    std::error_code ec;
    fs::path root = fs::weakly_canonical(root_, ec);
    if (ec) return std::nullopt;
    // The weak form accepts a path whose last parts don't exist, so a missing file resolves here
    // and fails later, at the open, with the system's reason.
    fs::path full = fs::weakly_canonical(root / relative, ec);
    if (ec) return std::nullopt;
    // A link inside the folder must not lead out of it either.
    auto [r, f] = std::mismatch(root.begin(), root.end(), full.begin(), full.end());
    // The root must be used up component by component. With root /x/assets, /x/assets2/f stops at
    // "assets2" and is refused, where a plain string prefix test would let it through.
    if (r != root.end()) return std::nullopt;
    return full.string();
}

std::optional<std::string> readRegularFile(const std::string& path, size_t maxBytes, std::string& why) {
    auto fail = [&](const std::string& w) {
        why = w;
        return std::nullopt;
    };
    // O_NONBLOCK: opening a FIFO must not stop the game waiting for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(std::strerror(errno));
    // Closes the descriptor on every return below, including the failures.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Asks the open descriptor rather than the path, so the type and size belong to the very file
    // that is read.
    if (::fstat(fd, &st) != 0) return fail(std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return fail("it is a folder");
    if (!S_ISREG(st.st_mode)) return fail("it is not a regular file");
    if (uint64_t(st.st_size) > maxBytes)
        return fail("it is " + std::to_string(st.st_size) + " bytes, more than the " + std::to_string(maxBytes) +
                    " allowed");
    std::string text;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(std::strerror(errno));
        }
        if (n == 0) break;
        // The size seen earlier is only a snapshot; a file still growing is caught here, before
        // the extra bytes are stored.
        if (text.size() + size_t(n) > maxBytes)
            return fail("it grew past the " + std::to_string(maxBytes) + " bytes allowed");
        text.append(buf, size_t(n));
    }
    return text;
}

bool writeFileNoFollow(const std::string& path, const std::string& bytes, std::string& why) {
    std::error_code ec;
    const fs::path target(path);
    const fs::path parent = fs::canonical(target.parent_path().empty() ? fs::path(".") : target.parent_path(), ec);
    const std::string name = target.filename().string();
    // Tests the result of canonical above: the parent folder must already exist, as nothing here
    // creates it.
    if (ec) return why = ec.message(), false;
    if (name.empty() || name == "." || name == "..") return why = "it names a folder", false;
    // From the root down, one folder at a time: a folder swapped for a link after the
    // path was checked is refused rather than followed.
    int dir = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (const fs::path& part : parent.relative_path()) {
        if (dir < 0) break;
        // Each folder is opened relative to the one before, whose descriptor is then closed, so
        // only one stays open. The canonical path holds no links, so meeting one means the path
        // has changed since.
        const int next = ::openat(dir, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(dir);
        dir = next;
    }
    if (dir < 0) return why = std::string("its folder: ") + std::strerror(errno), false;
    // It sits in the target's own folder because a rename can't cross file systems.
    const std::string temp = "." + name + ".part";
    int error = 0;
    const int fd = ::openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) error = errno;
    for (size_t done = 0; fd >= 0 && done < bytes.size() && !error;) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A short write just moves the offset on, and an interrupted one is retried from the same
        // place.
        if (n > 0) done += size_t(n);
        else if (n == 0) error = EIO;
        else if (errno != EINTR) error = errno;
    }
    if (fd >= 0) {
        // The data is flushed before the rename, so the final name isn't given to bytes still
        // unwritten. The first error is the one kept, and any error skips the rename, leaving an
        // existing target as it was.
        if (!error && ::fsync(fd) != 0) error = errno;
        if (::close(fd) != 0 && !error) error = errno;
        // renameat replaces a link at the name itself; it never writes through one.
        if (!error && ::renameat(dir, temp.c_str(), dir, name.c_str()) != 0) error = errno;
        if (error) ::unlinkat(dir, temp.c_str(), 0);
    }
    ::close(dir);
    if (error) why = std::strerror(error);
    return error == 0;
}

std::optional<std::string> Resources::readText(const std::string& relative, std::string* error, size_t maxBytes) const {
    auto full = resolve(relative);
    // Any failure to resolve gets this message, including an empty name or an error while
    // following links.
    if (!full) {
        if (error) *error = "resource path '" + relative + "' is outside the assets folder";
        return std::nullopt;
    }
    std::string why;
    auto text = readRegularFile(*full, maxBytes, why);
    if (!text && error) *error = "cannot read resource '" + relative + "' (" + *full + "): " + why;
    return text;
}

} // namespace tether
