// levelproof: the autopilot flies every level of every planet that has a play scene with every
// ship and several seeds, one process per flight (the game's class-wide state is one per
// process), and prints per planet which flights pass, why each failed one failed, and how
// difficulty runs through the planet's levels. A flight passes when its clock runs out with a
// score of 15. Exit status 1 when a flight fails, 2 on a bad option.
#include "autopilot/LevelRun.h"
#include "platform/Options.h"
#include "start/ProgramStart.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace tether;

namespace {

// The defaults and planet names here are plain text. The real ones are the starting values in main
// and kPlanets, so a change there has to be repeated here.
constexpr const char* kUsage =
    "usage: levelproof [--ship S] [--seeds K] [--seed N] [--planet P] [--level N] [--jobs N] [--results FILE]\n"
    "Flies every level with the autopilot and prints per planet the passes, each failed flight with\n"
    "its reason, and the rank correlations of level number against the median score and the median\n"
    "time to the first goal (a flight without a goal counts its whole length).\n"
    "  --ship S        only this ship (default: ships 1 to 6)\n"
    "  --seeds K       seeds 0 to K-1 (default 3)\n"
    "  --seed N        only this seed\n"
    "  --planet P      only this planet (Vulcan, Wind, Water, Light, Dark)\n"
    "  --level N       only this level\n"
    "  --jobs N        flights at once (default 6)\n"
    "  --results FILE  also write every flight as one line of FILE\n";

// One planned flight and what became of it. main fills in planet, level, ship and seed before any
// fork; pid and fd are set when the child starts, out and parsed when it is reaped.
struct Flight {
    autopilot::LevelRun run;
    uint32_t seed = 0;
    pid_t pid = -1;
    int fd = -1;
    // What the child wrote to its pipe, or the parent's own message when no process could be
    // started.
    std::string out;
    // Until this is true the result fields of run mean nothing, since a failed parse may leave
    // them partly filled.
    bool parsed = false;
};

// In the child: one level from a program start, the result written as one line.
[[noreturn]] void fly(autopilot::LevelRun run, uint32_t seed, int fd) {
    // The game's log lines (touch counts ...) are no part of the table.
    if (FILE* quiet = std::fopen("/dev/null", "w")) dup2(fileno(quiet), STDERR_FILENO);
    std::string error;
    // The store is in memory, so flights running side by side share no saved scores.
    std::unique_ptr<Runtime> rt = startProgram(":memory:", "", seed, error);
    std::string line;
    if (!rt || !autopilot::playLevel(*rt, run, error)) line = "error " + error;
    else {
        // %.17g carries a double through text and back without loss. "game over" becomes
        // "game-over" because the parent reads the ending with %s, which stops at a space.
        char buf[200];
        std::snprintf(buf, sizeof buf, "%d %d %.17g %d %.17g %s", run.score, run.goals, run.firstGoal, run.healthLost,
                      run.seconds, run.ending == "game over" ? "game-over" : run.ending.c_str());
        line = buf;
    }
    (void)!write(fd, line.data(), line.size());
    // _exit skips the exit handlers and stdio buffers copied from the parent. The status is 0 even
    // after an "error" line; the parent tells the two apart by parsing.
    _exit(0);
}

// Undoes the line fly() writes. An "error ..." line already fails at the first %d, so it returns
// false and the text stays in f.out for reason().
bool readResult(Flight& f) {
    char ending[32] = "";
    autopilot::LevelRun& r = f.run;
    if (std::sscanf(f.out.c_str(), "%d %d %lf %d %lf %31s", &r.score, &r.goals, &r.firstGoal, &r.healthLost, &r.seconds,
                    ending) != 6)
        return false;
    r.ending = std::strcmp(ending, "game-over") == 0 ? "game over" : ending;
    return true;
}

// Says why a flight failed; call it only for one that did. Without a parsed result it gives the
// child's own words, or "crashed" if there were none. A parsed flight that reached the time-out
// failed on score, for example "score 10 at the time-out, 20 health lost".
std::string reason(const Flight& f) {
    if (!f.parsed) return f.out.empty() ? "crashed" : f.out;
    const autopilot::LevelRun& r = f.run;
    char buf[120];
    if (r.ending == "game over") std::snprintf(buf, sizeof buf, "game over at %.1f s, score %d", r.seconds, r.score);
    else if (r.ending != "time-out")
        std::snprintf(buf, sizeof buf, "did not end within its clock (%.1f s), score %d", r.seconds, r.score);
    else std::snprintf(buf, sizeof buf, "score %d at the time-out, %d health lost", r.score, r.healthLost);
    return buf;
}

// Flights that fail for a reason the pilot cannot mend, said beside their fail.
struct KnownFail {
    // Planet, level, ship and seed together name one flight; all four must match for the note to
    // apply.
    Planet planet;
    int level, ship;
    uint32_t seed;
    const char* why;
};
// An entry only adds its text under the FAIL line. The flight still counts as failed and still
// makes the exit status 1.
constexpr KnownFail kKnownFails[] = {
    {Planet::Dark, 16, 3, 2,
     "a fixed row: the ball falls into a dead-end shaft, and the one way from there to the goal wide "
     "enough for ship and ball runs about 420 units round the cave (the central column narrows to 5 "
     "units between its black holes), so each goal takes about 41 s and the third would come after "
     "the clock"},
};

const char* knownWhy(const Flight& f) {
    for (const KnownFail& k : kKnownFails)
        if (k.planet == f.run.planet && k.level == f.run.level && k.ship == f.run.ship && k.seed == f.seed)
            return k.why;
    return nullptr;
}

// Takes a copy because it sorts. An even count gives the mean of the middle two: {4, 1, 3, 2}
// sorts to 1, 2, 3, 4 and gives 2.5. An empty list gives 0.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Ranks from 1, ties sharing their mean rank.
std::vector<double> ranks(const std::vector<double>& v) {
    // Indexes into v, sorted by value, so each rank can be written back to its value's own place.
    std::vector<size_t> order(v.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return v[a] < v[b]; });
    std::vector<double> r(v.size());
    for (size_t i = 0; i < order.size();) {
        size_t j = i;
        while (j + 1 < order.size() && v[order[j + 1]] == v[order[i]]) ++j;
        // Positions i to j hold equal values and count from 0, hence the + 1. For {10, 20, 20, 30}
        // the pair has i = 1 and j = 2, so both get 1.5 + 1 = 2.5, and the ranks are 1, 2.5, 2.5,
        // 4.
        for (size_t k = i; k <= j; ++k) r[order[k]] = double(i + j) / 2 + 1;
        i = j + 1;
    }
    return r;
}

