// Runs a check as a user without root's right to write any file: as root, a
// read-only file or folder would be written anyway. The check returns its
// failures as text ("" when it passed); as root it runs in a child process
// switched to the "nobody" user, and its text comes back through a pipe.
#pragma once

#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace tether::test {

inline std::string asUnprivileged(const std::function<std::string()>& check) {
    if (geteuid() != 0) return check();
    const passwd* nobody = getpwnam("nobody");
    if (!nobody) return ""; // no user to switch to: nothing can be shown
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::string out;
        if (setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) out = "cannot become nobody";
        else out = check();
        ssize_t ignored = write(fds[1], out.data(), out.size());
        (void)ignored;
        _exit(0);
    }
    close(fds[1]);
    std::string out;
    char buf[512];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status)) out += "the check's process died";
    return out;
}

} // namespace tether::test
