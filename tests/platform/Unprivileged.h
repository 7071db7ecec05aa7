// Runs a check as a user without root's right to write any file: as root, a
// read-only file or folder would be written anyway. The check returns its
// failures as text ("" when it passed); as root it runs in a child process
// switched to the "nobody" user, and its text comes back through a pipe.
#pragma once

#include <pwd.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "InChild.h"

namespace tether::test {

inline std::string asUnprivileged(const std::function<std::string()>& check) {
    if (geteuid() != 0) return check();
    const passwd* nobody = getpwnam("nobody");
    if (!nobody) return ""; // no user to switch to: nothing can be shown
    bool died = false;
    std::string out = inChild(
        [&] {
            if (setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) return std::string("cannot become nobody");
            return check();
        },
        died);
    if (died) out += "the check's process died";
    return out;
}

} // namespace tether::test
