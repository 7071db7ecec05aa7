// Every turret and spawner: when it fires, what it fires, how fast, and when
// each clone is gone.
#include "EnemyFixture.h"

#include "enemies/EnemyRespawn_Tornado.h"
#include "enemies/EnemyRespawn_Wind.h"
#include "enemies/Tiro_VA.h"
#include "enemies/ViloesControle.h"
#include "enemies/WindEnemy.h"

#include <cmath>
#include <functional>

namespace tether::test {
namespace {

using namespace tether::build;

struct TimerCase {
    const char* name;
    std::function<Object&(Runtime&)> make;
    const char* clone;
    int perFire;
    double first, period, lifetime; // lifetime: seconds from the fire to the clone's removal
};

class Timers : public EnemyFixture, public ::testing::WithParamInterface<TimerCase> {};

// The first fire 2 s after the start, then one every period; each clone lives
// exactly its lifetime (the earliest of its turret's request and its own).
TEST_P(Timers, FireOnScheduleAndEveryCloneGoesOnTime) {
    const TimerCase& c = GetParam();
    shared::WindPhase_Controller::mapa = &rt->create("OtherCave(Clone)");
    Object& e = c.make(*rt);
    e.setPosition(Vec2{0, 0});
    ship({500, 500});    // far away: nothing is hit
    rt->frame(1.0 / 60); // the enemy starts
    double started = rt->time();
    watch(c.first + 2 * c.period + 0.1);

    std::vector<double> times = timesOf(c.clone);
    ASSERT_EQ(int(times.size()), 3 * c.perFire) << c.name;
    for (int fire = 0; fire < 3; ++fire)
        for (int k = 0; k < c.perFire; ++k)
            EXPECT_NEAR(times[size_t(fire * c.perFire + k)] - started, c.first + fire * c.period, 1.0 / 60 + 1e-6)
                << c.name << " fire " << fire;
    rt->destroy(e); // no more fire; what is out there still goes on its schedule
    watch(c.lifetime + 0.1);
    EXPECT_EQ(live(c.clone), 0) << "every clone is gone";
    EXPECT_EQ(rt->pendingDestroyCount(), 0u);
}

TEST_P(Timers, ACloneLivesItsLifetimeAndNoLonger) {
    const TimerCase& c = GetParam();
    shared::WindPhase_Controller::mapa = &rt->create("OtherCave(Clone)");
    c.make(*rt).setPosition(Vec2{0, 0});
    ship({500, 500});
    watch(c.first + 0.05);
    ASSERT_FALSE(timesOf(c.clone).empty());
    Ref<Object> clone;
    for (auto& s : spawns)
        if (s.name == c.clone && !clone) clone = rt->resolve(s.id);
    watch(c.lifetime - 0.1);
    EXPECT_TRUE(clone) << c.name << " gone too early";
    watch(0.15);
    EXPECT_FALSE(clone) << c.name << " not gone after " << c.lifetime << " s";
}

INSTANTIATE_TEST_SUITE_P(
    Enemies, Timers,
    ::testing::Values(TimerCase{"Vilao_Atirador", [](Runtime& rt) -> Object& { return dropTurret(rt, "T"); },
                                "Tiro_VA(Clone)", 1, 2, 3, 2},
                      TimerCase{"WindEnemy", [](Runtime& rt) -> Object& { return windTurret(rt, "T"); },
                                "Tiro_Wind(Clone)", 1, 2, 2, 5},
                      TimerCase{"RaioLaserAtirador_Enemy",
                                [](Runtime& rt) -> Object& { return twinLaserTurret(rt, "T", true, false); },
                                "Tiro_VilaoRaioLaser(Clone)", 2, 2, 5, 5},
                      TimerCase{"ViloesControle", [](Runtime& rt) -> Object& { return meteorLauncher(rt, "T"); },
                                "Meteoro(Clone)", 1, 2, 6, 5},
                      TimerCase{"BlackHole_Vilao", [](Runtime& rt) -> Object& { return blackHole(rt, "T"); },
                                "Tiro_BlackHole(Clone)", 1, 2, 2, 5},
                      TimerCase{"NaveBlackHole_Atirador", [](Runtime& rt) -> Object& { return blackHoleShip(rt, "T"); },
                                "Tiro_BlackHole(Clone)", 1, 2, 2, 5},
                      TimerCase{"EnemyRespawn_Tornado", [](Runtime& rt) -> Object& { return tornadoSpawner(rt, "T"); },
                                "Tornado(Clone)", 1, 2, 3, 5},
                      TimerCase{"EnemyRespawn_Wind", [](Runtime& rt) -> Object& { return gustSpawner(rt, "T"); },
                                "Wind(Clone)", 1, 2, 2, 5}),
    [](const auto& info) { return std::string(info.param.name); });

using Shots = EnemyFixture;

TEST_F(Shots, EachTurretGivesItsShotsTheirVelocity) {
    Object& drop = dropTurret(*rt, "Drop");
    Object& wind = windTurret(*rt, "Wind", 30);
    Object& up = twinLaserTurret(*rt, "Up", true, false);
    Object& left = twinLaserTurret(*rt, "Left", false, true);
    Object& still = twinLaserTurret(*rt, "Still", false, false);
    Object& launcher = meteorLauncher(*rt, "Launcher", 90);
    float x = 0;
    for (Object* o : {&drop, &wind, &up, &left, &still, &launcher}) o->setPosition(Vec2{x += 100, 0});
    ship({-500, -500});
    watch(2.05);
    auto velocityOf = [&](Object& from, const char* clone) {
        std::vector<Vec2> out;
        for (auto& s : spawns) {
            Vec2 d = s.at - from.position().xy();
            if (s.name == clone && d.length() < 5) out.push_back(s.velocity);
        }
        return out;
    };
    EXPECT_EQ(velocityOf(drop, "Tiro_VA(Clone)"), (std::vector<Vec2>{{-50, -50}}));
    std::vector<Vec2> w = velocityOf(wind, "Tiro_Wind(Clone)");
    ASSERT_EQ(w.size(), 1u);
    EXPECT_NEAR(w[0].x, -50 * std::cos(30 * kDegToRad), 1e-3);
    EXPECT_NEAR(w[0].y, -50 * std::sin(30 * kDegToRad), 1e-3);
    EXPECT_EQ(velocityOf(up, "Tiro_VilaoRaioLaser(Clone)"), (std::vector<Vec2>{{-50, -50}, {-50, -50}}));
    EXPECT_EQ(velocityOf(left, "Tiro_VilaoRaioLaser(Clone)"), (std::vector<Vec2>{{-50, 0}, {-50, 0}}));
    // Without a flag both clones still come, with the velocity of their template.
    EXPECT_EQ(velocityOf(still, "Tiro_VilaoRaioLaser(Clone)"), (std::vector<Vec2>{{0, -20}, {0, -20}}));
    std::vector<Vec2> m = velocityOf(launcher, "Meteoro(Clone)");
    ASSERT_EQ(m.size(), 1u);
    EXPECT_NEAR(m[0].x, 0, 1e-3);
    EXPECT_NEAR(m[0].y, 50, 1e-3);
    EXPECT_EQ(launcher.get<ViloesControle>()->meteoroObj.get(), rt->resolve(spawns.back().id));
}

// The scene's own angle decides, so that -10 and 350 are the same turn.
TEST_F(Shots, AWindTurretAt350DegreesAboutXFiresAt150And150) {
    struct Case {
        float angleX;
        bool special;
    };
    for (Case c :
         {Case{350, true}, Case{-10, true}, Case{710, true}, Case{0, false}, Case{349.5f, false}, Case{10, false}}) {
        Object& t = windTurret(*rt, "T", 0, c.angleX);
        t.setPosition(Vec2{0, 0});
        t.get<WindEnemy>()->Fire();
        Object* clone = nullptr;
        for (Object* o : rt->allObjects())
            if (o->name() == "Tiro_Wind(Clone)" && !o->isDestroying()) clone = o;
        ASSERT_NE(clone, nullptr);
        Vec2 v = clone->get<Body>()->velocity();
        if (c.special) {
            EXPECT_EQ(v, (Vec2{150, 150})) << c.angleX;
        } else {
            EXPECT_NEAR(v.x, -50, 1e-3) << c.angleX; // turning about x leaves the right direction alone
            EXPECT_NEAR(v.length(), 50, 1e-3) << c.angleX;
        }
        rt->destroy(*clone);
        rt->destroy(t);
        rt->frame(1.0 / 60);
    }
}

// A drop shot runs along the ship's row toward it once it reaches that row.
TEST_F(Shots, ADropShotTurnsTowardTheShipInItsRow) {
    struct Case {
        float shipX, shipY;
        Vec2 velocity;
    } cases[] = {
        {-20, 10.7f, {-15, 0}}, // same whole row, to the left
        {20, 10.2f, {15, 0}},   // to the right
        {0, 10.9f, {15, 0}},    // straight above: 180 degrees, to +x
        {-20, 11.0f, {0, 0}},   // the next row: left alone
        {-20, 9.9f, {0, 0}},
    };
    for (auto& c : cases) {
        Object& s = rt->create("Ship"); // steering reads only where the ship is
        s.setTag("Player");
        s.setPosition(Vec2{c.shipX, c.shipY});
        Object* shot = rt->instantiate("Tiro_VA", Vec3{0, 10.5f, 0});
        rt->frame(1.0 / 60); // start: finds the ship; frame: steers
        Vec2 v = shot->get<Body>()->velocity();
        EXPECT_NEAR(v.x, c.velocity.x, 1e-3) << c.shipX << "," << c.shipY;
        EXPECT_NEAR(v.y, c.velocity.y, 1e-3) << c.shipX << "," << c.shipY;
        rt->destroy(*shot);
        rt->destroy(s);
        rt->frame(1.0 / 60);
    }
}

TEST_F(Shots, ADropShotWithoutAShipDoesNotSteerAndStillGoes) {
    Object* shot = rt->instantiate("Tiro_VA", Vec3{0, 0, 0});
    shot->get<Body>()->setVelocity({-10, 0});
    Ref<Object> ref(shot);
    watch(1);
    EXPECT_EQ(shot->get<Tiro_VA>()->player.get(), nullptr);
    EXPECT_NEAR(shot->get<Body>()->velocity().x, -10, 1e-3);
    EXPECT_EQ(rt->pendingDestroyCount(), 1u); // asked every frame, kept once
    watch(4.1);
    EXPECT_FALSE(ref);
}

// Black holes turn 30 degrees a second and fire every 2 s: shots 60 degrees
// apart; black-hole ships turn 20 a second: 40 apart.
TEST_F(Shots, BlackHoleFireSweepsAround) {
    Object& hole = blackHole(*rt, "Hole");
    Object& craft = blackHoleShip(*rt, "Craft");
    craft.setPosition(Vec2{300, 0});
    ship({-500, -500});
    watch(6.1);
    std::vector<float> holeAngles, craftAngles;
    for (auto& s : spawns) {
        float a = std::atan2(s.velocity.y, s.velocity.x) * kRadToDeg;
        EXPECT_NEAR(s.velocity.length(), 50, 1e-2);
        ((s.at - hole.position().xy()).length() < 1 ? holeAngles : craftAngles).push_back(a);
    }
    ASSERT_EQ(holeAngles.size(), 3u);
    ASSERT_EQ(craftAngles.size(), 3u);
    auto apart = [](float a, float b) { return std::fmod(b - a + 720.0f, 360.0f); };
    EXPECT_NEAR(apart(holeAngles[0], holeAngles[1]), 60, 0.6);
    EXPECT_NEAR(apart(holeAngles[1], holeAngles[2]), 60, 0.6);
    EXPECT_NEAR(apart(craftAngles[0], craftAngles[1]), 40, 0.6);
    EXPECT_NEAR(apart(craftAngles[1], craftAngles[2]), 40, 0.6);
}

} // namespace
} // namespace tether::test
