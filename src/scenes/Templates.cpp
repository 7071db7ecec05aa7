// The object templates: the six ships, the ball and the goal.
#include "scenes/Templates.h"
#include "level/GoalController.h"
#include "platform/Physics.h"
#include "player/Bola.h"
#include "player/Health.h"
#include "player/PlayerCube2D.h"
#include "scenes/Build.h"

namespace tether::build {

namespace {

struct ShipLook {
    Color color;
    Vec2 size;
    int engines; // exhaust particle systems
};

// Ordered by ship number: ship n is at index n - 1.
const ShipLook kShips[6] = {
    {{0.55f, 0.8f, 1.0f, 1}, {3.6f, 5.0f}, 1},  {{1.0f, 0.55f, 0.35f, 1}, {3.8f, 5.0f}, 1},
    {{0.6f, 1.0f, 0.55f, 1}, {3.4f, 5.4f}, 1},  {{1.0f, 0.85f, 0.35f, 1}, {4.4f, 5.0f}, 2},
    {{0.85f, 0.55f, 1.0f, 1}, {4.2f, 5.4f}, 2}, {{1.0f, 0.4f, 0.55f, 1}, {4.6f, 5.6f}, 2},
};

// Builds ship n. The number must be 1 to 6, since it indexes kShips unchecked. Collider, spring
// anchor and exhausts are all placed from the look's size, so a new size in the table moves them
// along.
Object* shipTemplate(Runtime& rt, int n) {
    const ShipLook& look = kShips[n - 1];
    Object& s = sprite(rt, "Nave_" + std::to_string(n), "ship" + std::to_string(n), look.size);
    s.setTag("Player");
    s.get<SpriteRenderer>()->order = 5;
    s.add<Body>(
        BodyDef{.mass = 1, .gravityScale = 0.35f, .linearDamping = 0.6f, .angularDamping = 3, .fixedRotation = true});
    float hw = look.size.x / 2, hh = look.size.y / 2;
    // An arrowhead: nose, right wing, tail notch, left wing. Ship 1 is 3.6 by 5, so its points are
    // (0, 2.5), (1.8, -2), (0, -1.375) and (-1.8, -2). The notch lies above the wing tips, which
    // makes the outline concave.
    s.add<Collider>(ColliderDef{.shape = ShapeType::Polygon,
                                .points = {{0, hh}, {hw, -hh * 0.8f}, {0, -hh * 0.55f}, {-hw, -hh * 0.8f}},
                                .friction = 0.2f});
    SpringJoint& spring = s.add<SpringJoint>();
    spring.anchor = {0, -hh * 0.5f};
    spring.distance = 6.5f;
    spring.frequency = 2.5f;
    spring.dampingRatio = 0.45f;
    spring.maxDistance = 12;
    hitFlash(rt, s, "ship" + std::to_string(n), look.size, 6);
    s.add<Health>();
    PlayerCube2D& pc = s.add<PlayerCube2D>();
    for (int e = 0; e < look.engines; ++e) {
        Object& ex = rt.create(look.engines == 1 ? "Exhaust" : "Exhaust" + std::to_string(e + 1));
        ex.setParent(&s, false);
        // One engine sits on the centre line, two sit at 45% of the half width to either side: for
        // ship 4, 4.4 wide, at -0.99 and 0.99.
        float x = look.engines == 1 ? 0 : (e == 0 ? -hw * 0.45f : hw * 0.45f);
        ex.setLocalPosition({x, -hh * 0.7f, 0});
        ParticleSystem& p = ex.add<ParticleSystem>();
        p.startColor = {1, 0.75f, 0.3f, 1};
        p.endColor = {1, 0.2f, 0.05f, 0};
        p.rate = 80;
        p.lifetime = 0.45f;
        p.speed = 9;
        p.size = 1.3f;
        p.direction = {0, -1, 0};
        p.spreadDegrees = 14;
        p.playOnLoad = false;
        // The exhaust does not play on load; the player behaviour gets a pointer to each system
        // instead. The systems live on child objects of the ship, so these pointers are good only
        // as long as those children exist.
        pc.particulasNave.push_back(&p);
    }
    return &s;
}

} // namespace

Object& ball(Runtime& rt) {
    Object& b = sprite(rt, "Bola", "ball", {3, 3});
    b.setTag("Bola");
    b.get<SpriteRenderer>()->order = 4;
    b.add<Body>(BodyDef{.mass = 0.1f, .gravityScale = 0.5f, .linearDamping = 0.35f, .angularDamping = 0.5f});
    // The radius is half the sprite's 3 units, so the ball touches where it is drawn; change both
    // together.
    b.add<Collider>(ColliderDef{.shape = ShapeType::Circle, .radius = 1.5f, .friction = 0.3f, .restitution = 0.35f});
    b.add<Bola>();
    return b;
}

Object& goal(Runtime& rt, std::string name) {
    Object& g = sprite(rt, std::move(name), "goal", {12, 12});
    g.setTag("Goal_Area");
    g.get<SpriteRenderer>()->order = 1;
    // The trigger is smaller than the 12-unit sprite, so it begins one unit inside the drawn edge
    // on each side.
    g.add<Collider>(ColliderDef{.shape = ShapeType::Box, .size = {10, 10}, .isTrigger = true});
    g.add<GoalController>();
    return g;
}

// The constant exists only so that its initialiser runs and declares the six ship templates during
// static initialisation. Each lambda copies its own n, as the loop variable is gone by the time a
// template is built.
[[maybe_unused]] static const bool templatesDeclared = [] {
    for (int n = 1; n <= 6; ++n)
        declareTemplate("Nave_" + std::to_string(n), [n](Runtime& rt) { return shipTemplate(rt, n); });
    return true;
}();
TETHER_TEMPLATE("Bola", [](Runtime& rt) { return &ball(rt); });
TETHER_TEMPLATE("Goal", [](Runtime& rt) { return &goal(rt, "Goal"); });

} // namespace tether::build
