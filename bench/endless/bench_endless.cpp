// The endless mode's caves, measured: for run seeds 1..N (default 200) and their first C caves
// (default 5), the time to make each cave (generation, layout, bake) and to prove it (the
// autopilot's flight to its first goal, dropped attempts included), with the median and the
// worst, and how many seeds the proof dropped. Every cave it counts as shown was proved.
//
// Then the cost of a frame while a run is played (the proof of the next cave flies a few frames
// in each): ten runs of 60 s flown by the autopilot, every frame timed.
//
//   build/bench/bench_endless [RUNS] [CAVES] [make]   ("make": the making only, no proofs)
#include "autopilot/Autopilot.h"
#include "endless/EndlessCave.h"
#include "endless/EndlessProof.h"
#include "platform/Runtime.h"
#include "scenes/Scenes.h"
#include "start/ProgramStart.h"
#include "state/ClassWideState.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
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
    const bool makeOnly = argc > 3 && std::string(argv[3]) == "make";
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
            if (make.back() > 0.5) std::printf("seed %d cave %d: made in %.2f s\n", seed, n, make.back());
            if (makeOnly) continue;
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

    // Frames of play, proof slices included; the frames that load a cave, and those that show
    // or end a card (the clock stopped: the first cave's proof, the card between caves, the
    // results with the end of the proof), are counted apart.
    std::vector<double> frames, loads, cards;
    for (int seed = 1; seed <= 10; ++seed) {
        std::string error;
        auto rt = startProgram(":memory:", "", 0, error, seed);
        autopilot::Autopilot pilot(*rt);
        bool firstFrame = false;
        for (int f = 0; f < 60 * 60; ++f) {
            const Ref<Object> run = rt->find("EndlessController");
            const bool card = rt->timeScale() == 0;
            pilot.beforeFrame();
            auto t0 = std::chrono::steady_clock::now();
            rt->frame(1.0 / 60);
            const double ms = seconds(t0) * 1000;
            // The frame that loads a cave and the cave's first frame (its start, with the next
            // cave made and loaded for its proof) make the load.
            const bool loaded = !run || rt->find("EndlessController") != run.get() || firstFrame;
            firstFrame = !run || rt->find("EndlessController") != run.get();
            if (loaded && !firstFrame) loads.back() += ms;
            else (loaded ? loads : card || rt->timeScale() == 0 ? cards : frames).push_back(ms);
        }
    }
    std::printf("a frame of play:  median %.2f ms, 99th %.2f ms, worst %.2f ms (%zu frames)\n", percentile(frames, 0.5),
                percentile(frames, 0.99), percentile(frames, 1), frames.size());
    std::printf("a frame of a card: median %.2f ms, worst %.1f ms (%zu frames)\n", percentile(cards, 0.5),
                percentile(cards, 1), cards.size());
    std::printf("a cave's load:    median %.1f ms, worst %.1f ms (%zu loads)\n", percentile(loads, 0.5),
                percentile(loads, 1), loads.size());
    return unproved ? 1 : 0;
}
