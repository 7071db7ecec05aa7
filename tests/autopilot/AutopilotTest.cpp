// The autopilot plays levels by the player's buttons: a sample of levels must reach the passing
// score, the same start gives the same flight, and the runner can hand it the controls.
#include "autopilot/Autopilot.h"
#include "GameFixture.h"
#include "autopilot/LevelRun.h"
#include "headless/CommandLine.h"
#include "platform/Physics.h"
#include "player/PlayerButton.h"

#include <cmath>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace tether::test {
namespace {

struct Start {
    Planet planet;
    int level;
};

std::string startName(const ::testing::TestParamInfo<Start>& info) {
    return std::string(planetName(info.param.planet)) + "_" + std::to_string(info.param.level);
}

std::vector<Start> sample() {
    std::vector<Start> out;
    for (Planet p : kPlanets)
        for (int level = 1; level <= kLevelsPerPlanet; level += kLevelsPerGroup) out.push_back({p, level});
    return out;
}

class LevelProof : public GameFixture, public ::testing::WithParamInterface<Start> {};

// Levels of the sample that end in a game over: the ship's health goes to enemies that stand
// in the passages between ball and goal (on Light the gamma rays, 5 x 34 units that take 5
// every physics step, and the turning laser bars). They are reported for their layouts; the test flies them,
// says so and skips them, and fails when one of them starts to pass, so the list stays true.
// None at present: Light 11's gamma ray was moved off the way (tools/layoutgen/clearway.py).
bool reported(const Start& s) {
    static const std::vector<std::pair<Planet, int>> levels = {};
    return std::find(levels.begin(), levels.end(), std::make_pair(s.planet, s.level)) != levels.end();
}

// The first level of each group of five: its own cave (1) and each shared cave unturned.
TEST_P(LevelProof, TheAutopilotReachesThePassingScore) {
    if (!autopilot::planetIsBuilt(GetParam().planet)) GTEST_SKIP() << planetName(GetParam().planet) << " is not built";
    run("load Menu");
    autopilot::LevelRun r;
    r.planet = GetParam().planet;
    r.level = GetParam().level;
    std::string error;
    ASSERT_TRUE(autopilot::playLevel(*rt, r, error)) << error;
    std::cout << autopilot::describe(r) << "\n";
    if (reported(GetParam())) {
        EXPECT_FALSE(r.passed()) << "passes now: take it off the reported list";
        GTEST_SKIP() << "reported for its layout: " << autopilot::describe(r);
    }
    EXPECT_TRUE(r.passed()) << autopilot::describe(r);
    EXPECT_EQ(r.ending, "time-out");
    EXPECT_GE(r.goals, 1);
    EXPECT_GT(r.firstGoal, 0);
    EXPECT_EQ(rt->sceneName(), "Menu");
}

INSTANTIATE_TEST_SUITE_P(Planets, LevelProof, ::testing::ValuesIn(sample()), startName);

using Autopilot = GameFixture;

// Each ship with its own turn and shot; one level twice must fly the same way.
TEST_F(Autopilot, TheSameStartGivesTheSameFlight) {
    for (int ship : {3, 5}) {
        std::string first;
        for (int attempt = 0; attempt < 2; ++attempt) {
            TearDown();
            SetUp();
            run("load Menu\nseed 7");
            autopilot::LevelRun r;
            r.level = 12;
            r.ship = ship;
            std::string error;
            ASSERT_TRUE(autopilot::playLevel(*rt, r, error)) << error;
            EXPECT_TRUE(r.passed()) << autopilot::describe(r);
            if (attempt == 0) first = autopilot::describe(r);
            else EXPECT_EQ(autopilot::describe(r), first);
        }
    }
}

// The zones that hurt, as the pilot keeps them from frame to frame, are every frame those worked
// out afresh from the scene: on levels whose black holes and shots move and turn, whose hazards
// stand (one of them hidden and shown again now and then, as the game does with enemies), with
// gamma rays and with turning laser bars.
TEST_F(Autopilot, TheZonesItKeepsAreTheSceneAsItStands) {
    auto same = [](const autopilot::Zone& a, const autopilot::Zone& b) {
        auto bits = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
        return bits(a.centre, b.centre) && bits(a.axis, b.axis) && bits(a.half, b.half) && bits(a.radius, b.radius) &&
               a.lethal == b.lethal && bits(a.spin, b.spin) && bits(a.pivot, b.pivot);
    };
    struct Case {
        Planet planet;
        int level;
        const char* toggled; // hidden and shown again every second, or none
    };
    for (const Case& c : {Case{Planet::Dark, 27, nullptr}, Case{Planet::Water, 27, "Enemy0"},
                          Case{Planet::Light, 30, nullptr}, Case{Planet::Vulcan, 8, nullptr}}) {
        SCOPED_TRACE(std::string(planetName(c.planet)) + " " + std::to_string(c.level));
        TearDown();
        SetUp();
        run("load Menu");
        *planetDef(c.planet).lvlSelected = std::to_string(c.level);
        run(std::string("load ") + playScene(c.planet));
        autopilot::Autopilot pilot(*rt);
        std::vector<autopilot::Zone> before;
        int moved = 0;
        size_t most = 0;
        for (int frame = 0; frame < 60 * 40 && rt->sceneName() == playScene(c.planet); ++frame) {
            if (c.toggled && frame % 60 == 30) at(c.toggled).setActive(!at(c.toggled).activeSelf());
            pilot.beforeFrame();
            const std::vector<autopilot::Zone> plain = autopilot::hurtZones(*rt);
            const std::vector<autopilot::Zone>& kept = pilot.zonesNow();
            ASSERT_EQ(kept.size(), plain.size()) << "frame " << frame;
            for (size_t z = 0; z < plain.size(); ++z)
                ASSERT_TRUE(same(kept[z], plain[z])) << "frame " << frame << ", zone " << z;
            moved += plain.size() == before.size() && !std::equal(plain.begin(), plain.end(), before.begin(), same);
            most = std::max(most, plain.size());
            before = plain;
            rt->frame(1.0 / 60);
        }
        EXPECT_GT(most, 0u);
        if (c.planet == Planet::Dark) {
            EXPECT_GT(moved, 100);
        }
    }
}

// Fixed rows whose hazards once ended these flights: the ship drifting into the end of a gamma
// ray on Light 30, a turning laser's bar beside the goal of Vulcan 8, and on Vulcan 30 a drop
// turret's shots while hearts were chased with the level already won. The ship keeps out of
// a beam it sees coming, and with 15 scored and its health low it waits out the clock on the
// cave floor, far from every enemy.
TEST_F(Autopilot, LivesThroughTheBeamsAndTurretsOfFixedRows) {
    struct Case {
        Planet planet;
        int level, ship;
        uint32_t seed;
    };
    for (const Case& c :
         {Case{Planet::Light, 30, 6, 0}, Case{Planet::Vulcan, 8, 5, 2}, Case{Planet::Vulcan, 30, 6, 0}}) {
        TearDown();
        SetUp();
        run("load Menu\nseed " + std::to_string(c.seed));
        autopilot::LevelRun r;
        r.planet = c.planet;
        r.level = c.level;
        r.ship = c.ship;
        std::string error;
        ASSERT_TRUE(autopilot::playLevel(*rt, r, error)) << error;
        EXPECT_EQ(r.ending, "time-out") << autopilot::describe(r);
        EXPECT_TRUE(r.passed()) << autopilot::describe(r);
    }
}

// On Light only the beams hurt: the gamma rays (5 a step) and the turning laser bars (1 a step).
// The pilot foresees both as its buttons would fly the ship, so these flights of fixed rows, which
// once lost 45 to 75 health in them, come through all but untouched.
TEST_F(Autopilot, KeepsOutOfTheBeamsItSeesComing) {
    struct Case {
        int level, ship;
        uint32_t seed;
    };
    for (const Case& c : {Case{30, 1, 2}, Case{30, 4, 0}, Case{5, 4, 2}, Case{9, 5, 1}}) {
        TearDown();
        SetUp();
        run("load Menu\nseed " + std::to_string(c.seed));
        autopilot::LevelRun r;
        r.planet = Planet::Light;
        r.level = c.level;
        r.ship = c.ship;
        std::string error;
        ASSERT_TRUE(autopilot::playLevel(*rt, r, error)) << error;
        EXPECT_TRUE(r.passed()) << autopilot::describe(r);
        EXPECT_LE(r.healthLost, 10) << autopilot::describe(r);
    }
}

TEST_F(Autopilot, RefusesWhatTheMenusCouldNotChoose) {
    run("load Menu");
    std::string error;
    autopilot::LevelRun badShip;
    badShip.ship = 7;
    EXPECT_FALSE(autopilot::playLevel(*rt, badShip, error));
    EXPECT_EQ(error, "a ship is 1 to 6");
    for (Planet p : kPlanets) {
        if (autopilot::planetIsBuilt(p)) continue;
        autopilot::LevelRun r;
        r.planet = p;
        EXPECT_FALSE(autopilot::playLevel(*rt, r, error));
        EXPECT_NE(error.find("has no play scene"), std::string::npos) << error;
    }
}

// The runner hands the controls over and takes them back: the pilot's touches press the
// canvas's buttons, and off lets go of every one of them.
TEST_F(Autopilot, TheRunnerHandsOverTheControls) {
    startVulcanLevel("6");
    const Vec3 start = at("tag:Player").position();
    run("autopilot on\nrun 25");
    EXPECT_GE(dump()["state"]["ScoreControle.score"].get<int>(), 5);
    EXPECT_NE(at("tag:Player").position(), start);
    run("autopilot off\nframes 2");
    for (const char* b : {"Canvas/ThrustButton", "Canvas/RightButton", "Canvas/LeftButton"})
        EXPECT_FALSE(at(b).get<PlayerButton>()->IsPressed) << b;
    EXPECT_EQ(rt->input().touchCount(), 0);
    run("run 1");
    // Nobody thrusts: the ship coasts, slower than the thrust's 15 units per second.
    const Vec2 v = at("tag:Player").get<Body>()->velocity();
    EXPECT_LT(std::sqrt(v.x * v.x + v.y * v.y), 13.0f);
    std::string error;
    std::ostringstream out;
    EXPECT_FALSE(runner->runLine("autopilot maybe", out, error));
    EXPECT_EQ(error, "usage: autopilot on | autopilot off");
}

TEST(AutopilotCommandLine, OptionsGoTogether) {
    struct Case {
        std::vector<const char*> args;
        const char* error; // nullptr: accepted
    };
    const Case cases[] = {
        {{"--headless", "--autopilot", "--planet", "Vulcan", "--level", "7", "--ship", "3"}, nullptr},
        {{"--headless", "--autopilot", "--planet", "Vulcan"},
         "--autopilot goes with --headless, --planet P and --level N"},
        {{"--autopilot", "--planet", "Vulcan", "--level", "7"},
         "--autopilot goes with --headless, --planet P and --level N"},
        {{"--headless", "--autopilot", "--planet", "Vulcan", "--level", "31"},
         "--level needs a whole number from 1 to 30, not '31'"},
        {{"--headless", "--autopilot", "--planet", "Vulcan", "--level", "7", "--ship", "0"},
         "--ship needs a whole number from 1 to 6, not '0'"},
        {{"--level", "7"}, "--planet, --level and --ship go with --autopilot"},
        {{"--ship", "2"}, "--planet, --level and --ship go with --autopilot"},
        {{"--headless", "--replay", "r.script"}, nullptr},
        {{"--replay"}, "--replay needs a value"},
    };
    for (const Case& c : cases) {
        std::vector<char*> argv{const_cast<char*>("tether")};
        for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
        CommandLine o;
        std::string error;
        const bool ok = parseCommandLine(int(argv.size()), argv.data(), o, error);
        EXPECT_EQ(ok, c.error == nullptr) << c.args.size() << " " << error;
        if (c.error) {
            EXPECT_EQ(error, c.error);
        }
    }
}

} // namespace
} // namespace tether::test