// Spearman's rank correlation: Pearson's over the ranks.
double spearman(const std::vector<double>& x, const std::vector<double>& y) {
    // x and y must be equally long, as b is indexed up to a's size. Ranks 1, 2, 3 against 3, 2, 1
    // give sab = -2 and saa = sbb = 2, so the result is -1.
    const std::vector<double> a = ranks(x), b = ranks(y);
    const double n = double(a.size());
    double ma = 0, mb = 0;
    for (size_t i = 0; i < a.size(); ++i) ma += a[i] / n, mb += b[i] / n;
    double sab = 0, saa = 0, sbb = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        sab += (a[i] - ma) * (b[i] - mb);
        saa += (a[i] - ma) * (a[i] - ma);
        sbb += (b[i] - mb) * (b[i] - mb);
    }
    // If all values on one side tie, its spread is 0 and the division would be 0/0; 0 then stands
    // for no trend.
    return saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : 0;
}

} // namespace

int main(int argc, char** argv) {
    // 0 means every ship and every level; the filters below test for it.
    int ship = 0, jobs = 6, level = 0;
    uint32_t seed = 0;
    int seeds = 3;
    std::string planetText, resultsFile;
    // A flag of its own, because 0 is also a valid seed. With it set, --seeds is ignored whichever
    // option comes first.
    bool oneSeed = false;
    options::Reader args("levelproof", argc, argv);
    for (std::string arg; args.next(arg);) {
        bool ok = true;
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--ship") ok = args.whole(1, 6, ship);
        else if (arg == "--seeds") ok = args.whole(1, 1000, seeds);
        else if (arg == "--seed") {
            oneSeed = true;
            ok = args.seed(seed);
        } else if (arg == "--planet") ok = args.value(planetText);
        else if (arg == "--level") ok = args.whole(1, kLevelsPerPlanet, level);
        else if (arg == "--jobs") ok = args.whole(1, 256, jobs);
        else if (arg == "--results") ok = args.value(resultsFile);
        else ok = args.fail("unknown option '" + arg + "'");
        if (!ok) {
            std::cerr << args.error() << "\n" << kUsage;
            return 2;
        }
    }
    std::optional<Planet> only;
    if (!planetText.empty()) {
        for (Planet p : kPlanets)
            if (planetText == planetName(p)) only = p;
        if (!only) {
            std::cerr << "levelproof: --planet: no planet '" << planetText << "' (Vulcan, Wind, Water, Light, Dark)\n"
                      << kUsage;
            return 2;
        }
    }
    std::string error;
    // This runtime is dropped at once; each child starts its own. It has to come before the
    // planetIsBuilt() calls below.
    if (!startProgram(":memory:", "", seed, error)) { // registers the scenes, so the planets can be asked
        std::cerr << "levelproof: " << error << "\n";
        return 2;
    }
    std::vector<uint32_t> seedList;
    if (oneSeed) seedList = {seed};
    else
        for (int k = 0; k < seeds; ++k) seedList.push_back(uint32_t(k));
    std::vector<int> ships;
    for (int s = 1; s <= 6; ++s)
        if (!ship || s == ship) ships.push_back(s);

    // Filled completely before the first fork and never resized after, so the indexes in running
    // and the pointers in byLevel stay valid. The order is planet, level, ship, seed.
    std::vector<Flight> all;
    std::vector<Planet> planets;
    for (Planet p : kPlanets) {
        if (only && p != *only) continue;
        if (!autopilot::planetIsBuilt(p)) {
            std::cout << planetName(p) << ": no play scene yet, skipped\n";
            continue;
        }
        planets.push_back(p);
        for (int n = 1; n <= kLevelsPerPlanet; ++n) {
            if (level && n != level) continue;
            for (int s : ships)
                for (uint32_t k : seedList) {
                    Flight f;
                    f.run.planet = p;
                    f.run.level = n;
                    f.run.ship = s;
                    f.seed = k;
                    all.push_back(f);
                }
        }
    }
    // Shows the skipped planets before the long wait and leaves no buffered text for the children
    // to inherit.
    std::fflush(stdout);
    // next is the first flight not yet started. done counts finished flights, including those that
    // never got a process.
    size_t next = 0, done = 0;
    // The flights under way by process id, each taken off when it is reaped: the system hands a
    // finished flight's id out again, and a busy machine does so within one proof.
    std::map<pid_t, size_t> running;
    // Waits for any one child and stores its result. It returns false when wait() fails, as it
    // does with no child left, which ends the loop below.
    auto collect = [&] {
        int status = 0;
        const pid_t pid = wait(&status);
        if (pid < 0) return false;
        const auto it = running.find(pid);
        if (it == running.end()) return true;
        Flight& f = all[it->second];
        running.erase(it);
        char buf[256];
        // Reading only after the child has ended works because its one short line fits in the
        // pipe's buffer, so the child never blocks on the write.
        ssize_t n;
        while ((n = read(f.fd, buf, sizeof buf)) > 0) f.out.append(buf, size_t(n));
        close(f.fd);
        f.fd = -1;
        // A child killed by a signal or ending with another status is not parsed, even if it wrote
        // a full line.
        f.parsed = WIFEXITED(status) && WEXITSTATUS(status) == 0 && readResult(f);
        done++;
        return true;
    };
    // Fills the free places up to jobs, then waits for one flight to end, so a new one starts as
    // soon as a place is free.
    while (done < all.size()) {
        while (running.size() < size_t(jobs) && next < all.size()) {
            int fds[2];
            if (pipe(fds) != 0) return 2;
            const pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                // fly() never returns, so the child cannot run on into this loop and fork flights
                // of its own.
                fly(all[next].run, all[next].seed, fds[1]);
            }
            // The parent must close its write end before the next fork. Otherwise it, and every
            // later child, would hold the pipe open and the read in collect() would never reach
            // its end.
            close(fds[1]);
            if (pid < 0) { // no process for it: the flight counts as failed, with the reason
                close(fds[0]);
                all[next].out = std::string("cannot start a process: ") + std::strerror(errno);
                next++;
                // Counted here because collect() never sees this flight; without it the outer loop
                // would wait for a child that does not exist.
                done++;
                continue;
            }
            all[next].pid = pid;
            all[next].fd = fds[0];
            running[pid] = next++;
        }
        if (!collect()) break;
    }

    // Every flight gets a line with the same ten columns. One without a result has five dashes and
    // "crashed", whatever the reason was.
    if (!resultsFile.empty()) {
        std::ofstream out(resultsFile);
        out << "# planet level ship seed score goals first-goal health-lost seconds ending\n";
        for (const Flight& f : all) {
            const autopilot::LevelRun& r = f.run;
            out << planetName(r.planet) << " " << r.level << " " << r.ship << " " << f.seed << " ";
            if (f.parsed)
                out << r.score << " " << r.goals << " " << r.firstGoal << " " << r.healthLost << " " << r.seconds << " "
                    << (r.ending == "game over" ? "game-over" : r.ending) << "\n";
            else out << "- - - - - crashed\n";
        }
        // A failed write only warns; the exit status still tells of the flights alone.
        if (!out) std::cerr << "levelproof: cannot write " << resultsFile << "\n";
    }

    auto passed = [](const Flight& f) { return f.parsed && f.run.passed(); };
    int failed = 0;
    for (Planet p : planets) {
        // The map keeps the levels in rising order for the table and for the lists behind the
        // curve.
        std::map<int, std::vector<const Flight*>> byLevel;
        for (const Flight& f : all)
            if (f.run.planet == p) byLevel[f.run.level].push_back(&f);
        std::printf("\n%s: ships %d-%d, seeds", planetName(p), ships.front(), ships.back());
        for (uint32_t k : seedList) std::printf(" %u", k);
        std::printf(" (each ship's column: one mark a seed, + pass, x fail)\n%-6s", "level");
        // At least 3 so that the "s1" headings fit; with 5 seeds the columns are 5 wide, one mark
        // for each.
        const int width = std::max(3, int(seedList.size()));
        for (int s : ships) std::printf(" %-*s", width, ("s" + std::to_string(s)).c_str());
        std::printf(" %7s %7s %12s\n", "passes", "score", "first goal");
        std::vector<double> levels, scores, firsts;
        int planetPasses = 0, planetFlights = 0;
        std::vector<std::string> fails;
        for (const auto& [n, flights] : byLevel) {
            std::printf("%-6d", n);
            int passes = 0;
            // One entry per flight, failed ones included, so failures weigh on the medians. A
            // flight without a result scores 0, and one without a goal counts at least 120 s:
            // first goals at 10 s, 30 s and none have the median 30.
            std::vector<double> sc, fg;
            for (int s : ships) {
                std::string marks;
                for (uint32_t k : seedList)
                    for (const Flight* f : flights)
                        if (f->run.ship == s && f->seed == k) {
                            marks += passed(*f) ? '+' : 'x';
                            passes += passed(*f);
                            if (!passed(*f)) {
                                char head[64];
                                std::snprintf(head, sizeof head, "%s %d ship %d seed %u: ", planetName(p), n, s, k);
                                fails.push_back(head + reason(*f));
                                if (const char* why = knownWhy(*f)) {
                                    std::string& line = fails.back();
                                    line += "\n    (";
                                    line += why;
                                    line += ')';
                                }
                            }
                            sc.push_back(f->parsed ? f->run.score : 0);
                            // No goal: as slow as the whole flight.
                            fg.push_back(f->parsed && f->run.firstGoal >= 0 ? f->run.firstGoal
                                                                            : std::max(120.0, f->run.seconds));
                        }
                std::printf(" %-*s", width, marks.c_str());
            }
            planetPasses += passes;
            planetFlights += int(flights.size());
            levels.push_back(n);
            scores.push_back(median(sc));
            firsts.push_back(median(fg));
            std::printf(" %3d/%-3zu %7.1f %10.1f s\n", passes, flights.size(), scores.back(), firsts.back());
        }
        std::printf("%d of %d flights pass\n", planetPasses, planetFlights);
        for (const std::string& f : fails) std::printf("  FAIL %s\n", f.c_str());
        // Two levels could only give +1, -1 or 0, which says nothing about a curve.
        if (levels.size() > 2)
            std::printf("curve: rank correlation of level number with the median score %+.2f, with the median time "
                        "to the first goal %+.2f\n",
                        spearman(levels, scores), spearman(levels, firsts));
        failed += planetFlights - planetPasses;
    }
    std::printf("\n%zu flights, %d failed\n", all.size(), failed);
    // Known fails count too. Skipped planets do not, so a run with no flights at all ends with 0.
    return failed ? 1 : 0;
}
