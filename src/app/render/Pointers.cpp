// Arrows at the screen's edge for what the player is looking for but cannot
// see: the goal, and the ball while it is off the tether. The view shows a
// small part of a cave, and without them a new player wanders. They come from
// the scene's objects tagged "Goal_Area" and "Bola", so levels need nothing.
#include "app/render/Overlays.h"

#include "autopilot/WayToGoal.h"
#include "platform/Components.h"
#include "platform/Physics.h"
#include "platform/Runtime.h"

namespace tether::app::detail {

namespace {

// Points with a small margin inside the screen count as seen.
bool onScreen(const Frame& f, Vec2 p, float margin) {
    const Viewport& vp = f.vp;
    return p.x >= vp.x + margin && p.y >= vp.y + margin && p.x <= vp.x + kScreenWidth * vp.scale - margin &&
           p.y <= vp.y + kScreenHeight * vp.scale - margin;
}

// An arrow on the edge of the screen, inset a little, on the line from the
// screen's centre to `target` (output pixels), pointing at it.
void edgeArrow(const Frame& f, Batch& batch, Vec2 target, Color color) {
    const Viewport& vp = f.vp;
    Vec2 centre{vp.x + kScreenWidth / 2 * vp.scale, vp.y + kScreenHeight / 2 * vp.scale};
    Vec2 d = normalized(target - centre);
    if (d == Vec2{}) return;
    // Inside the edge, and below the score and clock along the top.
    const float side = 46 * vp.scale, top = 110 * vp.scale, bottom = 46 * vp.scale;
    float x0 = vp.x + side, x1 = vp.x + kScreenWidth * vp.scale - side;
    float y0 = vp.y + top, y1 = vp.y + kScreenHeight * vp.scale - bottom;
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (x1 - centre.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (x0 - centre.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (y1 - centre.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (y0 - centre.y) / d.y);
    t = std::max(t, 0.0f);
    Vec2 at = centre + d * t;
    // A slow pulse draws the eye without nagging.
    float pulse = 1 + 0.12f * std::sin(float(f.time) * 5);
    float len = 36 * vp.scale * pulse, half = 20 * vp.scale * pulse;
    Vec2 n{-d.y, d.x};
    Vec2 tip = at + d * (len * 0.6f), back = at - d * (len * 0.4f);
    batch.disc(at, len * 1.1f, withAlpha(color, 0.28f * color.a), withAlpha(color, 0), 16);
    SDL_Color dark = sdl(withAlpha(Color::black(), 0.55f * color.a)), c = sdl(color);
    // A dark outline first, so the arrow reads over bright rock too.
    float o = 3 * vp.scale;
    int i = batch.vertex(tip + d * o, dark);
    batch.vertex(back + n * (half + o) - d * o, dark);
    batch.vertex(back - n * (half + o) - d * o, dark);
    batch.indices({i, i + 1, i + 2});
    int j = batch.vertex(tip, c);
    batch.vertex(back + n * half, c);
    batch.vertex(back - n * half, c);
    batch.indices({j, j + 1, j + 2});
}

bool onTether(const Runtime& rt, const Object& ball) {
    const Body* body = ball.get<Body>();
    if (!body) return false;
    const Object* ship = rt.findWithTag("Player");
    const SpringJoint* j = ship ? ship->get<SpringJoint>() : nullptr;
    return j && j->isActive() && j->connectedBody() == body;
}

// The goal arrow points along the way through the cave (its next bend as seen from the ship),
// not through the rock between; one way finder per runtime, kept while its scene lasts.
autopilot::Vec2 towardsGoal(Runtime& rt, autopilot::Vec2 goal) {
    static std::unique_ptr<autopilot::WayToGoal> way;
    if (!way || &way->runtime() != &rt) way = std::make_unique<autopilot::WayToGoal>(rt);
    const Object* ship = rt.findWithTag("Player");
    if (!ship) return goal;
    const Vec3 from = ship->position();
    return way->nextBend({from.x, from.y}, goal);
}

} // namespace

void drawPointers(Runtime& rt, const Frame& f, Batch& batch) {
    if (!sceneCamera(rt)) return;
    if (Object* goal = rt.findWithTag("Goal_Area"); goal && !goal->isDestroying()) {
        Vec2 p = f.world.apply(shownPose(f, *goal).position);
        if (!onScreen(f, p, 0)) {
            const Vec3 at = goal->position();
            const autopilot::Vec2 bend = towardsGoal(rt, {at.x, at.y});
            edgeArrow(f, batch, f.world.apply(Vec2{bend.x, bend.y}), {0.55f, 1.0f, 0.6f, 0.95f});
        }
    }
    if (Object* ball = rt.findWithTag("Bola"); ball && !ball->isDestroying() && !onTether(rt, *ball)) {
        Vec2 p = f.world.apply(shownPose(f, *ball).position);
        if (!onScreen(f, p, 0)) {
            Color c = Color::white();
            if (const SpriteRenderer* s = ball->get<SpriteRenderer>()) c = s->color;
            c.a = 0.95f;
            edgeArrow(f, batch, p, c);
        }
    }
}

} // namespace tether::app::detail
