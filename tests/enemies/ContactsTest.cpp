// What every enemy does to what touches it: the hook (once per entry or every
// physics step), the tag test, the damage, whether the attacker goes, and the
// shield routing of the black-hole family.
#include "EnemyFixture.h"

#include "enemies/BlackHole_Vilao.h"
#include "enemies/Laser.h"
#include "enemies/Line_BombWater.h"
#include "enemies/RaioLaserAtirador_Enemy.h"
#include "enemies/Tiro_BlackHole.h"
#include "enemies/WindEnemy.h"

#include <functional>

namespace tether::test {
namespace {

using namespace tether::build;

// Counts the physics steps in which `victim` overlaps the object it sits on.
class StayCounter : public Behaviour {
public:
    Ref<Object> victim;
    int steps = 0;
    void onTriggerStay(const Contact& c) override {
        if (&c.other == victim.get()) steps++;
    }
    TETHER_BEHAVIOUR_INLINE(StayCounter)
    static void describe(Describe<StayCounter>&) {}
};

enum class Hook { Enter, Stay };

struct ContactCase {
    const char* name;
    std::function<Object&(Runtime&)> make;
    Hook hook;
    bool playerOnly; // the tag test "Player"
    int damage;
    bool removedOnHit;
};

Object& clone(Runtime& rt, const char* t) {
    Object* o = rt.instantiate(t, Vec3{0, 0, 0});
    o->get<Body>()->setVelocity({0, 0});
    return *o;
}

class Contacts : public EnemyFixture, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(Contacts, HurtsWhatTheRuleSaysAndNothingElse) {
    const ContactCase& c = GetParam();
    shared::DarkPhase_Controller::isActivatedHealthShield = false;
    struct Victim {
        const char* what;
        const char* tag;
        bool hasHealth;
    };
    for (Victim v : {Victim{"ship", "Player", true}, Victim{"other with health", "Untagged", true},
                     Victim{"ship without health", "Player", false}}) {
        Object& hazard = c.make(*rt);
        Ref<Object> hazardRef(&hazard);
        Object& victim = ship({40, 0}, v.tag);
        if (!v.hasHealth) victim.remove(*victim.get<Health>());
        StayCounter& counter = hazard.add<StayCounter>();
        counter.victim = &victim;
        rt->frame(1.0 / 60);
        victim.setPosition(Vec2{0, 0});
        for (int i = 0; i < 15; ++i) rt->frame(1.0 / 60); // 0.25 s: a dozen steps of overlap

        bool hurts = v.hasHealth && (!c.playerOnly || std::string(v.tag) == "Player");
        if (v.hasHealth) {
            int lost = 100 - health(victim);
            int expected = !hurts ? 0 : c.hook == Hook::Enter ? c.damage : c.damage * counter.steps;
            EXPECT_EQ(lost, expected) << c.name << " on " << v.what;
            if (hurts && c.hook == Hook::Stay) {
                EXPECT_GE(counter.steps, 10) << c.name;
            }
        }
        // Only a hit removes the attacker (the meteor also goes on a ship without health).
        bool gone =
            c.removedOnHit && (hurts || (std::string(c.name) == "MeteoroControle" && std::string(v.tag) == "Player"));
        EXPECT_EQ(!hazardRef, gone) << c.name << " on " << v.what;
        if (Object* h = hazardRef.get()) rt->destroy(*h);
        rt->destroy(victim);
        rt->frame(1.0 / 60);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Enemies, Contacts,
    ::testing::Values(ContactCase{"Vilao_Atirador", [](Runtime& rt) -> Object& { return dropTurret(rt, "E"); },
                                  Hook::Enter, true, 5, false},
                      ContactCase{"WindEnemy", [](Runtime& rt) -> Object& { return windTurret(rt, "E"); }, Hook::Enter,
                                  true, 1, false},
                      ContactCase{"RaioLaserAtirador_Enemy",
                                  [](Runtime& rt) -> Object& { return twinLaserTurret(rt, "E", true, false); },
                                  Hook::Stay, false, 1, false},
                      ContactCase{"Vilao_Vulcao", [](Runtime& rt) -> Object& { return volcanoVent(rt, "E"); },
                                  Hook::Stay, false, 1, false},
                      ContactCase{"RaioGama_Vilao", [](Runtime& rt) -> Object& { return gammaRay(rt, "E"); },
                                  Hook::Stay, false, 5, false},
                      ContactCase{"SlimeWater_Vilao", [](Runtime& rt) -> Object& { return slimePool(rt, "E"); },
                                  Hook::Stay, true, 1, false},
                      ContactCase{"Vilao_Laser", [](Runtime& rt) -> Object& { return turningLaser(rt, "E"); },
                                  Hook::Stay, true, 1, false},
                      ContactCase{"Tiro_VA", [](Runtime& rt) -> Object& { return clone(rt, "Tiro_VA"); }, Hook::Enter,
                                  true, 10, true},
                      ContactCase{"Tiro_Wind", [](Runtime& rt) -> Object& { return clone(rt, "Tiro_Wind"); },
                                  Hook::Enter, false, 5, false},
                      ContactCase{"Tiro_VilaoRaioLaser",
                                  [](Runtime& rt) -> Object& { return clone(rt, "Tiro_VilaoRaioLaser"); }, Hook::Enter,
                                  true, 5, false},
                      ContactCase{"MeteoroControle", [](Runtime& rt) -> Object& { return clone(rt, "Meteoro"); },
                                  Hook::Enter, true, 20, true},
                      ContactCase{"Tornado", [](Runtime& rt) -> Object& { return clone(rt, "Tornado"); }, Hook::Enter,
                                  true, 15, false},
                      ContactCase{"Wind gust", [](Runtime& rt) -> Object& { return clone(rt, "Wind"); }, Hook::Enter,
                                  false, 5, false},
                      ContactCase{"BlackHole_Vilao", [](Runtime& rt) -> Object& { return blackHole(rt, "E"); },
                                  Hook::Enter, false, 10, false},
                      ContactCase{"NaveBlackHole_Atirador",
                                  [](Runtime& rt) -> Object& { return blackHoleShip(rt, "E"); }, Hook::Enter, false, 5,
                                  false},
                      ContactCase{"Tiro_BlackHole", [](Runtime& rt) -> Object& { return clone(rt, "Tiro_BlackHole"); },
                                  Hook::Enter, false, 10, false}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

using Touch = EnemyFixture;

// A shot that stays hurts again on every new entry; the drop shot only once.
TEST_F(Touch, AShotThatStaysHurtsOnEveryNewEntry) {
    Object& shot = clone(*rt, "Tiro_VilaoRaioLaser");
    Object& s = ship({0, 0});
    for (int pass = 0; pass < 3; ++pass) {
        for (int i = 0; i < 5; ++i) rt->frame(1.0 / 60);
        s.setPosition(Vec2{30, 0});
        for (int i = 0; i < 5; ++i) rt->frame(1.0 / 60);
        s.setPosition(Vec2{0, 0});
    }
    for (int i = 0; i < 5; ++i) rt->frame(1.0 / 60);
    EXPECT_EQ(health(s), 100 - 4 * 5);
    EXPECT_FALSE(shot.isDestroying());
}

TEST_F(Touch, ATornadoFlingsTheShipAlongItsOwnRight) {
    Object& t = clone(*rt, "Tornado");
    Object& s = ship({20, 0});
    s.setRotation(Quat::fromZ(90)); // its right is +y
    rt->frame(1.0 / 60);
    s.setPosition(Vec2{0, 0});
    for (int i = 0; i < 3; ++i) rt->frame(1.0 / 60);
    Vec2 v = s.get<Body>()->velocity();
    EXPECT_NEAR(v.x, 0, 1e-2);
    EXPECT_NEAR(v.y, 100, 1); // an impulse of 100 on a body of mass 1
    EXPECT_EQ(health(s), 85);
    EXPECT_FALSE(t.isDestroying());
}

// The shield hangs under the ship without a body; the black holes stand still
// without one either. The shield takes the hit while it is up.
TEST_F(Touch, BlackHoleHitsGoToTheShieldWhileItIsUp) {
    struct Case {
        const char* what;
        std::function<Object&(Runtime&)> make;
        int ship, shield;
    } cases[] = {
        {"BlackHole_Vilao", [](Runtime& rt) -> Object& { return blackHole(rt, "E"); }, 10, 5},
        {"NaveBlackHole_Atirador", [](Runtime& rt) -> Object& { return blackHoleShip(rt, "E"); }, 5, 5},
        {"Tiro_BlackHole", [](Runtime& rt) -> Object& { return clone(rt, "Tiro_BlackHole"); }, 10, 5},
    };
    for (auto& c : cases) {
        Object& s = ship({40, 0});
        Object& sh = shieldOn(s);
        Object& e = c.make(*rt);
        rt->frame(1.0 / 60);
        s.setPosition(Vec2{0, 0});
        for (int i = 0; i < 5; ++i) rt->frame(1.0 / 60);
        EXPECT_EQ(health(s), 100) << c.what;
        EXPECT_EQ(sh.get<HealthShield>()->currentHealth, 50 - c.shield) << c.what;
        nlohmann::json fields;
        e.getAll<Behaviour>().front()->inspect(fields);
        std::string chosen = fields["objectCollided"];
        EXPECT_EQ(chosen, "HealthShield") << c.what;

        // The shield breaks: the next entry goes to the ship.
        sh.get<HealthShield>()->CollisionDamage(100);
        s.setPosition(Vec2{40, 0});
        for (int i = 0; i < 5; ++i) rt->frame(1.0 / 60);
        EXPECT_FALSE(shared::DarkPhase_Controller::isActivatedHealthShield);
        s.setPosition(Vec2{0, 0});
        for (int i = 0; i < 5; ++i) rt->frame(1.0 / 60);
        EXPECT_EQ(health(s), 100 - c.ship) << c.what;
        rt->destroy(e);
        rt->destroy(s);
        rt->frame(1.0 / 60);
    }
}

// The shield the pickup hands out, as the Dark levels get it.
TEST_F(Touch, TheShieldFromItsTemplateIsWhatABlackHoleTouches) {
    Object& s = ship({40, 0});
    Object* shield = rt->instantiate("HealthShield");
    ASSERT_NE(shield, nullptr);
    shield->setParent(&s, false);
    EXPECT_NE(shield->tag(), "Player");
    shared::DarkPhase_Controller::isActivatedHealthShield = true;
    blackHole(*rt, "Hole");
    rt->frame(1.0 / 60);
    s.setPosition(Vec2{0, 0});
    for (int i = 0; i < 5; ++i) rt->frame(1.0 / 60);
    EXPECT_EQ(shield->get<HealthShield>()->currentHealth, 45);
    EXPECT_EQ(health(s), 100);
}

TEST_F(Touch, WithTheShieldUpAShipWithoutOneTakesNothing) {
    shared::DarkPhase_Controller::isActivatedHealthShield = true;
    Object& s = ship({40, 0});
    Object& hole = blackHole(*rt, "Hole");
    rt->frame(1.0 / 60);
    s.setPosition(Vec2{0, 0});
    for (int i = 0; i < 5; ++i) rt->frame(1.0 / 60);
    EXPECT_EQ(health(s), 100);
    EXPECT_EQ(hole.get<BlackHole_Vilao>()->objectCollided, "HealthShield");
}

// Parts a behaviour reads may be gone: it does nothing rather than fail.
TEST_F(Touch, AMissingPartIsLeftAlone) {
    Object& wind = windTurret(*rt, "Wind");
    rt->destroy(*wind.get<WindEnemy>()->bulletSpawn.get());
    Object& twin = twinLaserTurret(*rt, "Twin", false, true);
    rt->destroy(*twin.get<RaioLaserAtirador_Enemy>()->bulletSpawn_1.get());
    Object& beam = laserBeam(*rt, "Beam", {0, 20}, {0, 0});
    rt->destroy(*beam.get<Laser>()->laserHit.get());
    Object& bomb = waterBomb(*rt, "Bomb");
    rt->destroy(*bomb.get<Line_BombWater>()->pivot.get());
    shared::WindPhase_Controller::mapa = {}; // no Wind cave: the tornado spawner rests
    Object& tornadoes = tornadoSpawner(*rt, "Tornadoes");
    tornadoes.setPosition(Vec2{5, 5});
    Object& drop = dropTurret(*rt, "Drop"); // its shots find no ship to steer at
    watch(2.1);
    EXPECT_TRUE(timesOf("Tiro_Wind(Clone)").empty());
    EXPECT_EQ(timesOf("Tiro_VilaoRaioLaser(Clone)").size(), 1u);
    EXPECT_TRUE(timesOf("Tornado(Clone)").empty());
    EXPECT_EQ(tornadoes.position(), (Vec3{5, 5, 0}));
    EXPECT_EQ(timesOf("Tiro_VA(Clone)").size(), 1u);
    rt->destroy(drop);
    watch(0.1);
}

} // namespace
} // namespace tether::test
