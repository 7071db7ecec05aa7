/*
 * Runs one cave of an endless run per scene load and carries the run from cave to cave through the
 * static Endless_Run. onStart copies clock and score from there into the scene, then either proves
 * the first cave or starts play; onFrame then acts on the current phase. During play a CaveProof
 * for the following cave advances a little at a time, and its answer becomes the attempt number
 * that the next scene load uses. Clock, score and attempt must therefore be written back before
 * loadScene, since the next controller starts from them.
 */
#include "endless/Endless_Controller.h"

#include "endless/EndlessCave.h"
#include "level/ScoreControle.h"
#include "level/TimeControle.h"
#include "menus/MenuWidgets.h"
#include "platform/Runtime.h"
#include "player/Health.h"
#include "state/Endless_Run.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

using namespace tether;
using namespace tether::menus;

namespace {

// Null when the reference is empty or its object has no TimeControle, so callers test the result
// before using it.
TimeControle* timerOf(const Ref<Object>& o) { return o ? o->get<TimeControle>() : nullptr; }

std::string upper(std::string s) {
    // The cast matters: toupper is undefined for negative values, which a plain char can hold.
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Splits a date packed as year, month, day digits: 20240315 gives 2024 from / 10000, 03 from / 100
// % 100 and 15 from % 100.
std::string dateText(int d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d / 10000, d / 100 % 100, d % 100);
    return buf;
}

std::string runName() {
    if (Endless_Run::mode == "daily") return "DAILY " + dateText(Endless_Run::dailyDate);
    return "ENDLESS";
}

} // namespace

// The limit grows with each goal while the time since the level load runs on, so the difference is
// what is left. Without a timer it is 0, which ends the run on the first frame of play.
float Endless_Controller::clockLeft() const {
    const TimeControle* t = timerOf(timer);
    return t ? t->timeLimit - float(runtime().timeSinceLevelLoad()) : 0;
}

std::string Endless_Controller::phase() const {
    switch (phase_) {
    case Phase::Proving: return "proving";
    case Phase::Playing: return "playing";
    case Phase::Cleared: return "cleared";
    case Phase::Over: return "over";
    }
    return "";
}

void Endless_Controller::onStart() {
    // Without this return, the controller inside a proof's own runtime would start a further
    // proof, nested in the first.
    if (Endless_Run::proving) return; // a proof flies the cave, nothing more
    show(card, false);
    ScoreControle::score = Endless_Run::score;
    // Starts level with the carried score, so points from earlier caves don't count as a goal
    // here.
    lastScore_ = Endless_Run::score;
    if (TimeControle* t = timerOf(timer)) {
        t->timeLimit = Endless_Run::clock;
        t->currentTime = Endless_Run::clock;
    }
    // An attempt of -1 means not proved yet and is planned as attempt 0; onFrame makes the same
    // substitution when it compares.
    const endless::CavePlan plan =
        endless::planCave(Endless_Run::runSeed, Endless_Run::caveNumber, std::max(0, Endless_Run::caveAttempt));
    setText(runInfo, "CAVE " + std::to_string(Endless_Run::caveNumber) + "  " + upper(planetName(plan.planet)) + "  " +
                         runName() + "  SEED " + std::to_string(Endless_Run::runSeed));
    const std::string& assets = runtime().resources().root();
    if (Endless_Run::caveAttempt < 0) {
        // The run's first cave: proved before the clock starts.
        phase_ = Phase::Proving;
        runtime().setTimeScale(0);
        show(pauseButton, false);
        show(banner, true);
        setText(banner, "CAVE " + std::to_string(Endless_Run::caveNumber) + "\nmaking sure it can be won...");
        proof_ = std::make_unique<endless::CaveProof>(Endless_Run::runSeed, Endless_Run::caveNumber, assets);
        return;
    }
    startPlay();
}

