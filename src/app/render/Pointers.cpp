// Arrows at the screen's edge for what the player is looking for but cannot
// see: the goal, and the ball while it is off the tether. The view shows a
// small part of a cave, and without them a new player wanders. They come from
// the scene's objects tagged "Goal_Area" and "Bola", so levels need nothing.
#include "app/render/Overlays.h"

#include "autopilot/WayToGoal.h"
#include "platform/Components.h"
#include "platform/Physics.h"
#include "platform/Runtime.h"
#include "platform/Ui.h"

#include <algorithm>
#include <cmath>

namespace tether::app::detail {

namespace {

// Points with a small margin inside the screen count as seen.
bool onScreen(const Frame& f, Vec2 p, float margin) {
    const Viewport& vp = f.vp;
    return p.x >= vp.x + margin && p.y >= vp.y + margin && p.x <= vp.x + vp.pixelW() - margin &&
           p.y <= vp.y + vp.pixelH() - margin;
}

// A rectangle of the logical screen in output pixels (y down).
Rect toPixels(const Viewport& vp, const Rect& r) {
    Vec2 tl = vp.toPixel({r.x, r.y + r.h});
    return {tl.x, tl.y, r.w * vp.scale, r.h * vp.scale};
}

} // namespace

Vec2 pointerDirection(Vec2 from, Vec2 target) { return normalized(target - from); }

std::array<Vec2, 3> arrowCorners(Vec2 at, Vec2 dir, float length, float halfWidth) {
    Vec2 n{-dir.y, dir.x};
    Vec2 tip = at + dir * (length * 0.6f), back = at - dir * (length * 0.4f);
    return {tip, back + n * halfWidth, back - n * halfWidth};
}

Vec2 placeEdgeArrow(const Rect& edge, Vec2 centre, Vec2 dir, const std::vector<Rect>& zones, float reach) {
    float x0 = edge.x, x1 = edge.x + edge.w, y0 = edge.y, y1 = edge.y + edge.h;
    float t = 1e9f;
    if (dir.x > 1e-6f) t = std::min(t, (x1 - centre.x) / dir.x);
    if (dir.x < -1e-6f) t = std::min(t, (x0 - centre.x) / dir.x);
    if (dir.y > 1e-6f) t = std::min(t, (y1 - centre.y) / dir.y);
    if (dir.y < -1e-6f) t = std::min(t, (y0 - centre.y) / dir.y);
    t = std::max(t, 0.0f);
    Vec2 ideal = centre + dir * t;
    // The edge as one path around the rectangle, clockwise from the top-left corner.
    const float w = std::max(edge.w, 0.0f), h = std::max(edge.h, 0.0f), around = 2 * (w + h);
    if (around <= 0) return ideal;
    auto pointAt = [&](float s) {
        s = std::fmod(std::fmod(s, around) + around, around);
        if (s < w) return Vec2{x0 + s, y0};
        if ((s -= w) < h) return Vec2{x1, y0 + s};
        if ((s -= h) < w) return Vec2{x1 - s, y1};
        return Vec2{x0, y1 - (s - w)};
    };
    auto along = [&](Vec2 p) {
        float dTop = std::fabs(p.y - y0), dRight = std::fabs(p.x - x1), dBottom = std::fabs(p.y - y1),
              dLeft = std::fabs(p.x - x0);
        float best = std::min({dTop, dRight, dBottom, dLeft});
        if (best == dTop) return std::clamp(p.x - x0, 0.0f, w);
        if (best == dRight) return w + std::clamp(p.y - y0, 0.0f, h);
        if (best == dBottom) return w + h + std::clamp(x1 - p.x, 0.0f, w);
        return 2 * w + h + std::clamp(y1 - p.y, 0.0f, h);
    };
    auto clear = [&](Vec2 p) {
        Rect box{p.x - reach, p.y - reach, 2 * reach, 2 * reach};
        for (const Rect& z : zones)
            if (box.overlaps(z)) return false;
        return true;
    };
    if (clear(ideal)) return ideal;
    // Slide along the edge, the shorter way first, until the arrow is past the controls.
    const float s0 = along(ideal), step = std::max(1.0f, reach / 8);
    for (float d = step; d <= around / 2; d += step) {
        for (float s : {s0 + d, s0 - d}) {
            Vec2 p = pointAt(s);
            if (clear(p)) return p;
        }
    }
    return ideal;
}

std::vector<Rect> controlZones(Runtime& rt, const Viewport& vp) {
    std::vector<Rect> zones;
    for (const Component* listed : rt.listed(Runtime::Listed::Widgets)) {
        const Object* o = &listed->object();
        if (!o->activeInHierarchy() || o->isDestroying() || !o->get<Button>()) continue;
        const Widget* w = static_cast<const Widget*>(listed);
        Rect r = toPixels(vp, w->screenRect());
        const float pad = kTouchGap / 2 * vp.scale;
        zones.push_back({r.x - pad, r.y - pad, r.w + 2 * pad, r.h + 2 * pad});
    }
    return zones;
}

// The edge the arrows run along, in pixels: inside the safe area, and below
// the score and clock along the top.
Rect arrowEdge(const Runtime& rt, const Viewport& vp) {
    Rect safe = rt.screen().safeRect();
    const float side = 46, top = 110, bottom = 46;
    return toPixels(vp, {safe.x + side, safe.y + bottom, safe.w - 2 * side, safe.h - top - bottom});
}

float arrowReach(const Viewport& vp) { return (kArrowLength * 0.6f * (1 + kArrowPulse) + kArrowOutline) * vp.scale; }

namespace {

// An arrow on the edge of the screen, inset a little, on the line from the
// screen's centre to `target` (output pixels), pointing at it; slid along the
// edge where it would lie over a control.
void edgeArrow(Runtime& rt, const Frame& f, Batch& batch, Vec2 target, Color color, const std::vector<Rect>& zones) {
    const Viewport& vp = f.vp;
    Vec2 centre{vp.x + vp.pixelW() / 2, vp.y + vp.pixelH() / 2};
    Vec2 d = pointerDirection(centre, target);
    if (d == Vec2{}) return;
    Vec2 at = placeEdgeArrow(arrowEdge(rt, vp), centre, d, zones, arrowReach(vp));
    // A slow pulse draws the eye without nagging.
    float pulse = 1 + kArrowPulse * std::sin(float(f.time) * 5);
    float len = kArrowLength * vp.scale * pulse, half = kArrowHalfWidth * vp.scale * pulse;
    batch.disc(at, len * 0.6f, withAlpha(color, 0.28f * color.a), withAlpha(color, 0), 16);
    SDL_Color dark = sdl(withAlpha(Color::black(), 0.55f * color.a)), c = sdl(color);
    // A dark outline first, so the arrow reads over bright rock too.
    float o = kArrowOutline * vp.scale;
    auto outer = arrowCorners(at, d, len + 2 * o, half + o);
    int i = batch.vertex(outer[0], dark);
    batch.vertex(outer[1], dark);
    batch.vertex(outer[2], dark);
    batch.indices({i, i + 1, i + 2});
    auto inner = arrowCorners(at, d, len, half);
    int j = batch.vertex(inner[0], c);
    batch.vertex(inner[1], c);
    batch.vertex(inner[2], c);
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
    const std::vector<Rect> zones = controlZones(rt, f.vp);
    if (Object* goal = rt.findWithTag("Goal_Area"); goal && !goal->isDestroying()) {
        Vec2 p = f.world.apply(shownPose(f, *goal).position);
        if (!onScreen(f, p, 0)) {
            const Vec3 at = goal->position();
            const autopilot::Vec2 bend = towardsGoal(rt, {at.x, at.y});
            edgeArrow(rt, f, batch, f.world.apply(Vec2{bend.x, bend.y}), {0.55f, 1.0f, 0.6f, 0.95f}, zones);
        }
    }
    if (Object* ball = rt.findWithTag("Bola"); ball && !ball->isDestroying() && !onTether(rt, *ball)) {
        Vec2 p = f.world.apply(shownPose(f, *ball).position);
        if (!onScreen(f, p, 0)) {
            Color c = Color::white();
            if (const SpriteRenderer* s = ball->get<SpriteRenderer>()) c = s->color;
            c.a = 0.95f;
            edgeArrow(rt, f, batch, p, c, zones);
        }
    }
}

} // namespace tether::app::detail
