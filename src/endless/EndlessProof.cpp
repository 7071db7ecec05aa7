/*
 * Tests whether the autopilot can win an endless cave, by flying it in a side runtime at a fixed
 * frame time. Each attempt plans a cave, loads the scene in a fresh side runtime and flies until a
 * goal, a lost ship or the time limit. A goal settles the attempt number; the other outcomes drop
 * the cave and move on to the next attempt. The work is cut into steps of a given number of
 * frames, with the flight kept between calls.
 */
#include "endless/EndlessProof.h"

#include "autopilot/Autopilot.h"
#include "endless/EndlessCave.h"
#include "level/ScoreControle.h"
#include "platform/StateRegistry.h"
#include "player/Health.h"
#include "state/Endless_Run.h"

#include <cmath>

namespace tether::endless {

namespace {
constexpr double kProofFrame = 1.0 / 60.0;
}

CaveProof::CaveProof(int runSeed, int number, std::string assetsRoot)
    : runSeed_(runSeed), number_(number), assets_(std::move(assetsRoot)) {}

CaveProof::~CaveProof() {
    // The pilot holds the side runtime's objects: it goes first, inside its runtime.
    if (side_) side_->use([&](Runtime&) { pilot_.reset(); });
}

void CaveProof::startAttempt() {
    if (side_) side_->use([&](Runtime&) { pilot_.reset(); });
    side_.reset();
    const CavePlan plan = planCave(runSeed_, number_, attempt_);
    if (!cachedCave(plan).ok()) return drop(cachedCave(plan).error);
    side_ = std::make_unique<SideRuntime>(
        RuntimeConfig{.storePath = ":memory:", .assetsRoot = assets_, .seed = plan.caveSeed, .echoLog = false});
    // The order matters: the run's values are set before the scene loads, so its objects find
    // them, and the pilot is made only once the pending load has been carried out.
    side_->use([&](Runtime& rt) {
        Endless_Run::begin("endless", runSeed_, 0);
        Endless_Run::caveNumber = number_;
        Endless_Run::caveAttempt = attempt_;
        Endless_Run::proving = true;
        std::string error;
        StateRegistry::instance().set("Nave_Menu.selectedNave", "Nave_1", error);
        rt.loadScene("Endless_Cave");
        rt.applyPendingSceneLoad();
        pilot_ = std::make_unique<autopilot::Autopilot>(rt);
    });
    frame_ = 0;
    flight_ = 1469598103934665603ull;
}

void CaveProof::drop(std::string why) {
    result_.lastDrop = std::move(why);
    result_.dropped++;
    attempt_++;
    if (attempt_ >= kMaxAttempts) {
        // Never seen; better an unproved cave than no cave.
        result_.attempt = attempt_ - 1;
        return;
    }
    frame_ = -1; // start the next attempt on the next step
}

// The frame budget is shared by all attempts in the call. If it runs out in mid-flight, the
// outcome stays Flying and the next call carries on from there.
bool CaveProof::step(int frames) {
    while (!done() && frames > 0) {
        if (!side_ || frame_ < 0) {
            startAttempt();
            // A cave that could not be made was dropped without using any frames, so the loop goes
            // straight to the next attempt.
            if (done() || frame_ < 0) continue;
        }
        enum { Flying, Scored, Lost, Out } outcome = Flying;
        side_->use([&](Runtime& rt) {
            for (; frames > 0; --frames) {
                pilot_->beforeFrame();
                rt.frame(kProofFrame);
                frame_++;
                result_.framesFlown++;
                Object* ship = rt.findWithTag("Player");
                // Twice a second of game time the position, rounded to thousandths, goes into the
                // flight's fingerprint: 1.25 enters as 1250.
                if (ship && frame_ % 30 == 0) {
                    const Vec3 p = ship->position();
                    for (float v : {p.x, p.y}) {
                        flight_ ^= uint64_t(int64_t(std::lround(v * 1000)));
                        flight_ *= 1099511628211ull;
                    }
                }
                // The score is tested first, so a frame that both scores and loses the ship counts
                // as a win.
                if (ScoreControle::score > 0) outcome = Scored;
                else if (Health* h = ship ? ship->get<Health>() : nullptr; h && h->currentHealth <= 0) outcome = Lost;
                else if (rt.timeSinceLevelLoad() >= kLimitSeconds) outcome = Out;
                if (outcome != Flying) {
                    if (outcome == Scored) result_.goalAt = rt.timeSinceLevelLoad();
                    // The break skips the loop's own decrement, so the last frame is paid for
                    // here: an outcome on frame 100 of 600 leaves 500.
                    --frames;
                    break;
                }
            }
        });
        if (outcome == Scored) {
            result_.attempt = attempt_;
            result_.flight = flight_;
        } else if (outcome == Lost) {
            drop("the pilot lost the ship");
        } else if (outcome == Out) {
            drop("no goal in 60 s");
        }
    }
    // The side runtime stays until the proof goes: taking down its scene costs as much as
    // loading it, and the proof goes with the scene or under a card.
    return done();
}

ProofResult proveCave(int runSeed, int number, const std::string& assetsRoot) {
    CaveProof p(runSeed, number, assetsRoot);
    while (!p.step(600)) {
    }
    return p.result();
}

} // namespace tether::endless
