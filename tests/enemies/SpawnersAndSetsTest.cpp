// The tornado lines per Wind cave, the random draws of both spawners, every
// planet's enemy set, and that nothing an enemy makes outlives its schedule.
#include "EnemyFixture.h"

#include "enemies/BlackHole_Vilao.h"
#include "enemies/EnemyRespawn_Tornado.h"
#include "enemies/EnemyRespawn_Wind.h"
#include "enemies/Laser.h"
#include "enemies/Line_BombWater.h"
#include "enemies/NaveBlackHole_Atirador.h"
#include "enemies/RaioGama_Vilao.h"
#include "enemies/RaioLaserAtirador_Enemy.h"
#include "enemies/SlimeWater_Vilao.h"
#include "enemies/Vilao_Atirador.h"
#include "enemies/Vilao_Laser.h"
#include "enemies/Vilao_Vulcao.h"
#include "enemies/ViloesControle.h"
#include "enemies/WindEnemy.h"
#include "level/ScoreControle.h"
#include "planets/VulcanPhase_Controller.h"
#include "scenes/PlayScenePieces.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace tether::test {
namespace {

using namespace tether::build;

void expectNear(Vec2 a, Vec2 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-4) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4) << what;
}

using Spawners = EnemyFixture;

// The spawner stands at (12, 34), turned 30 degrees so that right and up differ.
TEST_F(Spawners, TornadoLinesFollowTheWindCave) {
    const Vec2 right{std::cos(30 * kDegToRad), std::sin(30 * kDegToRad)}, up{-right.y, right.x};
    const Vec2 down = up * -1.0f;
    struct Case {
        const char* cave;
        Vec2 direction;
        std::function<void(float x, float y)> check;
    } cases[] = {
        {"Wind1_Cave(Clone)", right,
         [](float x, float y) {
             EXPECT_EQ(x, 12);
             EXPECT_TRUE(y >= -100 && y < 200 && y == std::floor(y)) << y;
         }},
        {"Wind2_Cave(Clone)", up,
         [](float x, float y) {
             EXPECT_EQ(y, -260);
             EXPECT_TRUE(x >= 70 && x < 115 && x == std::floor(x)) << x;
         }},
        {"Wind3_Cave(Clone)", down,
         [](float x, float y) {
             EXPECT_EQ(x, -100);
             EXPECT_EQ(y, 190);
         }},
        {"Wind4_Cave(Clone)", down,
         [](float x, float y) {
             EXPECT_TRUE(x == 0 || x == -115) << x;
             EXPECT_EQ(y, 150);
         }},
        {"Wind5_Cave(Clone)", right,
         [](float x, float y) {
             EXPECT_EQ(x, -120);
             EXPECT_TRUE(y >= 95 && y < 190) << y;
         }},
        {"Wind9_Cave(Clone)", right,
         [](float x, float y) {
             EXPECT_EQ(x, -100);
             EXPECT_EQ(y, 100);
         }},
    };
    for (auto& c : cases) {
        Object& cave = rt->create(c.cave);
        shared::WindPhase_Controller::mapa = &cave;
        Object& s = tornadoSpawner(*rt, "Spawner");
        s.setPosition(Vec2{12, 34});
        s.setRotation(Quat::fromZ(30));
        rt->frame(1.0 / 60);
        auto& sp = *s.get<EnemyRespawn_Tornado>();
        expectNear(sp.direction, c.direction, c.cave);
        std::set<float> heights, xs;
        for (int i = 0; i < 60; ++i) {
            sp.respawnTornado();
            c.check(sp.posX, sp.posY);
            heights.insert(sp.posY);
            xs.insert(sp.posX);
            Object* t = sp.tornadoObj.get();
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->position(), (Vec3{sp.posX, sp.posY, 0})) << c.cave;
            EXPECT_EQ(s.position(), t->position()) << "the spawner moves to each spawn";
            Vec2 v = t->get<Body>()->velocity();
            float speed = v.length();
            EXPECT_TRUE(speed >= 25 - 1e-3 && speed <= 100 + 1e-3) << speed;
            expectNear(v * (1 / speed), c.direction, c.cave);
        }
        if (std::string(c.cave) == "Wind5_Cave(Clone)") {
            EXPECT_EQ(heights.size(), 1u) << "one height for the level";
        }
        if (std::string(c.cave) == "Wind4_Cave(Clone)") {
            EXPECT_EQ(xs, (std::set<float>{-115, 0}));
        }
        rt->destroy(s);
        rt->destroy(cave);
        rt->frame(1.0 / 60);
    }
}

