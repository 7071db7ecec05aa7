// What the enemies lean on in the runtime: removals asked for every frame,
// rays that pass through their caster, colliders under a parent meeting
// colliders that never move, shots faster than Box2D's per-step cap, and turners
// that turn by the same angles step after step.
#include "Probe.h"

#include <array>
#include <bit>
#include <cstdint>

namespace tether::test {
namespace {

using EnemySupport = RuntimeTest;

TEST_F(EnemySupport, ARemovalAskedEveryFrameKeepsTheEarliestAndNeverPilesUp) {
    Object& shot = rt->create("Shot");
    auto& p = probe(shot, "shot");
    p.frame = [&](Probe&) { rt->destroy(shot, 5); };
    frames(1); // asked at t = 1/60: due at 5 + 1/60
    EXPECT_EQ(rt->pendingDestroyCount(), 1u);

    rt->setTimeScale(0); // paused: every frame asks again at the same time
    frames(300);
    EXPECT_EQ(rt->pendingDestroyCount(), 1u);
    rt->setTimeScale(1);

    Ref<Object> ref(&shot);
    rt->destroy(shot, 0.5f); // an earlier request wins ...
    run(0.45);
    EXPECT_TRUE(ref);
    run(0.1);
    EXPECT_FALSE(ref); // ... and a later one never postponed it
    EXPECT_EQ(rt->pendingDestroyCount(), 0u);
}

TEST_F(EnemySupport, ALaterRequestDoesNotPostponeAnEarlierOne) {
    Object& shot = rt->create("Shot");
    Ref<Object> ref(&shot);
    rt->destroy(shot, 1);
    run(0.5);
    rt->destroy(shot, 5);
    run(0.55);
    EXPECT_FALSE(ref);
}

TEST_F(EnemySupport, ARayPassesThroughTheCollidersOfTheObjectItIsToldToIgnore) {
    Object& emitter = rt->create("Emitter");
    emitter.add<Collider>(ColliderDef{.shape = ShapeType::Box, .offset = {0, -1.2f}, .size = {2.4f, 1.4f}});
    Object& lens = rt->create("Lens"); // a part of the emitter, also in the way
    lens.setParent(&emitter);
    lens.add<Collider>(ColliderDef{.shape = ShapeType::Box, .offset = {0, -3}, .size = {1, 1}});
    Object& floor = rt->create("Floor");
    floor.setPosition(Vec2{0, -20});
    floor.add<Collider>(ColliderDef{.shape = ShapeType::Box, .size = {40, 2}});
    frames(1);

    EXPECT_NEAR(rt->raycast({0, 0}, {0, -1}).point.y, -0.5f, 1e-3); // stops on the emitter itself
    RayHit past = rt->raycast({0, 0}, {0, -1}, 1e6f, &emitter);
    EXPECT_TRUE(past.hit);
    EXPECT_NEAR(past.point.y, -19, 1e-3);

    RayHit miss = rt->raycast({0, 0}, {0, 1}, 1e6f, &emitter);
    EXPECT_FALSE(miss.hit);
    EXPECT_EQ(miss.point, (Vec2{0, 0}));
}

// The shield hangs under the ship with no body of its own; black holes and
// drains stand still with no body either. Both kinds must still meet.
TEST_F(EnemySupport, AColliderUnderAMovingParentMeetsTriggersThatNeverMove) {
    Object& hole = rt->create("Hole");
    hole.setPosition(Vec2{10, 0});
    hole.add<Collider>(ColliderDef{.shape = ShapeType::Circle, .radius = 2, .isTrigger = true});
    int holeEnters = 0, shipSawShield = 0;
    std::vector<std::string> met;
    probe(hole, "hole").triggerEnter = [&](Probe&, const Contact& c) {
        holeEnters++;
        met.push_back(c.other.name());
    };

    Object& ship = rt->create("Ship");
    ship.add<Body>(BodyDef{.gravityScale = 0});
    ship.add<Collider>(ColliderDef{.shape = ShapeType::Circle, .radius = 0.5f});
    Object& shield = rt->create("Shield");
    shield.setParent(&ship);
    for (bool trigger : {true, false}) {
        // Solid or trigger, the shield never touches its own ship.
        Collider& c = shield.add<Collider>(ColliderDef{.shape = ShapeType::Circle, .radius = 3, .isTrigger = trigger});
        probe(ship, "ship").triggerEnter = [&](Probe&, const Contact& ct) {
            if (&ct.other == &shield) shipSawShield++;
        };
        holeEnters = 0;
        met.clear();
        ship.setPosition(Vec2{0, 0});
        frames(2);
        ship.setPosition(Vec2{5.5f, 0}); // the shield reaches the hole, the ship does not
        frames(3);
        EXPECT_EQ(holeEnters, 1) << (trigger ? "trigger" : "solid") << " shield";
        EXPECT_EQ(met, std::vector<std::string>{"Shield"});
        frames(200); // a follower never falls asleep and out of touch
        ship.setPosition(Vec2{10, 0});
        frames(3);
        EXPECT_EQ(holeEnters, 2);
        EXPECT_EQ(shield.position().x, 10);
        shield.remove(c);
    }
    EXPECT_EQ(shipSawShield, 0);
}

// A pickup makes the shield at the root and then hangs it under the ship.
TEST_F(EnemySupport, AColliderParentedAfterItWasMadeFollowsItsNewParent) {
    Object& hole = rt->create("Hole");
    hole.setPosition(Vec2{10, 0});
    hole.add<Collider>(ColliderDef{.shape = ShapeType::Circle, .radius = 2, .isTrigger = true});
    int enters = 0;
    probe(hole, "hole").triggerEnter = [&](Probe&, const Contact&) { enters++; };
    Object& ship = rt->create("Ship");
    ship.add<Body>(BodyDef{.gravityScale = 0});
    Object& shield = rt->create("Shield");
    shield.add<Collider>(ColliderDef{.shape = ShapeType::Circle, .radius = 3, .isTrigger = true});
    frames(1);
    shield.setParent(&ship, false);
    ship.setPosition(Vec2{5.5f, 0});
    frames(3);
    EXPECT_EQ(enters, 1);
    shield.setParent(nullptr); // at the root again it stands still
    ship.setPosition(Vec2{-20, 0});
    frames(3);
    EXPECT_EQ(shield.position().x, 5.5f);
}

TEST_F(EnemySupport, AShotFasterThanOneStepsCapKeepsItsSpeed) {
    Object& shot = rt->create("Shot");
    Body& b = shot.add<Body>(BodyDef{.gravityScale = 0});
    shot.add<Collider>(ColliderDef{.shape = ShapeType::Circle, .radius = 0.5f, .isTrigger = true});
    b.setVelocity({150, 150});
    run(0.5);
    EXPECT_NEAR(b.velocity().x, 150, 1e-3);
    EXPECT_NEAR(b.velocity().y, 150, 1e-3);
    EXPECT_NEAR(shot.position().x, 150 * 0.5f, 1.0f);
}

// Turns are remembered by axis and angle: more turners than are remembered, taking
// their turns in and out of order (a -0 and a +0 angle among them), still end where
// turning by freshly worked out quaternions ends, to the last bit.
TEST_F(EnemySupport, RememberedTurnsEndWhereFreshlyWorkedOutOnesDo) {
    const struct {
        Vec3 axis;
        float degrees;
    } turns[] = {{{0, 0, 1}, 0.6f}, {{0, 0, 1}, 0.4f}, {{0, 0, 1}, 20.0f / 60}, {{0, 0, 1}, -0.6f}, {{0, 0, 2}, 0.6f},
                 {{1, 0, 0}, 0.6f}, {{0, 0, 1}, 0.0f}, {{0, 0, 1}, -0.0f},      {{0, 0, 1}, 179.9f}};
    constexpr size_t n = std::size(turns);
    std::vector<Object*> turners;
    std::vector<Quat> fresh(n);
    for (size_t i = 0; i < n; ++i) turners.push_back(&rt->create("Turner" + std::to_string(i)));
    for (int round = 0; round < 40; ++round)
        for (size_t k = 0; k < n; ++k) {
            size_t i = round % 3 == 0 ? k : (k * 5 + size_t(round)) % n; // in order, then shuffled
            turners[i]->rotate(turns[i].axis, turns[i].degrees);
            fresh[i] = (fresh[i] * Quat::axisAngle(turns[i].axis, turns[i].degrees)).normalized();
        }
    using Bits = std::array<uint32_t, 4>;
    for (size_t i = 0; i < n; ++i)
        EXPECT_EQ(std::bit_cast<Bits>(turners[i]->localRotation()), std::bit_cast<Bits>(fresh[i])) << "turner " << i;
}

// Every body's angle comes back from a step through Quat::fromZ: it must be axisAngle about z
// to the bit, the sign of its zeros included.
TEST_F(EnemySupport, ATurnAboutZIsTheAxisAngleTurnToTheBit) {
    using Bits = std::array<uint32_t, 4>;
    std::vector<float> angles = {0.0f, -0.0f, 1e-30f, -1e-30f, 180.0f, -180.0f, 1e5f, -1e6f};
    for (float d = -1000; d <= 1000; d += 0.37f) angles.push_back(d);
    for (float d : angles)
        EXPECT_EQ(std::bit_cast<Bits>(Quat::fromZ(d)), std::bit_cast<Bits>(Quat::axisAngle({0, 0, 1}, d))) << d;
}

} // namespace
} // namespace tether::test
