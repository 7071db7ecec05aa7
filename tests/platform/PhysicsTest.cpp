#include "Probe.h"

#include <cmath>

namespace tether::test {
namespace {

using Physics = RuntimeTest;

float dist(Vec3 a, Vec3 b) { return (a - b).length(); }

Object& makeBall(Runtime& rt, Vec2 at, float radius = 0.5f, BodyDef def = {}) {
    Object& b = rt.create("Ball");
    b.setTag("Ball");
    b.setPosition(at);
    b.add<Body>(def);
    b.add<Collider>(ColliderDef{.shape = ShapeType::Circle, .radius = radius});
    return b;
}

Object& makeBox(Runtime& rt, std::string name, Vec2 at, Vec2 size, bool trigger = false) {
    Object& o = rt.create(std::move(name));
    o.setPosition(at);
    o.add<Collider>(ColliderDef{.shape = ShapeType::Box, .size = size, .isTrigger = trigger});
    return o;
}

TEST_F(Physics, TriggerEntryOnceAndStayEveryStepOfOverlap) {
    Object& zone = makeBox(*rt, "Zone", {0, 0}, {2, 2}, true);
    zone.setTag("Zone");
    Object& ball = makeBall(*rt, {-3, 0}, 0.25f, {.gravityScale = 0});
    ball.get<Body>()->setVelocity({5, 0});

    int step = 0;
    std::vector<int> enters, stays, zoneEnters;
    Probe& bp = probe(ball, "ball");
    bp.step = [&](Probe&) { ++step; };
    bp.triggerEnter = [&](Probe&, const Contact& c) {
        enters.push_back(step);
        EXPECT_EQ(&c.other, &zone);
        EXPECT_EQ(c.otherTag(), "Zone");
        EXPECT_TRUE(c.otherCollider.isTrigger());
        EXPECT_FALSE(c.ownCollider.isTrigger());
    };
    bp.triggerStay = [&](Probe&, const Contact&) { stays.push_back(step); };
    probe(zone, "zone").triggerEnter = [&](Probe&, const Contact& c) {
        zoneEnters.push_back(step);
        EXPECT_EQ(&c.other, &ball);
        EXPECT_EQ(c.otherTag(), "Ball");
    };
    EXPECT_EQ(ball.get<Body>()->velocity().x, 5);

    run(1.5); // in at x = -1.25, out at x = 1.25: 0.5 s, about 25 steps
    ASSERT_EQ(enters.size(), 1u);
    EXPECT_EQ(zoneEnters, enters);
    ASSERT_FALSE(stays.empty());
    EXPECT_EQ(stays.front(), enters.front()); // the first step of overlap included
    for (size_t i = 1; i < stays.size(); ++i) EXPECT_EQ(stays[i], stays[i - 1] + 1);
    EXPECT_NEAR(double(stays.size()), 25, 1.5);
    EXPECT_GT(ball.position().x, 2);
}

TEST_F(Physics, TriggerStayEndsWhenTheOtherGoesAway) {
    Object& zone = makeBox(*rt, "Zone", {0, 0}, {4, 4}, true);
    Object& ball = makeBall(*rt, {0, 0}, 0.5f, {.gravityScale = 0});
    int stays = 0;
    probe(zone, "zone").triggerStay = [&](Probe&, const Contact&) { ++stays; };
    run(0.2);
    EXPECT_GE(stays, 9);
    ball.setActive(false);
    stays = 0;
    run(0.2);
    EXPECT_EQ(stays, 0);
    ball.setActive(true);
    run(0.2);
    EXPECT_GE(stays, 9);
    rt->destroy(ball);
    frames(1);
    stays = 0;
    run(0.2);
    EXPECT_EQ(stays, 0);
}

TEST_F(Physics, CollisionEntryNamesTheOtherObjectAndTag) {
    Object& floor = makeBox(*rt, "floor", {0, -0.5f}, {20, 1});
    floor.setTag("Floor");
    Object& ball = makeBall(*rt, {0, 3});
    std::vector<std::string> ballSaw, floorSaw;
    probe(ball, "ball").collisionEnter = [&](Probe&, const Contact& c) {
        ballSaw.push_back(c.other.name() + "/" + c.otherTag());
        EXPECT_EQ(&c.ownCollider, ball.get<Collider>());
        EXPECT_EQ(&c.otherCollider, floor.get<Collider>());
    };
    probe(floor, "floor").collisionEnter = [&](Probe&, const Contact& c) {
        floorSaw.push_back(c.other.name() + "/" + c.otherTag());
    };
    run(2);
    EXPECT_EQ(ballSaw, (std::vector<std::string>{"floor/Floor"}));
    EXPECT_EQ(floorSaw, (std::vector<std::string>{"Ball/Ball"}));
    EXPECT_NEAR(ball.position().y, 0.5f, 0.05f); // resting on it
}

TEST_F(Physics, SpringJointHoldsWhileEnabledAndFreesWhenDisabled) {
    Object& ship = rt->create("Ship");
    ship.setPosition(Vec2{0, 10});
    Body& shipBody = ship.add<Body>(BodyDef{.type = BodyType::Kinematic});
    Object& ball = makeBall(*rt, {0, 7});
    SpringJoint& spring = ship.add<SpringJoint>();
    spring.distance = 3;
    spring.frequency = 3;
    spring.dampingRatio = 0.7f;
    spring.setConnectedBody(ball.get<Body>());
    EXPECT_FALSE(spring.isActive()); // off until enabled

    spring.setEnabled(true);
    EXPECT_TRUE(spring.isActive());
    run(2);
    EXPECT_NEAR(dist(ball.position(), ship.position()), 3, 0.3);

    shipBody.setVelocity({5, 0}); // the held ball follows the moving ship
    run(2);
    shipBody.setVelocity({0, 0});
    run(2);
    EXPECT_NEAR(ship.position().x, 10, 0.2);
    EXPECT_NEAR(ball.position().x, 10, 3.1); // it swings below the ship, not left behind at 0
    EXPECT_NEAR(dist(ball.position(), ship.position()), 3, 0.3);

    spring.setEnabled(false);
    EXPECT_FALSE(spring.isActive());
    float y = ball.position().y;
    run(1);
    EXPECT_LT(ball.position().y, y - 4); // released: it falls freely

    spring.setEnabled(true); // catching again makes a new joint
    EXPECT_TRUE(spring.isActive());
}

TEST_F(Physics, SpringJointLetsGoWhenItsConnectedBodyDies) {
    Object& ship = rt->create("Ship");
    ship.setPosition(Vec2{0, 10});
    ship.add<Body>(BodyDef{.type = BodyType::Kinematic});
    Object& ball = makeBall(*rt, {0, 7});
    SpringJoint& spring = ship.add<SpringJoint>();
    spring.setConnectedBody(ball.get<Body>());
    spring.setEnabled(true);
    run(0.2);
    rt->destroy(ball);
    frames(1);
    EXPECT_FALSE(spring.isActive());
    EXPECT_EQ(spring.connectedBody(), nullptr);
    // Toggling it (as catching code does) must not tie the ship to a world point.
    spring.setEnabled(false);
    spring.setEnabled(true);
    EXPECT_FALSE(spring.isActive());
    ship.setActive(false);
    ship.setActive(true);
    EXPECT_FALSE(spring.isActive());
}

struct RayCase {
    const char* name;
    Vec2 origin, direction;
    float distance;
    bool hit;
    Vec2 point;
};

class RayCast : public RuntimeTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayCast, ClosestSolidHitOrOrigin) {
    const RayCase& c = GetParam();
    makeBox(*rt, "Wall", {10, 0}, {1, 4});
    makeBox(*rt, "Far", {20, 0}, {1, 4});
    makeBox(*rt, "Fog", {5, 0}, {2, 2}, true); // a trigger never stops a ray
    frames(1);
    RayHit h = rt->raycast(c.origin, c.direction, c.distance);
    EXPECT_EQ(h.hit, c.hit);
    EXPECT_NEAR(h.point.x, c.point.x, 1e-3);
    EXPECT_NEAR(h.point.y, c.point.y, 1e-3);
    if (c.hit) {
        ASSERT_NE(h.collider, nullptr);
        EXPECT_EQ(h.collider->object().name(), "Wall");
        EXPECT_NEAR(h.distance, (h.point - c.origin).length(), 1e-3);
    } else {
        EXPECT_EQ(h.collider, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(, RayCast,
                         ::testing::Values(RayCase{"HitsNearestWall", {0, 0}, {1, 0}, 1e6f, true, {9.5f, 0}},
                                           // A long ray looks near first, then farther, then all along.
                                           RayCase{"HitPastTheFirstReach", {-20, 0}, {1, 0}, 1e6f, true, {9.5f, 0}},
                                           RayCase{"HitPastTheSecondReach", {-200, 2}, {1, 0}, 1e6f, true, {9.5f, 2}},
                                           RayCase{"UnnormalizedDirection", {0, 1}, {3, 0}, 100, true, {9.5f, 1}},
                                           RayCase{"FromInsideTrigger", {5, 0}, {1, 0}, 100, true, {9.5f, 0}},
                                           RayCase{"MissBehind", {0, 0}, {-1, 0}, 100, false, {0, 0}},
                                           RayCase{"TooShort", {0, 0}, {1, 0}, 5, false, {0, 0}},
                                           RayCase{"OnlyTriggerOnTheWay", {5, -5}, {0, 1}, 100, false, {0, 0}},
                                           RayCase{"ZeroDirection", {0, 0}, {0, 0}, 100, false, {0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Physics, MovingAnObjectMovesItsBody) {
    Object& wall = makeBox(*rt, "Wall", {10, 0}, {1, 4});
    frames(1);
    wall.setPosition(Vec2{20, 0});
    EXPECT_NEAR(rt->raycast({0, 0}, {1, 0}).point.x, 19.5f, 1e-3);

    Object& holder = rt->create("Holder"); // a static collider under a moved parent
    Object& part = makeBox(*rt, "Part", {0, 10}, {1, 1});
    part.setParent(&holder);
    holder.setPosition(Vec2{0, 20});
    frames(2);
    EXPECT_NEAR(rt->raycast({0, 0}, {0, 1}).point.y, 29.5f, 1e-3);

    Object& ball = makeBall(*rt, {0, -50}, 0.5f, {.gravityScale = 0});
    ball.get<Body>()->setVelocity({1, 0});
    frames(3);
    ball.setPosition(Vec2{-30, -30});
    frames(1, Runtime::kPhysicsStep);
    EXPECT_NEAR(ball.position().x, -30 + 0.02f, 1e-3); // from the new place, velocity kept
    EXPECT_NEAR(ball.position().y, -30, 1e-3);
}

// The step looks up an object's Body again only after its components change: a Body added
// moves its object from the next step on, and a child whose Body goes is a collider again,
// carried where its moving parent takes it.
TEST_F(Physics, ABodyAddedOrRemovedCountsFromTheNextStep) {
    Object& late = makeBox(*rt, "Late", {0, -20}, {1, 1});
    frames(3);
    late.add<Body>(BodyDef{.gravityScale = 0}).setVelocity({5, 0});
    run(0.5);
    EXPECT_NEAR(late.position().x, 2.5f, 0.05f);

    Object& carrier = makeBall(*rt, {0, 0}, 0.5f, {.gravityScale = 0});
    Object& rider = makeBall(*rt, {0, 3}, 0.5f, {.gravityScale = 0});
    rider.setParent(&carrier);
    frames(2);
    rider.remove(*rider.get<Body>());
    carrier.get<Body>()->setVelocity({4, 0});
    run(1);
    EXPECT_GT(rider.position().x, 3.5f);
    RayHit h = rt->raycast({-10, 3}, {1, 0}, 30); // placed where it stood before the last step
    ASSERT_TRUE(h.hit);
    EXPECT_NEAR(h.point.x, rider.position().x - 0.5f - 4 * Runtime::kPhysicsStep, 1e-3);
}

// A body deep in a hierarchy whose ancestors are scaled (and turned) must stay
// where its object is, whichever side moves: the step, the object, an ancestor.
struct NestedCase {
    const char* name;
    Vec3 grandparentScale, parentScale;
    float grandparentDegrees;
};

class NestedBody : public RuntimeTest, public ::testing::WithParamInterface<NestedCase> {
protected:
    // Where a ray from the left meets the ball: its body's centre, one radius on.
    Vec2 bodyCentre(Vec3 near) {
        RayHit h = rt->raycast({near.x - 10, near.y}, {1, 0}, 20);
        EXPECT_TRUE(h.hit);
        return {h.point.x + 0.5f, h.point.y};
    }
    void expectBodyAtObject(Object& o) {
        Vec2 b = bodyCentre(o.position());
        EXPECT_NEAR(b.x, o.position().x, 2e-3);
        EXPECT_NEAR(b.y, o.position().y, 2e-3);
    }
};

TEST_P(NestedBody, BodyAndObjectStayTogether) {
    const NestedCase& c = GetParam();
    Object& grandparent = rt->create("Grandparent");
    grandparent.setPosition(Vec2{5, 5});
    grandparent.setLocalRotation(Quat::fromZ(c.grandparentDegrees));
    grandparent.setLocalScale(c.grandparentScale);
    Object& parent = rt->create("Parent");
    parent.setParent(&grandparent);
    parent.setLocalPosition({1, 1, 0});
    parent.setLocalScale(c.parentScale);
    Object& ball = makeBall(*rt, {0, 0}, 0.5f, {.gravityScale = 0});
    ball.setParent(&parent);
    ball.setPosition(Vec2{12, 3});
    Body& body = *ball.get<Body>();

    run(0.5); // at rest it stays put
    EXPECT_NEAR(ball.position().x, 12, 1e-3);
    EXPECT_NEAR(ball.position().y, 3, 1e-3);
    expectBodyAtObject(ball);

    body.setVelocity({2, 0}); // the step moves the object in world units
    run(0.5);
    EXPECT_NEAR(ball.position().x, 13, 1e-2);
    EXPECT_NEAR(ball.position().y, 3, 1e-3);
    expectBodyAtObject(ball);
    body.setVelocity({0, 0});

    ball.setPosition(Vec2{20, -4}); // moving the object moves its body
    expectBodyAtObject(ball);
    frames(3);
    EXPECT_NEAR(ball.position().x, 20, 1e-3);
    EXPECT_NEAR(ball.position().y, -4, 1e-3);

    grandparent.setPosition(Vec2{8, 5}); // so does moving an ancestor
    Vec3 carried = ball.position();
    EXPECT_NEAR(carried.x, 23, 1e-3);
    expectBodyAtObject(ball);
    frames(3);
    EXPECT_NEAR(dist(ball.position(), carried), 0, 1e-3);

    grandparent.setLocalScale(c.grandparentScale * 1.5f); // and rescaling one
    Vec3 rescaled = ball.position();
    EXPECT_GT(dist(rescaled, carried), 1);
    expectBodyAtObject(ball);
    frames(3);
    EXPECT_NEAR(dist(ball.position(), rescaled), 0, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(, NestedBody,
                         ::testing::Values(NestedCase{"ScaledParent", {1, 1, 1}, {2, 2, 1}, 0},
                                           NestedCase{"ScaledGrandparent", {2, 3, 1}, {1, 1, 1}, 0},
                                           NestedCase{"BothScaled", {2, 2, 1}, {0.5f, 3, 1}, 0},
                                           NestedCase{"TurnedAndScaled", {2, 0.5f, 1}, {1.5f, 1, 1}, 90}),
                         [](const auto& info) { return std::string(info.param.name); });

class MassFalls : public RuntimeTest, public ::testing::WithParamInterface<float> {};

TEST_P(MassFalls, EveryMassFallsAlike) {
    Object& ball = makeBall(*rt, {0, 0}, 0.5f, {.mass = GetParam()});
    Object& bare = rt->create("bare"); // a body with no collider at all
    bare.add<Body>(BodyDef{.mass = GetParam()});
    Object& late = makeBall(*rt, {0, 0});
    late.get<Body>()->setMass(GetParam());
    run(1);
    for (Object* o : {&ball, &bare, &late}) EXPECT_NEAR(o->position().y, -4.9f, 0.3f) << o->name();
}

INSTANTIATE_TEST_SUITE_P(, MassFalls, ::testing::Values(0.0f, -1.0f, 1e-3f, 1.0f, 50.0f));

// A body's mass is worked out once before the next step, however many colliders came and went;
// a push or a velocity read in between must still meet the body as it now is.
TEST_F(Physics, APushRightAfterAChangeMeetsTheNewMass) {
    auto circle = [](float r, Vec2 at = {}) {
        return ColliderDef{.shape = ShapeType::Circle, .offset = at, .radius = r};
    };
    struct Case {
        const char* name;
        bool stepFirst; // with two colliders, one step before the change
        float mass;     // as set, after the change
        std::function<void(Object&)> change;
    };
    const Case cases[] = {
        {"colliders added", false, 2,
         [&](Object& o) {
             o.get<Body>()->setMass(2);
             for (int i = 0; i < 3; ++i) o.add<Collider>(circle(0.5f, {float(i), 0}));
         }},
        {"mass set", true, 8, [](Object& o) { o.get<Body>()->setMass(8); }},
        {"collider removed", true, 1, [](Object& o) { o.remove(*o.getAll<Collider>().back()); }},
        {"collider disabled", true, 1, [](Object& o) { o.getAll<Collider>().back()->setEnabled(false); }},
    };
    float y = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object& o = rt->create(c.name);
        o.setPosition(Vec2{0, y += 20}); // apart from the cases before
        o.add<Body>(BodyDef{.gravityScale = 0});
        if (c.stepFirst) {
            o.add<Collider>(circle(0.5f));
            o.add<Collider>(circle(3, {4, 0})); // weighs far more than the first
            run(1);
        }
        c.change(o);
        Body& body = *o.get<Body>();
        body.addImpulse({8, 0});
        EXPECT_NEAR(body.velocity().x, 8 / c.mass, 1e-4f);
        run(1);
        EXPECT_NEAR(body.velocity().x, 8 / c.mass, 1e-4f);
    }
}

// A scene load empties Box2D's list of proxies not yet paired; colliders that live on were
// made just before and must still meet each other in the next scene's first step.
TEST_F(Physics, SurvivorsMadeJustBeforeASceneLoadStillMeet) {
    Registry::instance().addScene("Next", [](Runtime& r) { r.create("inNext"); });
    Object& zone = makeBox(*rt, "Zone", {0, 0}, {2, 2}, true);
    zone.keepAcrossSceneLoads();
    Object& ball = makeBall(*rt, {0, 0}, 0.25f, {.gravityScale = 0}); // at rest inside the zone
    ball.keepAcrossSceneLoads();
    int enters = 0;
    probe(ball, "ball").triggerEnter = [&](Probe&, const Contact&) { ++enters; };
    rt->loadScene("Next");
    rt->applyPendingSceneLoad();
    run(1);
    EXPECT_EQ(enters, 1);
}

struct ChainCase {
    const char* name;
    std::vector<Vec2> points;
    bool loop;
    Vec2 start;
    float restY;
};

class ChainStops : public RuntimeTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(ChainStops, FallingBallFromEitherSide) {
    const ChainCase& c = GetParam();
    Object& cave = rt->create("Cave");
    cave.add<Collider>(ColliderDef{.shape = ShapeType::Chain, .points = c.points, .loop = c.loop});
    Object& ball = makeBall(*rt, c.start);
    run(3);
    EXPECT_NEAR(ball.position().y, c.restY, 0.1f);
}

const std::vector<Vec2> kSquareCcw{{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
const std::vector<Vec2> kSquareCw{{-5, 5}, {5, 5}, {5, -5}, {-5, -5}};

INSTANTIATE_TEST_SUITE_P(
    , ChainStops,
    ::testing::Values(
        ChainCase{"LineLeftToRight", {{-5, 0}, {5, 0}}, false, {0, 2}, 0.5f},
        ChainCase{"LineRightToLeft", {{5, 0}, {-5, 0}}, false, {0, 2}, 0.5f},
        ChainCase{"LoopCcwInside", kSquareCcw, true, {0, 0}, -4.5f},
        ChainCase{"LoopCwInside", kSquareCw, true, {0, 0}, -4.5f},
        ChainCase{"LoopCcwOutside", kSquareCcw, true, {0, 8}, 5.5f},
        ChainCase{"LoopCwOutside", kSquareCw, true, {0, 8}, 5.5f},
        // Points closer than Box2D accepts are merged rather than aborting.
        ChainCase{"NearDuplicatePoints", {{-5, 0}, {-5.001f, 0}, {0, 0}, {0.001f, 0}, {5, 0}}, false, {0, 2}, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Physics, ShapesBox2DWouldRejectStillCollide) {
    std::vector<Vec2> many; // more points than a Box2D polygon takes
    for (int i = 0; i < 12; ++i)
        many.push_back({2 * std::cos(float(i) * 0.5236f), 0.5f * std::sin(float(i) * 0.5236f)});
    Object& a = rt->create("Many");
    a.add<Collider>(ColliderDef{.shape = ShapeType::Polygon, .points = many});
    Object& b = rt->create("Flat");
    b.setPosition(Vec2{10, 0});
    b.add<Collider>(ColliderDef{.shape = ShapeType::Polygon, .points = {{-2, 0}, {0, 0}, {2, 0}}});
    Object& c = rt->create("Dot");
    c.add<Collider>(ColliderDef{.shape = ShapeType::Chain, .points = {{30, 0}}});
    Object& d = rt->create("Twice");
    d.add<Collider>(ColliderDef{.shape = ShapeType::Chain, .points = {{40, 0}, {40, 0}, {40.001f, 0}}, .loop = true});
    Object& onA = makeBall(*rt, {0, 3});
    Object& onB = makeBall(*rt, {10, 3});
    run(2);
    EXPECT_NEAR(onA.position().y, 1.0f, 0.1f);
    EXPECT_NEAR(onB.position().y, 0.5f, 0.1f); // a flat polygon became a thin box
}

} // namespace
} // namespace tether::test