// Reached from onStart when the attempt is already known, or from the Proving phase once the cave
// on screen has passed. The new proof replaces any finished one in proof_.
void Endless_Controller::startPlay() {
    phase_ = Phase::Playing;
    runtime().setTimeScale(1);
    show(banner, false);
    show(pauseButton, true);
    proof_ = std::make_unique<endless::CaveProof>(Endless_Run::runSeed, Endless_Run::caveNumber + 1,
                                                  runtime().resources().root());
    // Making a cave and loading it for the proof take a tenth of a second or more: the next
    // cave's first seed is made and loaded now, while this scene loads (or as the first
    // cave's card goes), not in a frame of play. A seed dropped during play waits for the card
    // between caves to try the next.
    proof_->step(1);
}

void Endless_Controller::onFrame() {
    if (Endless_Run::proving) return;
    switch (phase_) {
    case Phase::Proving:
        runtime().setTimeScale(0); // the clock waits for the card, pause or no pause
        // Stays in this phase, 40 proof frames per game frame, until the proof has an answer.
        if (!proof_ || !proof_->step(kCardSlice)) return;
        Endless_Run::dropped += proof_->result().dropped;
        // The scene was planned with attempt 0. If the proof settles on 0, play starts in it at
        // once; if it settles on 2, say, the scene is loaded again with 2, and onStart then skips
        // the proving because the attempt is no longer negative.
        if (proof_->result().attempt != std::max(0, Endless_Run::caveAttempt)) {
            // The cave behind the card was dropped: make the proved one.
            Endless_Run::caveAttempt = proof_->result().attempt;
            runtime().setTimeScale(1);
            runtime().loadScene("Endless_Cave");
            return;
        }
        Endless_Run::caveAttempt = proof_->result().attempt;
        startPlay();
        return;
    case Phase::Playing: {
        if (proof_ && proof_->flying()) proof_->step(kPlaySlice);
        // A rise in score counts as one goal, whatever its size.
        if (ScoreControle::score > lastScore_) {
            lastScore_ = ScoreControle::score;
            goals_++;
            // Added before the cave can be cleared, so the bonus of the clearing goal is carried
            // into the next cave too. Goals are also handled before the clock and the ship, so a
            // clearing goal wins over either ending in the same frame.
            if (TimeControle* t = timerOf(timer)) t->timeLimit += Endless_Run::kGoalSeconds;
            if (goals_ >= Endless_Run::kGoalsPerCave) return caveCleared();
        }
        Object* ship = findWithTag("Player");
        Health* health = ship ? ship->get<Health>() : nullptr;
        // The run ends with less than one second left, not at zero: a limit of 60 is over just
        // after 59 seconds.
        if (clockLeft() < 1) return endRun("time up");
        if (health && health->currentHealth <= 0) return endRun("ship lost");
        return;
    }
    case Phase::Cleared:
        runtime().setTimeScale(0);
        // Over the 120 frames of the card this can fly up to 4800 proof frames, and here, unlike
        // in play, a dropped seed may be followed by a new attempt.
        if (proof_ && !proof_->done()) proof_->step(kCardSlice);
        if (--cardFrames_ <= 0) nextCave();
        return;
    case Phase::Over: return;
    }
}

void Endless_Controller::caveCleared() {
    phase_ = Phase::Cleared;
    Endless_Run::caves++;
    // The time left becomes the next scene's limit, where the time since level load counts afresh:
    // 80 minus 45.5 seconds played hands on 34.5.
    Endless_Run::clock = clockLeft();
    Endless_Run::score = ScoreControle::score;
    runtime().setTimeScale(0);
    show(pauseButton, false);
    show(banner, true);
    setText(banner, "CAVE " + std::to_string(Endless_Run::caveNumber) + " CLEARED\nnext: cave " +
                        std::to_string(Endless_Run::caveNumber + 1));
    cardFrames_ = kClearedFrames;
}

