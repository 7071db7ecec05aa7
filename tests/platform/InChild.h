// Runs a piece of a test in a forked child and hands back the text it wrote, for
// checks that must change the process itself (its user, its mounts) without
// touching the test program.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace tether::test {

// `died` is set when the child did not exit by itself (a crash, a signal).
inline std::string inChild(const std::function<std::string()>& body, bool& died) {
    died = false;
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string out = body();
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
    died = !WIFEXITED(status);
    return out;
}

} // namespace tether::test
