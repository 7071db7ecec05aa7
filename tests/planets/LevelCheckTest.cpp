// Every level of every planet whose layout file exists: the level is loaded as the game loads
// it, and its places are checked against the edge colliders of the cave it instantiated (after
// the turn). A planet is covered as soon as assets/layouts/<planet>.txt holds its rows.
#include "LevelCheck.h"
#include "GameFixture.h"

#include "CaveTemplate.h"
#include "level/FirstView.h"
#include "level/Phase_Controller.h"
#include "level/ScoreControle.h"
#include "platform/Components.h"
#include "platform/Registry.h"

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

using namespace tether;

namespace tether {
// Test names and messages show the planet's name.
void PrintTo(Planet p, std::ostream* out) { *out << planetName(p); }
} // namespace tether

namespace {

// The fixed rows: the levels each planet keeps exactly as laid out, read from its layout file's
// "# fixed" line (as tools/layoutgen's redesign.sh and curve.py read it). Every other row is a
// designed one and is held to the rules below, which a fixed row may break.
bool fixedRow(Planet p, int level) {
    static const std::map<Planet, std::set<int>> rows = [] {
        std::map<Planet, std::set<int>> out;
        for (Planet planet : kPlanets) {
            const std::string file = std::string(TETHER_ASSETS_DIR) + "/" + planetDef(planet).layoutFile;
            std::ifstream in(file);
            std::ostringstream text;
            text << in.rdbuf();
            std::vector<std::string> errors;
            out[planet] = levelcheck::fixedRows(text.str(), file, errors);
            for (const std::string& e : errors) ADD_FAILURE() << e;
        }
        return out;
    }();
    return rows.at(p).count(level) > 0;
}

TEST(FixedRows, AreReadFromTheFixedLineWithItsRanges) {
    std::vector<std::string> errors;
    const std::string text = "# Light levels\n# fixed 1 5-7 30\n1 | L_1 | 0 | 1,1\n# fixedness 9\n";
    EXPECT_EQ(levelcheck::fixedRows(text, "light.txt", errors), (std::set<int>{1, 5, 6, 7, 30}));
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(levelcheck::fixedRows("# fixed\n", "f.txt", errors).empty());
    EXPECT_EQ(levelcheck::fixedRows("#\n# fixed 2 31 7-3 x 1-30\n", "f.txt", errors).size(), 30u);
    EXPECT_EQ(errors, (std::vector<std::string>{"f.txt:2: '31' is not a level 1 to 30 or a range of them",
                                                "f.txt:2: '7-3' is not a level 1 to 30 or a range of them",
                                                "f.txt:2: 'x' is not a level 1 to 30 or a range of them"}));
    // Every Vulcan row is fixed; the other planets keep a few and design the rest.
    EXPECT_TRUE(fixedRow(Planet::Vulcan, 17));
    EXPECT_TRUE(fixedRow(Planet::Light, 9));
    EXPECT_FALSE(fixedRow(Planet::Light, 15));
}

// The clearway rule on a cave of two rooms joined by one corridor: a gamma ray's beam across
// the corridor cuts the goal off; the same ray in a pocket beside it, or a turning laser (whose
// bar is crossed in a step or two), leaves the way open.
TEST(Clearway, ABeamAcrossTheOnlyCorridorCutsTheGoalOff) {
    // Rooms x -90..-50 and 50..90 (y -20..20), a corridor 16 high between, a pocket above it.
    const std::vector<cave::Vec2> outline = {{-90, -20}, {-50, -20}, {-50, -8}, {50, -8}, {50, -20}, {90, -20},
                                             {90, 20},   {50, 20},   {50, 8},   {6, 8},   {6, 60},   {-6, 60},
                                             {-6, 8},    {-50, 8},   {-50, 20}, {-90, 20}};
    std::vector<cave::Segment> walls;
    for (size_t i = 0; i < outline.size(); ++i) walls.push_back({outline[i], outline[(i + 1) % outline.size()]});
    LevelLayout l;
    l.start = Position{-75, 0};
    l.ball = Position{-65, 0};
    l.ballRespawns = std::array<Position, 3>{Position{-65, 0}, Position{-65, 10}, Position{-65, -10}};
    l.goalList = {Position{75, 0}, Position{75, 10}, Position{75, -10}, Position{-80, 10}, Position{-80, -10}};
    l.goal = l.goalList[0];
    auto enemiesAt = [&](Position gamma, Position laser) {
        l.enemies.assign(6, EnemyPlace{Position{-85, -15}, false});
        l.enemies[0].at = gamma;
        l.enemies[1].at = laser;
    };
    enemiesAt({0, 0}, {-85, 15});
    const std::vector<std::string> cut = levelcheck::clearwayProblems(walls, Planet::Light, l);
    ASSERT_EQ(cut.size(), 3u);
    EXPECT_EQ(cut[0].rfind("goal list 0 (75, 0) is cut off from the start", 0), 0u) << cut[0];
    EXPECT_NE(cut[0].find("gamma ray 0 (0, 0)"), std::string::npos) << cut[0];
    enemiesAt({0, 45}, {0, 0});
    EXPECT_TRUE(levelcheck::clearwayProblems(walls, Planet::Light, l).empty());
    // Another planet's enemy in the same place is no beam.
    enemiesAt({0, 0}, {-85, 15});
    l.enemies.resize(3);
    EXPECT_TRUE(levelcheck::clearwayProblems(walls, Planet::Wind, l).empty());
}

class LevelCheck : public test::GameFixture, public ::testing::WithParamInterface<Planet> {
protected:
    RuntimeConfig config() override {
        RuntimeConfig cfg = GameFixture::config();
        cfg.assetsRoot = TETHER_ASSETS_DIR;
        return cfg;
    }
    void SetUp() override {
        GameFixture::SetUp();
        clearLayoutCache();
    }

