// The endless mode's caves, measured: for run seeds 1..N (default 200) and their first C caves
// (default 5), the time to make each cave (generation, layout, bake) and to prove it (the
// autopilot's flight to its first goal, dropped attempts included), with the median and the
// worst, and how many seeds the proof dropped. Every cave it counts as shown was proved.
//
//   build/bench/bench_endless [RUNS] [CAVES]
#include "endless/EndlessCave.h"
#include "endless/EndlessProof.h"
#include "platform/Runtime.h"
#include "scenes/Scenes.h"
#include "state/ClassWideState.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace tether;

namespace {
double seconds(std::chrono::steady_clock::time_point a) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
}
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}
} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 200;
    const int caves = argc > 2 ? std::atoi(argv[2]) : 5;
    registerGameScenes();
    resetClassWideState();
    std::vector<double> make, prove, total, goalAt;
    int dropped = 0, unproved = 0, attempts = 0;
    std::vector<int> planetsSeen(5);
    for (int seed = 1; seed <= runs; ++seed) {
        for (int n = 1; n <= caves; ++n) {
            // The cave's first attempt made alone, for the making time; the proof makes its own.
            auto t0 = std::chrono::steady_clock::now();
            (void)endless::makeCave(endless::planCave(seed, n, 0));
            make.push_back(seconds(t0));
            auto t1 = std::chrono::steady_clock::now();
            const endless::ProofResult r = endless::proveCave(seed, n, TETHER_ASSETS_DIR);
            prove.push_back(seconds(t1));
            total.push_back(make.back() + prove.back());
            dropped += r.dropped;
            attempts += r.dropped + 1;
            if (r.goalAt < 0) {
                unproved++;
                std::printf("seed %d cave %d: taken unproved after %d drops (%s)\n", seed, n, r.dropped,
                            r.lastDrop.c_str());
            } else {
                goalAt.push_back(r.goalAt);
            }
            planetsSeen[size_t(endless::planCave(seed, n, r.attempt).planet)]++;
            if (r.dropped > 0)
                std::printf("seed %d cave %d: %d dropped (last: %s)\n", seed, n, r.dropped, r.lastDrop.c_str());
        }
        std::fflush(stdout);
    }
    std::printf("\n%d runs x %d caves = %zu caves shown, %d attempts, %d seeds dropped, %d taken unproved\n", runs,
                caves, total.size(), attempts, dropped, unproved);
    std::printf("make a cave:      median %.3f s, worst %.3f s\n", percentile(make, 0.5), percentile(make, 1));
    std::printf("prove a cave:     median %.3f s, worst %.3f s (drops included)\n", percentile(prove, 0.5),
                percentile(prove, 1));
    std::printf("make + prove:     median %.3f s, worst %.3f s\n", percentile(total, 0.5), percentile(total, 1));
    std::printf("pilot's 1st goal: median %.1f s, worst %.1f s of game time\n", percentile(goalAt, 0.5),
                percentile(goalAt, 1));
    std::printf("looks: Vulcan %d, Wind %d, Water %d, Light %d, Dark %d\n", planetsSeen[0], planetsSeen[1],
                planetsSeen[2], planetsSeen[3], planetsSeen[4]);
    return unproved ? 1 : 0;
}