TEST_F(Spawners, OnWind4AboutHalfTheTornadoesStartAtZero) {
    Object& cave = rt->create("Wind4_Cave(Clone)");
    shared::WindPhase_Controller::mapa = &cave;
    Object& s = tornadoSpawner(*rt, "Spawner");
    rt->frame(1.0 / 60);
    int atZero = 0;
    for (int i = 0; i < 1000; ++i) {
        s.get<EnemyRespawn_Tornado>()->respawnTornado();
        atZero += s.get<EnemyRespawn_Tornado>()->posX == 0;
    }
    EXPECT_NEAR(atZero, 500, 60);
}

// Both ends of each draw can come out, and nothing beyond them.
TEST_F(Spawners, DrawsReachBothEndsOfTheirRanges) {
    Object& cave = rt->create("Wind3_Cave(Clone)");
    shared::WindPhase_Controller::mapa = &cave;
    Object& t = tornadoSpawner(*rt, "Tornadoes");
    Object& w = gustSpawner(*rt, "Gusts");
    w.setPosition(Vec2{-7, 0});
    rt->frame(1.0 / 60);
    std::set<int> speeds, heights;
    for (int i = 0; i < 3000; ++i) {
        auto& ts = *t.get<EnemyRespawn_Tornado>();
        ts.respawnTornado();
        speeds.insert(int(std::lround(ts.tornadoObj->get<Body>()->velocity().length())));
        auto& ws = *w.get<EnemyRespawn_Wind>();
        ws.respawnWind();
        Object* g = ws.windObj.get();
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->position().x, -7);
        EXPECT_EQ(g->get<Body>()->velocity(), (Vec2{-35, -35}));
        heights.insert(int(g->position().y));
    }
    EXPECT_EQ(*speeds.begin(), 25);
    EXPECT_EQ(*speeds.rbegin(), 100);
    EXPECT_EQ(speeds.size(), 76u);
    EXPECT_EQ(*heights.begin(), -28);
    EXPECT_EQ(*heights.rbegin(), 120);
    EXPECT_EQ(heights.size(), 149u);
}

using EnemySets = EnemyFixture;

template <class B> bool has(Object& o) { return o.get<B>() != nullptr; }

