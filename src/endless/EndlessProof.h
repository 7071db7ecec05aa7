// The proof of an endless cave: before a cave is shown, the autopilot flies it in a runtime of
// its own (platform/SideRuntime.h), from the cave's seed, with the first ship; a cave where it
// scores no goal within 60 s of game time (or loses the ship first) is dropped and the cave's
// next seed tried. The proof goes a few frames at a time, so the game on screen can fly the
// current cave meanwhile, in the browser too; the same cave always gets the same answer.
#pragma once

#include "platform/Runtime.h"
#include "platform/SideRuntime.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tether::autopilot {
class Autopilot;
}

namespace tether::endless {

/// How a cave's proof went.
struct ProofResult {
    int attempt = -1;     // the attempt proved; -1 while none is
    int dropped = 0;      // attempts dropped before it
    double goalAt = -1;   // game seconds to the pilot's first goal in the proved attempt
    int framesFlown = 0;  // proof frames over all attempts
    uint64_t flight = 0;  // a hash of the pilot's flight in the proved attempt
    std::string lastDrop; // why the last dropped attempt was dropped
};

class CaveProof {
public:
    static constexpr double kLimitSeconds = 60;
    /// Attempts after which the cave is taken unproved (logged): none has needed it.
    static constexpr int kMaxAttempts = 40;

    /// Proves cave `number` of the run `runSeed`; `assetsRoot` is the game's assets folder.
    CaveProof(int runSeed, int number, std::string assetsRoot);
    /// Takes down the side runtime (some tens of milliseconds for a big cave).
    ~CaveProof();

    /// Flies up to `frames` proof frames; true once the proof has its answer.
    bool step(int frames);
    bool done() const { return result_.attempt >= 0; }
    /// An attempt is under way: the next step flies on without making a cave first (making one
    /// and loading it into the side runtime takes a tenth of a second or more).
    bool flying() const { return side_ != nullptr && frame_ >= 0 && !done(); }
    const ProofResult& result() const { return result_; }
    int number() const { return number_; }

private:
    void startAttempt();
    void drop(std::string why);

    int runSeed_, number_;
    std::string assets_;
    int attempt_ = 0;
    int frame_ = 0;
    uint64_t flight_ = 0;
    ProofResult result_;
    std::unique_ptr<SideRuntime> side_;
    std::unique_ptr<autopilot::Autopilot> pilot_;
};

/// The whole proof at once (tools and tests).
ProofResult proveCave(int runSeed, int number, const std::string& assetsRoot);

} // namespace tether::endless
