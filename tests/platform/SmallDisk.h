// A disk of a test's own that fills up: a small tmpfs mounted in a child process's own mount
// namespace (so nothing outlives the child), and a file that fills it.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "InChild.h"

namespace tether::test {

namespace fs = std::filesystem;

// Fills the disk under `folder` with one file; then frees `leave` bytes of it.
inline fs::path fillDisk(const fs::path& folder, off_t leave = 0) {
    fs::path filler = folder / "filler";
    int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string block(4096, 'x');
    off_t size = 0;
    for (ssize_t n; (n = ::write(fd, block.data(), block.size())) > 0;) size += n;
    for (ssize_t n; (n = ::write(fd, block.data(), 1)) > 0;) size += n; // the last partial block
    if (leave > 0) ftruncate(fd, size > leave ? size - leave : 0);
    ::close(fd);
    return filler;
}

// Runs `check` in a child process with a tmpfs of `kb` KB of its own (in a
// mount namespace of its own, so nothing outlives the child). Its failures come
// back as text; `skipped` says why, when this machine cannot make one.
inline std::string onSmallDisk(int kb, const std::function<std::string(const fs::path&)>& check, std::string& skipped) {
    bool died = false;
    const std::string out = inChild(
        [&] {
            std::string out;
            char dir[] = "/tmp/tether-smalldisk-XXXXXX";
            if (unshare(CLONE_NEWNS) != 0) out = std::string("S") + "no mount namespace (" + std::strerror(errno) + ")";
            else if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                out = std::string("S") + "mounts cannot be made private (" + std::strerror(errno) + ")";
            else if (!mkdtemp(dir)) out = "Sno temporary folder";
            else if (mount("tmpfs", dir, "tmpfs", 0, ("size=" + std::to_string(kb) + "k").c_str()) != 0)
                out = std::string("S") + "no tmpfs can be mounted here (" + std::strerror(errno) + ")";
            else {
                out = "R" + check(dir);
                umount(dir);
            }
            rmdir(dir);
            return out;
        },
        died);
    if (died) return "the check's process died";
    if (!out.empty() && out[0] == 'S') return skipped = out.substr(1), "";
    return out.empty() ? "no answer from the check's process" : out.substr(1);
}

} // namespace tether::test