TEST_F(EnemySets, EveryPlanetGetsItsThemedSetInLayoutOrder) {
    struct Case {
        Planet planet;
        std::vector<std::function<bool(Object&)>> kinds;
        std::vector<bool> active;
    } cases[] = {
        {Planet::Vulcan,
         {has<Vilao_Vulcao>, has<Vilao_Atirador>, has<Vilao_Laser>, has<Vilao_Atirador>, has<ViloesControle>,
          has<Vilao_Vulcao>, has<Vilao_Laser>},
         {true, true, false, false, false, false, false}},
        {Planet::Wind,
         {has<WindEnemy>, has<EnemyRespawn_Tornado>, has<EnemyRespawn_Wind>, has<WindEnemy>},
         {true, true, true, false}},
        {Planet::Water,
         {has<SlimeWater_Vilao>, has<RaioLaserAtirador_Enemy>, has<Laser>, has<Line_BombWater>, has<SlimeWater_Vilao>,
          has<RaioLaserAtirador_Enemy>, has<Laser>, has<Line_BombWater>, has<SlimeWater_Vilao>,
          has<RaioLaserAtirador_Enemy>, has<Laser>},
         std::vector<bool>(11, true)},
        {Planet::Light,
         {has<RaioGama_Vilao>, has<Vilao_Laser>, has<RaioGama_Vilao>, has<Vilao_Laser>, has<RaioGama_Vilao>,
          has<Vilao_Laser>},
         std::vector<bool>(6, true)},
        {Planet::Dark,
         {has<BlackHole_Vilao>, has<BlackHole_Vilao>, has<BlackHole_Vilao>, has<NaveBlackHole_Atirador>,
          has<NaveBlackHole_Atirador>},
         std::vector<bool>(5, true)},
    };
    for (auto& c : cases) {
        Object& holder = rt->create("PhaseController");
        holder.setActive(false); // only its enemy list is wanted here
        auto& pc = holder.add<VulcanPhase_Controller>();
        enemySet(*rt, pc, c.planet);
        ASSERT_EQ(pc.enemy.size(), c.kinds.size()) << planetName(c.planet);
        EXPECT_GE(int(pc.enemy.size()), planetDef(c.planet).enemyCount);
        for (size_t i = 0; i < c.kinds.size(); ++i) {
            Object& e = *pc.enemy[i];
            EXPECT_TRUE(c.kinds[i](e)) << planetName(c.planet) << " enemy " << i;
            EXPECT_EQ(e.activeSelf(), c.active[i]) << planetName(c.planet) << " enemy " << i;
            if (has<Vilao_Vulcao>(e)) {
                EXPECT_EQ(e.tag(), "Vulcan");
            }
            if (has<Vilao_Atirador>(e)) {
                EXPECT_EQ(e.tag(), "Vilao_Atirador");
            }
        }
        for (auto& r : pc.enemy) rt->destroy(*r);
        rt->destroy(holder);
        rt->frame(1.0 / 60);
    }
}

// Every enemy of a Vulcan level at work for a minute: the number of objects
// stops growing, and leaving the level leaves nothing behind.
TEST_F(EnemySets, AVulcanLevelWithEveryEnemyOutHoldsSteady) {
    startVulcanLevel("3");
    ScoreControle::score = 30; // all seven out
    std::vector<size_t> peaks;
    size_t peak = 0;
    for (int second = 1; second <= 60; ++second) {
        if (Object* ship = rt->findWithTag("Player")) ship->get<Health>()->currentHealth = 100; // no game over
        run("run 1");
        ASSERT_EQ(rt->sceneName(), "Phase_Cave");
        peak = std::max(peak, rt->allObjects().size());
        if (second % 20 == 0) peaks.push_back(std::exchange(peak, 0));
    }
    EXPECT_LE(peaks[2], peaks[1]);
    EXPECT_LE(peaks[1], peaks[0] + 2);
    run("load Menu");
    for (Object* o : rt->allObjects()) EXPECT_EQ(o->name().find("(Clone)"), std::string::npos) << o->path();
    EXPECT_EQ(rt->pendingDestroyCount(), 0u);
}

TEST_F(EnemySets, TheLabHoldsSteadyAndLeavesNothingBehind) {
    run("load Enemy_Lab");
    run("run 20");
    size_t early = rt->allObjects().size();
    size_t peak = 0;
    for (int i = 0; i < 40; ++i) {
        run("run 1");
        peak = std::max(peak, rt->allObjects().size());
    }
    EXPECT_LE(peak, early + 12);
    EXPECT_LE(rt->pendingDestroyCount(), 80u);
    run("load Menu");
    for (Object* o : rt->allObjects()) EXPECT_EQ(o->name().find("(Clone)"), std::string::npos) << o->path();
    EXPECT_EQ(rt->pendingDestroyCount(), 0u);
}

} // namespace
} // namespace tether::test