    // The cave as the level makes it: through the planet's play scene when it exists, else the
    // way that scene's controller would (instantiate, then turn about the instance's origin).
    Object* loadLevel(Planet p, const LevelLayout& l) {
        if (Registry::instance().sceneIndex(playScene(p)) >= 0) {
            run("load Menu");
            selectedLevel(p) = std::to_string(l.level);
            run(std::string("load ") + playScene(p));
            return rt->find(l.caveTemplate + "(Clone)");
        }
        Object* cave = rt->instantiate(l.caveTemplate);
        if (cave && l.turn != 0) cave->rotate({0, 0, 1}, l.turn);
        return cave;
    }
};

TEST_P(LevelCheck, EveryPlaceIsOpenAndReachableWithTheBall) {
    const Planet planet = GetParam();
    const LayoutTable& table = layouts(planet, rt->resources(), rt->log());
    if (table.levels.empty() && table.errors.empty()) GTEST_SKIP() << planetName(planet) << " has no layouts yet";
    for (const std::string& e : table.errors) ADD_FAILURE() << e;

    std::printf("%-7s %5s  %-14s %6s %6s %9s  %s\n", "planet", "level", "cave", "turn", "points", "min room",
                "reachable");
    for (const auto& [level, layout] : table.levels) {
        SCOPED_TRACE(std::string(planetName(planet)) + " level " + std::to_string(level));
        Object* cave = loadLevel(planet, layout);
        if (!cave) {
            ADD_FAILURE() << planetName(planet) << " level " << level << ": cave " << layout.caveTemplate
                          << " was not made";
            continue;
        }
        const std::vector<cave::Segment> walls = levelcheck::worldWalls(*cave);
        levelcheck::LevelResult r = levelcheck::checkLevel(walls, resolvedLayout(table, layout));
        // The clearway rule: no standing hazard may close the only way between the key places.
        for (const std::string& c : levelcheck::clearwayProblems(walls, planet, resolvedLayout(table, layout))) {
            if (fixedRow(planet, level))
                std::printf("  %s %d (a fixed row, kept): %s\n", planetName(planet), level, c.c_str());
            else r.problems.push_back(c);
        }
        std::printf("%-7s %5d  %-14s %6g %6d %9.2f  %s\n", planetName(planet), level, layout.caveTemplate.c_str(),
                    layout.turn, r.points, r.minClearance, r.allReachable ? "yes" : "no");
        std::ostringstream problems;
        for (const std::string& line : r.problems)
            problems << "\n  " << planetName(planet) << " level " << level << ": " << line;
        EXPECT_TRUE(r.problems.empty()) << problems.str();
    }
}

// The bake list turns a level's places back into the cave's own frame; the runtime turns the
// cave forward. If the two disagreed on the sign of the angle, the baked points would not sit
// under the level's places. Positive turns go counter-clockwise (x right, y up).
TEST_P(LevelCheck, BakedPointsSitUnderTheTurnedLevelsPlaces) {
    const Planet planet = GetParam();
    const LayoutTable& table = layouts(planet, rt->resources(), rt->log());
    if (table.levels.empty()) GTEST_SKIP() << planetName(planet) << " has no layouts yet";
    for (const auto& [level, layout] : table.levels) {
        SCOPED_TRACE(std::string(planetName(planet)) + " level " + std::to_string(level));
        Object* cave = loadLevel(planet, layout);
        ASSERT_NE(cave, nullptr);
        const float a = layout.turn * 3.14159265f / 180;
        const Vec3 x = cave->rotation().rotate({1, 0, 0});
        EXPECT_NEAR(x.x, std::cos(a), 1e-4f);
        EXPECT_NEAR(x.y, std::sin(a), 1e-4f);

        const cave::TemplateLoad t =
            cave::loadCaveTemplate(std::string(TETHER_ASSETS_DIR) + "/caves/" + layout.caveTemplate + ".json");
        ASSERT_TRUE(t.value) << t.error->text();
        const Quat q = cave->rotation();
        const Quat back{-q.x, -q.y, -q.z, q.w};
        for (const levelcheck::LevelPoint& p : levelcheck::levelPoints(resolvedLayout(table, layout))) {
            const Vec3 local = back.rotate(Vec3{p.at.x, p.at.y, 0} - cave->position());
            bool baked = false;
            for (const cave::TemplatePoint& q : t.value->points)
                baked = baked || (std::abs(q.x - local.x) < 0.01f && std::abs(q.y - local.y) < 0.01f);
            EXPECT_TRUE(baked) << p.what << " (" << p.at.x << ", " << p.at.y << ") is (" << local.x << ", " << local.y
                               << ") in the cave's frame, which was not baked open";
        }
    }
}

// No two levels of one cave are the same level turned: their start, ball and goal, turned back
// into the cave's frame, lie apart somewhere.
TEST_P(LevelCheck, NoTwoLevelsOfACaveAreTwins) {
    const Planet planet = GetParam();
    const LayoutTable& table = layouts(planet, rt->resources(), rt->log());
    if (table.levels.empty()) GTEST_SKIP() << planetName(planet) << " has no layouts yet";
    for (const auto& [a, la] : table.levels)
        for (const auto& [b, lb] : table.levels) {
            if (b <= a || !levelcheck::twins(resolvedLayout(table, la), resolvedLayout(table, lb))) continue;
            if (fixedRow(planet, a) && fixedRow(planet, b))
                std::printf("  %s %d and %d are twins (fixed rows, kept)\n", planetName(planet), a, b);
            else
                ADD_FAILURE() << planetName(planet) << " levels " << a << " and " << b << " (" << la.caveTemplate
                              << ") put start, ball and goal within " << levelcheck::kTwinDistance
                              << " units of each other in the cave's frame";
        }
}

// Left alone for 120 s, no designed level scores: the ball does not fall into the goal by itself.
TEST_P(LevelCheck, NoDesignedLevelScoresWithoutInput) {
    const Planet planet = GetParam();
    if (Registry::instance().sceneIndex(playScene(planet)) < 0) GTEST_SKIP() << "no play scene";
    const LayoutTable& table = layouts(planet, rt->resources(), rt->log());
    for (const auto& [level, layout] : table.levels) {
        if (!loadLevel(planet, layout)) continue; // the test above names it
        run("run 120");
        if (fixedRow(planet, level)) {
            if (ScoreControle::score > 0)
                std::printf("  %s %d scores %d with no input (a fixed row, kept)\n", planetName(planet), level,
                            ScoreControle::score);
            continue;
        }
        EXPECT_EQ(ScoreControle::score, 0) << planetName(planet) << " level " << level << " scores by itself";
    }
}

// A level's start leaves nothing the player must see under a thumb: no enemy, the goal, the
// ball or the ship lies under a touch control, on a 16:9 screen and on a 19.5:9 phone.
TEST_P(LevelCheck, NothingStartsUnderTheControls) {
    const Planet planet = GetParam();
    const LayoutTable& table = layouts(planet, rt->resources(), rt->log());
    if (table.levels.empty()) GTEST_SKIP() << planetName(planet) << " has no layouts yet";
    if (Registry::instance().sceneIndex(playScene(planet)) < 0) GTEST_SKIP() << planetName(planet) << " has no scene";
    for (Vec2 size : {Vec2{1280, 720}, Vec2{1560, 720}}) {
        Screen screen;
        screen.size = size;
        screen.safe = {8, 8, 8, 8};
        rt->setScreen(screen);
        for (const auto& [level, layout] : table.levels) {
            const std::string where = std::string(planetName(planet)) + " level " + std::to_string(level) + " at " +
                                      std::to_string(int(size.x)) + " x " + std::to_string(int(size.y));
            ASSERT_NE(loadLevel(planet, layout), nullptr) << where;
            Object* controller = rt->findWithTag("PhaseController");
            Object* camObject = rt->findWithTag("MainCamera");
            ASSERT_TRUE(controller && controller->get<Phase_Controller>() && camObject) << where;
            const Camera& camera = *camObject->get<Camera>();
            const float k = kScreenShortSide / camera.viewHeight;
            for (const ViewThing& t : startThings(*rt, controller->get<Phase_Controller>()->enemy)) {
                const Vec2 p = camera.worldToScreen(t.at, screen);
                for (const Rect& z : controlRects(*rt)) {
                    const float r = t.radius * k;
                    const Rect disc{p.x - r, p.y - r, 2 * r, 2 * r};
                    EXPECT_FALSE(disc.overlaps(z) &&
                                 (std::clamp(p.x, z.x, z.x + z.w) - p.x) * (std::clamp(p.x, z.x, z.x + z.w) - p.x) +
                                         (std::clamp(p.y, z.y, z.y + z.h) - p.y) *
                                             (std::clamp(p.y, z.y, z.y + z.h) - p.y) <
                                     r * r)
                        << where << ": something at (" << t.at.x << ", " << t.at.y << ") starts under a control";
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Planets, LevelCheck, ::testing::ValuesIn(kPlanets),
                         [](const ::testing::TestParamInfo<Planet>& i) { return std::string(planetName(i.param)); });

} // namespace