// Blocks until the proof is done, 600 frames a call. The proof was made for caveNumber + 1, so the
// number moves up together with the attempt taken from it, and both results are read before proof_
// is reset.
void Endless_Controller::nextCave() {
    // Usually proved long ago; if the cave was cleared very fast, the rest is flown now.
    while (proof_ && !proof_->step(600)) {
    }
    Endless_Run::caveNumber++;
    Endless_Run::caveAttempt = proof_ ? proof_->result().attempt : 0;
    Endless_Run::dropped += proof_ ? proof_->result().dropped : 0;
    proof_.reset();
    runtime().setTimeScale(1);
    runtime().loadScene("Endless_Cave");
}

// The final state is stored first, then compared with the saved best, then shown; the Over phase
// keeps onFrame from ending the run twice.
void Endless_Controller::endRun(const std::string& why) {
    phase_ = Phase::Over;
    proof_.reset();
    Endless_Run::score = ScoreControle::score;
    // A long frame can carry the clock past zero, so it is held at 0.
    Endless_Run::clock = std::max(0.0f, clockLeft());
    runtime().setTimeScale(0);
    show(pauseButton, false);
    Store& store = runtime().store();
    const std::string scoreKey = endless::bestScoreKey(Endless_Run::mode, Endless_Run::dailyDate);
    const std::string cavesKey = endless::bestCavesKey(Endless_Run::mode, Endless_Run::dailyDate);
    const int best = store.getInt(scoreKey), bestCaves = store.getInt(cavesKey);
    // Score decides and caves cleared break a tie: with a best of 300 and 4 caves, 300 with 5 is
    // better, 300 with 4 is not.
    const bool better = Endless_Run::score > best || (Endless_Run::score == best && Endless_Run::caves > bestCaves);
    if (better)
        store.transaction([&] {
            // Both values go in one transaction, so the saved pair belongs to a single run.
            store.setInt(scoreKey, Endless_Run::score);
            store.setInt(cavesKey, Endless_Run::caves);
        });
    // Two zeros are taken as nothing saved, which is also what a first run without points or caves
    // shows.
    const std::string bestText = better ? "a new best run!"
                                 : best == 0 && bestCaves == 0
                                     ? "no best run yet"
                                     : "best " + std::to_string(best) + "  -  " + std::to_string(bestCaves) + " caves";
    // The order must match the scene's cardLines: title, headline, score, best, facts.
    const std::vector<std::string> lines = {runName() + "  -  seed " + std::to_string(Endless_Run::runSeed), why,
                                            std::to_string(Endless_Run::score), bestText,
                                            "caves cleared " + std::to_string(Endless_Run::caves)};
    // Stops at the shorter list, so a card with fewer labels drops the last texts.
    for (size_t i = 0; i < cardLines.size() && i < lines.size(); ++i) setText(cardLines[i], lines[i]);
    show(card, true);
}

void Endless_Controller::retryRun() {
    Endless_Run::begin(Endless_Run::mode, Endless_Run::runSeed, Endless_Run::dailyDate);
    // Set after begin, so that the first cave goes through the proof again.
    Endless_Run::caveAttempt = -1;
    runtime().setTimeScale(1);
    runtime().loadScene("Endless_Cave");
}

void Endless_Controller::leaveRun() {
    Endless_Run::mode.clear();
    runtime().setTimeScale(1);
    runtime().loadScene(0);
}

TETHER_DESCRIBE(Endless_Controller, d) {
    d.required("timer", &Endless_Controller::timer)
        .required("banner", &Endless_Controller::banner)
        .required("runInfo", &Endless_Controller::runInfo)
        .field("pauseButton", &Endless_Controller::pauseButton)
        .required("card", &Endless_Controller::card)
        .field("cardLines", &Endless_Controller::cardLines)
        .required("retryButton", &Endless_Controller::retryButton)
        .required("menuButton", &Endless_Controller::menuButton)
        .computed("goals", [](const Endless_Controller& c) { return c.goals(); })
        .computed("phase", [](const Endless_Controller& c) { return c.phase(); })
        .method("retryRun", &Endless_Controller::retryRun)
        .method("leaveRun", &Endless_Controller::leaveRun);
}
