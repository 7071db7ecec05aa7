// The endless mode: the day's seed, the caves a run's seed gives, the proof that flies them
// before they are shown, the runtime it flies them in, and a run played through the runner.
#include "GameFixture.h"
#include "autopilot/Autopilot.h"
#include "endless/EndlessCave.h"
#include "endless/EndlessProof.h"
#include "headless/CommandLine.h"
#include "headless/Replay.h"
#include "level/ScoreControle.h"
#include "level/TimeControle.h"
#include "platform/SideRuntime.h"
#include "platform/TempDir.h"
#include "start/ProgramStart.h"
#include "state/Endless_Run.h"

#include <set>

namespace tether::test {
namespace {

using namespace tether::endless;

TEST(DailySeed, DependsOnTheDateAloneAndEveryDayHasItsOwn) {
    // The number is year x 10000 + month x 100 + day, so 25 December 2026 becomes 20261225, and 0
    // marks a date that is refused. 2024 and 2000 have a 29 February and 2023 has none. The last
    // day of 1969 is a real date and still gives 0.
    struct Case {
        int year, month, day, number;
    } dates[] = {{2026, 12, 25, 20261225}, {2026, 12, 26, 20261226}, {2027, 1, 1, 20270101},
                 {2024, 2, 29, 20240229},  {2023, 2, 29, 0},         {2026, 13, 1, 0},
                 {2026, 4, 31, 0},         {1969, 12, 31, 0},        {2000, 2, 29, 20000229}};
    std::set<int> seeds;
    for (const Case& c : dates) {
        EXPECT_EQ(dateNumber(c.year, c.month, c.day), c.number) << c.year << "-" << c.month << "-" << c.day;
        if (!c.number) continue;
        const int seed = dailySeed(c.number);
        EXPECT_EQ(seed, dailySeed(c.number)); // nothing else goes in: not the clock, not a counter
        EXPECT_GE(seed, 0);
        EXPECT_LE(seed, Endless_Run::kMaxSeed);
        seeds.insert(seed);
    }
    // Five of the nine dates are valid, so a set of five means that no two of them share a seed.
    EXPECT_EQ(seeds.size(), 5u);
    // Pinned values: the day's cave is the same on every machine and in every build.
    EXPECT_EQ(dailySeed(20261225), 1352304454);
    EXPECT_EQ(dailySeed(20270101), 1594189663);
    // A non-zero today stands in for the clock, and 0 goes back to it. The real date moves on, so
    // it is held to a lower bound only.
    Endless_Run::today = 20261225;
    EXPECT_EQ(todayUtc(), 20261225);
    Endless_Run::today = 0;
    EXPECT_GE(todayUtc(), 20250101);
}

TEST(RunSeed, OnlyAWholeNumberInRangeIsASeed) {
    // 2147483647 is the largest 32-bit int and is accepted; one more has to be refused, not
    // wrapped round. A sign, a leading space, a trailing letter and an exponent are refused too,
    // so the text has to be digits from end to end.
    struct Case {
        const char* text;
        int seed; // -1: refused
    } cases[] = {{"0", 0},
                 {"12345", 12345},
                 {"2147483647", 2147483647},
                 {"2147483648", -1},
                 {"-1", -1},
                 {"", -1},
                 {"12a", -1},
                 {" 12", -1},
                 {"1e3", -1},
                 {"99999999999999999999", -1}};
    for (const Case& c : cases) {
        // A marker value: a refused text must leave the caller's seed as it was.
        int seed = 77;
        std::string error;
        EXPECT_EQ(parseRunSeed(c.text, seed, error), c.seed >= 0) << c.text;
        if (c.seed >= 0) EXPECT_EQ(seed, c.seed);
        else {
            EXPECT_EQ(seed, 77) << c.text;
            EXPECT_NE(error.find("0 to 2147483647"), std::string::npos) << error;
        }
    }
}

TEST(EndlessCave, ARunSeedGivesTheSameCavesWithTheirPlacesAndFiveLooks) {
    std::set<Planet> looks;
    for (int n = 1; n <= 5; ++n) {
        // The arguments are the run's seed, the cave's number and the attempt. A plan with the
        // same three must give the same cave, which is why b below is built from a fresh plan.
        const CavePlan plan = planCave(7, n, 0);
        looks.insert(plan.planet);
        const EndlessCave a = makeCave(plan), b = makeCave(planCave(7, n, 0));
        ASSERT_TRUE(a.ok()) << "cave " << n << ": " << a.error;
        EXPECT_EQ(a.cave->grid, b.cave->grid);
        EXPECT_EQ(*a.layout.start, *b.layout.start);
        EXPECT_EQ(*a.layout.goal, *b.layout.goal);
        EXPECT_EQ(a.layout.goalList, b.layout.goalList);
        ASSERT_EQ(a.layout.enemies.size(), size_t(sceneEnemies(plan.planet)));
        for (size_t i = 0; i < a.layout.enemies.size(); ++i) {
            EXPECT_EQ(*a.layout.enemies[i].at, *b.layout.enemies[i].at);
            // Every enemy of the planet's scene gets a place, and those past the active count are
            // hidden: with 2 active, indexes 0 and 1 show and the rest do not.
            EXPECT_EQ(a.layout.enemies[i].hidden, int(i) >= plan.activeEnemies);
        }
        // Within what the planets' baked caves use.
        EXPECT_GE(plan.width, 72);
        EXPECT_LE(plan.width, 96);
        EXPECT_GE(plan.fill, 47);
        EXPECT_LE(plan.fill, 51);
        // The limit is on the inner cells, without the outer ring. At the full width of 96 that
        // allows a height of up to 87, as 94 x 85 = 7990.
        EXPECT_LT((plan.width - 2) * (plan.height - 2), 8000);
    }
    EXPECT_EQ(looks.size(), 5u);
    // The attempt changes the cave's seed just as the run's seed does, so a cave that is dropped
    // can be replaced by a different one under the same number.
    EXPECT_NE(planCave(7, 1, 0).caveSeed, planCave(7, 1, 1).caveSeed);
    EXPECT_NE(planCave(7, 1, 0).caveSeed, planCave(8, 1, 0).caveSeed);
}

TEST(EndlessCave, LaterCavesPutOutMoreEnemiesAndTheGoalFarther) {
    // Caves five apart wear the same planet: the later one is harder.
    for (int seed : {1, 2, 3})
        for (int n = 1; n <= 5; ++n) {
            const CavePlan early = planCave(seed, n, 0), late = planCave(seed, n + 5, 0);
            ASSERT_EQ(early.planet, late.planet);
            EXPECT_LE(early.activeEnemies, late.activeEnemies) << "seed " << seed << " cave " << n;
            EXPECT_LT(early.goalFlight, late.goalFlight);
            EXPECT_EQ(late.activeEnemies, sceneEnemies(late.planet)); // all out from the sixth
        }
    // The loop above would also pass if the counts never grew, so this asks for at least one enemy
    // held back in the first cave.
    EXPECT_LT(planCave(1, 1, 0).activeEnemies, sceneEnemies(planCave(1, 1, 0).planet));
}

class SideRuntimeTest : public GameFixture {};

TEST_F(SideRuntimeTest, KeepsItsOwnClassWideStateAndObjects) {
    run("load Phase_Cave");
    ScoreControle::score = 5;
    Object& mine = rt->create("Mine");
    Ref<Object> mineRef(&mine);
    SideRuntime side({.storePath = ":memory:", .echoLog = false});
    // Inside the callback the side runtime is the current one and class-wide values are its own;
    // when use() returns, the outer runtime and its values are back.
    side.use([&](Runtime& r) {
        EXPECT_EQ(&Runtime::current(), &r);
        EXPECT_EQ(ScoreControle::score, 0); // program start
        EXPECT_FALSE(mineRef);              // the other runtime's objects are not reached
        ScoreControle::score = 9;
        r.create("Theirs");
    });
    EXPECT_EQ(&Runtime::current(), rt.get());
    EXPECT_EQ(ScoreControle::score, 5);
    EXPECT_TRUE(mineRef);
    EXPECT_EQ(rt->find("Theirs"), nullptr);
    // A second use() goes on from where the first left off: the score of 9 and the object are
    // still there.
    side.use([&](Runtime& r) {
        EXPECT_EQ(ScoreControle::score, 9);
        EXPECT_NE(r.find("Theirs"), nullptr);
    });
    EXPECT_EQ(ScoreControle::score, 5);
}

TEST_F(SideRuntimeTest, AProofLeavesThePlayedLevelAsItWas) {
    run("load Phase_Cave\nframes 30");
    ScoreControle::score = 25;
    const std::string before = runner->dump();
    CaveProof proof(3, 1, rt->resources().root());
    // A slice of the flight is enough here, since the switch to the side runtime and back happens
    // within the step.
    proof.step(90);
    EXPECT_EQ(ScoreControle::score, 25);
    EXPECT_EQ(&Runtime::current(), rt.get());
    nlohmann::json a = nlohmann::json::parse(before), b = dump();
    // The log is left out of the comparison; everything else in the two dumps has to be equal.
    a.erase("log"), b.erase("log");
    EXPECT_EQ(a, b);
}

TEST(CaveProof, TheSameCaveGivesTheSameFlightWholeOrInSlices) {
    // These tests run without GameFixture, so they register the scenes and reset the class-wide
    // state themselves.
    registerGameScenes();
    resetClassWideState();
    const ProofResult whole = proveCave(3, 2, TETHER_ASSETS_DIR);
    const ProofResult again = proveCave(3, 2, TETHER_ASSETS_DIR);
    CaveProof sliced(3, 2, TETHER_ASSETS_DIR);
    // step() returns true once the proof has its result, so the loop has no body. The size of the
    // slices must not change the flight.
    while (!sliced.step(7)) {
    }
    for (const ProofResult* r : {&again, &sliced.result()}) {
        EXPECT_EQ(r->attempt, whole.attempt);
        EXPECT_EQ(r->dropped, whole.dropped);
        EXPECT_EQ(r->flight, whole.flight);
        EXPECT_EQ(r->goalAt, whole.goalAt);
        EXPECT_EQ(r->framesFlown, whole.framesFlown);
    }
}

// A sample of what bench/endless measures over 200 seeds x 5 caves.
TEST(CaveProof, EveryCaveShownWasWonByThePilotWithinAMinute) {
    registerGameScenes();
    resetClassWideState();
    for (int seed : {11, 12})
        for (int n : {1, 3}) {
            const ProofResult r = proveCave(seed, n, TETHER_ASSETS_DIR);
            // A negative time means that the goal was not reached, and the message then carries
            // the reason for the last dropped cave.
            EXPECT_GE(r.goalAt, 0) << "seed " << seed << " cave " << n << ": " << r.lastDrop;
            EXPECT_LE(r.goalAt, CaveProof::kLimitSeconds);
            // The attempt number is all a player's run needs to rebuild the proved cave from its
            // seed and number.
            EXPECT_TRUE(makeCave(planCave(seed, n, r.attempt)).ok());
        }
}

class EndlessRunTest : public GameFixture {
protected:
    // Reads the controller's state from the dump. Without a controller it returns null JSON, whose
    // phase compares unequal to any name, so until() simply keeps waiting while a scene is being
    // replaced.
    nlohmann::json controller() {
        const nlohmann::json d = dump();
        for (const auto& o : d["objects"])
            if (o["name"] == "EndlessController") return o["components"]["Endless_Controller"];
        return {};
    }
    TimeControle& timer() { return *at("Canvas/TimeText").get<TimeControle>(); }
    /// Frames until the controller's phase is `phase` (at most `limit`).
    void until(const std::string& phase, int limit = 2000) {
        run("frames 1"); // a scene just loaded has not started yet
        // The phase is looked at every 10 frames, so the wait may run up to 9 frames past the
        // change. Checks on time after it have to allow for that.
        for (int f = 0; f < limit && controller()["phase"] != phase; f += 10) run("frames 10");
        ASSERT_EQ(controller()["phase"], phase);
    }
    /// The ball put into the goal, as a good shot would.
    void score() {
        // The goal is looked up on each call because it may have moved since the last one. The
        // frames after the move let the game notice the ball.
        const Vec3 g = rt->findWithTag("Goal_Area")->position();
        run("move tag:Bola " + std::to_string(g.x) + " " + std::to_string(g.y) + "\nframes 3");
    }
};

TEST_F(EndlessRunTest, TwoGoalsOpenTheNextCaveAndTheRunsBestIsSavedAlone) {
    // The two level scores are planted so that the end of the test can show that an endless run
    // leaves them alone.
    run("store set scoreLvl1Vulcan 40\nstore set scoreTotalRanking 40\nendless 5");
    until("playing");
    EXPECT_EQ(Endless_Run::caveNumber, 1);
    EXPECT_GE(Endless_Run::caveAttempt, 0);
    // timeLimit does not tick down: it stays at exactly 120, then 140, though frames have passed.
    // Flown time is taken off only when the cave is cleared and the rest goes to
    // Endless_Run::clock.
    EXPECT_EQ(timer().timeLimit, 120);
    score();
    EXPECT_EQ(controller()["goals"], 1);
    EXPECT_EQ(timer().timeLimit, 140); // 20 s more for the goal
    const int afterOne = ScoreControle::score;
    EXPECT_GT(afterOne, 0);
    score();
    EXPECT_EQ(controller()["phase"], "cleared");
    const float left = Endless_Run::clock;
    EXPECT_GT(left, 150); // 120 + 2 x 20, less the few seconds flown
    EXPECT_LT(left, 160);
    until("playing", 400); // the card, then cave 2, proved while cave 1 was flown
    EXPECT_EQ(Endless_Run::caveNumber, 2);
    // caves counts cleared caves, so it is one behind caveNumber during play.
    EXPECT_EQ(Endless_Run::caves, 1);
    EXPECT_EQ(ScoreControle::score, Endless_Run::score);
    EXPECT_NEAR(timer().timeLimit, left, 1e-3); // the clock goes on where it was
    score();
    EXPECT_EQ(timer().timeLimit, left + 20);

    // Damage large enough to lose the ship at once and end the run in its second cave.
    run("call tag:Player CollisionDamage 1000\nframes 2");
    EXPECT_EQ(controller()["phase"], "over");
    EXPECT_TRUE(at("Canvas/ResultsCard").activeSelf());
    EXPECT_EQ(at("Canvas/ResultsCard/Box/Headline").get<Text>()->text, "ship lost");
    EXPECT_EQ(at("Canvas/ResultsCard/Box/Title").get<Text>()->text, "ENDLESS  -  seed 5");
    // Kept as a copy, so that the best score can be compared again after the second run.
    const nlohmann::json store = dump()["store"];
    EXPECT_EQ(store["endlessBest"], ScoreControle::score);
    EXPECT_EQ(store["endlessBestCaves"], 1);
    EXPECT_EQ(store["scoreLvl1Vulcan"], 40);
    EXPECT_EQ(store["scoreTotalRanking"], 40);
    // The keys must not even be created, which is a stricter check than an unchanged value.
    EXPECT_FALSE(store.contains("timeTotal"));
    EXPECT_FALSE(store.contains("scoreSpaceCoinsTotalRanking"));

    // A worse run of the same seed keeps the best; MENU leads back to the start menu.
    run("tap Canvas/ResultsCard/Box/RetryButton");
    until("playing");
    // Retry starts the same seed again from cave 1 with no score, so losing the ship at once gives
    // a run that cannot beat the stored best.
    EXPECT_EQ(Endless_Run::caveNumber, 1);
    EXPECT_EQ(Endless_Run::score, 0);
    run("call tag:Player CollisionDamage 1000\nframes 2");
    EXPECT_EQ(controller()["phase"], "over");
    EXPECT_TRUE(at("Canvas/ResultsCard").activeInHierarchy());
    EXPECT_EQ(dump()["store"]["endlessBest"], store["endlessBest"]);
    run("tap Canvas/ResultsCard/Box/MenuButton\nframes 1");
    EXPECT_EQ(rt->sceneName(), "Menu");
    // Leaving through the results card must hand the menu a game running at normal speed.
    EXPECT_EQ(rt->timeScale(), 1);
}

TEST_F(EndlessRunTest, TheClockRunningOutEndsTheRun) {
    run("endless 9");
    until("playing");
    timer().timeLimit = 2; // as if the run had flown for two minutes
    run("frames 90");
    EXPECT_EQ(controller()["phase"], "over");
    EXPECT_EQ(at("Canvas/ResultsCard/Box/Headline").get<Text>()->text, "time up");
    EXPECT_FALSE(dump()["store"].contains("endlessBest")); // nothing to beat a run of none
}

TEST_F(EndlessRunTest, SingleModeOpensThePanelAndDailyPlaysTheDaysSeed) {
    // The date is set before the panel opens, so the best run is looked up under keys ending in
    // 20261225 and the result does not depend on the day of the test. No endless best is stored,
    // hence the other label's text.
    run("load Menu\nset Endless_Run.today 20261225\nstore set dailyBest20261225 35\nstore set dailyBestCaves20261225 "
        "2\nframes 2\ntap Canvas/StartMenu/SingleModeButton\nframes 2");
    EXPECT_TRUE(at("Canvas/SingleModeMenu").activeSelf());
    EXPECT_EQ(at("Canvas/SingleModeMenu/DailyBest").get<Text>()->text, "best run: 35 points, 2 caves");
    EXPECT_EQ(at("Canvas/SingleModeMenu/EndlessBest").get<Text>()->text, "best run: none yet");
    run("tap Canvas/SingleModeMenu/DailyButton\nframes 2");
    EXPECT_EQ(rt->sceneName(), "Endless_Cave");
    EXPECT_EQ(Endless_Run::mode, "daily");
    EXPECT_EQ(Endless_Run::runSeed, dailySeed(20261225));
    EXPECT_EQ(Endless_Run::dailyDate, 20261225);
}

TEST_F(EndlessRunTest, ABadSeedIsRefusedWithItsReason) {
    run("load Menu");
    std::ostringstream out;
    std::string error;
    // The line has to fail before it loads anything, so the menu is still the current scene below.
    EXPECT_FALSE(runner->runLine("endless -4", out, error));
    EXPECT_NE(error.find("0 to 2147483647"), std::string::npos) << error;
    EXPECT_EQ(rt->sceneName(), "Menu");

    // The same on the command line, with --headless or without.
    for (bool headless : {false, true}) {
        std::vector<const char*> args = {"tether", "--endless", "12345"};
        if (headless) args.push_back("--headless");
        // A fresh result for each round, so nothing carries over from the round before.
        CommandLine o;
        EXPECT_TRUE(parseCommandLine(int(args.size()), const_cast<char**>(args.data()), o, error)) << error;
        EXPECT_EQ(o.endlessSeed, 12345);
        args[2] = "12345x";
        EXPECT_FALSE(parseCommandLine(int(args.size()), const_cast<char**>(args.data()), o, error));
        // rfind with position 0 finds the text only at the very start, so this checks that the
        // message opens with the option's name.
        EXPECT_EQ(error.rfind("--endless: ", 0), 0u) << error;
    }
}

// A run as the window records it: the autopilot at the controls, the recorder around every
// frame, through the reload of the scene between caves; the replay ends where the run was.
TEST(EndlessReplay, ARunIsOneReplayThatPlaysBackToTheSameCaveScoreAndShip) {
    TempDir dir;
    std::string error;
    // The last argument starts an endless run with seed 21. The second program below is started
    // without it, so the run has to come from the replay file.
    auto rt = startProgram(":memory:", "", 0, error, 21);
    ASSERT_TRUE(rt) << error;
    nlohmann::json recorded;
    std::string file;
    {
        ReplayRecorder recorder(*rt, dir / "replays"); // `tether --endless 21`: the run loads after a frame
        autopilot::Autopilot pilot(*rt);
        int caves = 0;
        // At most 5400 frames, and the loop ends as soon as the first cave is cleared.
        for (int f = 0; f < 90 * 60 && caves == 0; ++f) {
            // The pilot acts before the recorder looks at the frame, so its input for this frame
            // is recorded with this frame and not the next.
            pilot.beforeFrame();
            recorder.beforeFrame();
            rt->frame(ScriptRunner::kFrame);
            recorder.afterFrame();
            caves = Endless_Run::caves;
        }
        for (int f = 0; f < 300; ++f) { // into the next cave
            pilot.beforeFrame();
            recorder.beforeFrame();
            rt->frame(ScriptRunner::kFrame);
            recorder.afterFrame();
        }
        ASSERT_TRUE(recorder.recording()) << "the run's second cave ended the replay";
        // Taken before finish() and while the program still runs, so it is the state at the last
        // recorded frame.
        recorded = StateRegistry::instance().dump();
        recorder.finish();
        file = recorder.lastFile();
    }
    ASSERT_GE(recorded["Endless_Run.caveNumber"].get<int>(), 2) << "the pilot cleared no cave to compare";
    // Read before the reset below destroys the runtime that owns the ship. The pilot and the
    // recorder, which were built on it, are already gone with their block.
    const Vec3 ship = rt->findWithTag("Player")->position();
    rt.reset();

    auto again = startProgram(":memory:", "", 0, error);
    ScriptRunner runner(*again);
    std::ostringstream out, err;
    ASSERT_TRUE(playReplay(runner, file, out, err)) << err.str();
    const nlohmann::json state = StateRegistry::instance().dump();
    // The attempt is compared as well, since the replay matches only if the same proved cave was
    // chosen again.
    for (const char* k : {"Endless_Run.caveNumber", "Endless_Run.caveAttempt", "Endless_Run.score",
                          "Endless_Run.runSeed", "ScoreControle.score"})
        EXPECT_EQ(state[k], recorded[k]) << k;
    EXPECT_EQ(again->sceneName(), "Endless_Cave");
    const Vec3 replayed = again->findWithTag("Player")->position();
    // The position sums up every frame flown, so one input replayed a frame late would be likely
    // to show here even with equal scores.
    EXPECT_FLOAT_EQ(replayed.x, ship.x);
    EXPECT_FLOAT_EQ(replayed.y, ship.y);
}

} // namespace
} // namespace tether::test
