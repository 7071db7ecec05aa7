// levelproof: the autopilot flies every level of every planet that has a play scene, one
// process per level (the game's class-wide state is one per process), and prints a table per
// planet. A level passes at a score of 15 within its 120 s. Exit status 1 when one fails.
//
//   levelproof [--ship S] [--seed N] [--jobs N]
#include "autopilot/LevelRun.h"
#include "headless/Runner.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

using namespace tether;

namespace {

struct Job {
    autopilot::LevelRun run;
    pid_t pid = -1;
    int fd = -1;
    std::string out;
    bool ok = false;
};

// In the child: one level from a program start, the result written as one line.
[[noreturn]] void fly(autopilot::LevelRun run, uint32_t seed, int fd) {
    std::string error;
    std::unique_ptr<Runtime> rt = startProgram(":memory:", "", seed, error);
    std::string line;
    if (!rt || !autopilot::playLevel(*rt, run, error)) line = "error " + error;
    else {
        char buf[160];
        std::snprintf(buf, sizeof buf, "%d %d %.17g %d %s", run.score, run.goals, run.firstGoal, run.healthLost,
                      run.ending == "game over" ? "game-over" : run.ending.c_str());
        line = buf;
    }
    (void)!write(fd, line.data(), line.size());
    _exit(0);
}

} // namespace

int main(int argc, char** argv) {
    int ship = 1, jobs = 6;
    uint32_t seed = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--ship")) ship = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--jobs")) jobs = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--seed")) seed = uint32_t(std::strtoul(argv[i + 1], nullptr, 10));
        else {
            std::cerr << "usage: levelproof [--ship S] [--seed N] [--jobs N]\n";
            return 2;
        }
    }
    std::string error;
    if (!startProgram(":memory:", "", seed, error)) { // registers the scenes, so the planets can be asked
        std::cerr << "levelproof: " << error << "\n";
        return 2;
    }
    std::vector<Job> all;
    for (Planet p : kPlanets) {
        if (!autopilot::planetIsBuilt(p)) {
            std::cout << planetName(p) << ": no play scene yet, skipped\n";
            continue;
        }
        for (int level = 1; level <= kLevelsPerPlanet; ++level) {
            Job j;
            j.run.planet = p;
            j.run.level = level;
            j.run.ship = ship;
            all.push_back(j);
        }
    }
    std::fflush(stdout);
    size_t next = 0, running = 0, done = 0;
    auto collect = [&] {
        int status = 0;
        pid_t pid = wait(&status);
        for (Job& j : all)
            if (j.pid == pid) {
                char buf[256];
                ssize_t n;
                while ((n = read(j.fd, buf, sizeof buf)) > 0) j.out.append(buf, size_t(n));
                close(j.fd);
                j.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && !j.out.empty();
            }
        running--;
        done++;
    };
    while (done < all.size()) {
        while (running < size_t(jobs) && next < all.size()) {
            int fds[2];
            if (pipe(fds) != 0) return 2;
            pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                fly(all[next].run, seed, fds[1]);
            }
            close(fds[1]);
            all[next].pid = pid;
            all[next].fd = fds[0];
            next++;
            running++;
        }
        collect();
    }

    int failed = 0;
    Planet current = all.empty() ? Planet::Vulcan : all[0].run.planet;
    auto header = [&](Planet p) {
        std::printf("\n%s (ship %d, seed %u)\n%-6s %6s %6s %11s %12s  %-10s %s\n", planetName(p), ship, seed, "level",
                    "score", "goals", "first goal", "health lost", "ending", "result");
    };
    if (!all.empty()) header(current);
    int passedOnPlanet = 0, onPlanet = 0;
    auto footer = [&] { std::printf("%d of %d levels pass\n", passedOnPlanet, onPlanet); };
    for (Job& j : all) {
        if (j.run.planet != current) {
            footer();
            current = j.run.planet;
            header(current);
            passedOnPlanet = onPlanet = 0;
        }
        onPlanet++;
        int score = 0, goals = 0, lost = 0;
        double first = -1;
        char ending[32] = "";
        const bool parsed =
            j.ok && std::sscanf(j.out.c_str(), "%d %d %lf %d %31s", &score, &goals, &first, &lost, ending) == 5;
        const bool pass = parsed && score >= autopilot::LevelRun::kPassScore && std::strcmp(ending, "time-out") == 0;
        if (pass) passedOnPlanet++;
        else failed++;
        char firstText[16] = "-";
        if (first >= 0) std::snprintf(firstText, sizeof firstText, "%.1f s", first);
        if (parsed)
            std::printf("%-6d %6d %6d %11s %12d  %-10s %s\n", j.run.level, score, goals, firstText, lost, ending,
                        pass ? "pass" : "FAIL");
        else std::printf("%-6d %s\n", j.run.level, j.out.empty() ? "crashed" : j.out.c_str());
    }
    if (!all.empty()) footer();
    return failed ? 1 : 0;
}
