/*
 * Draws a debug view over the world: collider outlines, active spring joints, the runtime's debug
 * lines and one line of frame cost. Local points pass through the object's shown pose and the
 * frame's world transform into pixels, then into the batch. The text comes last, and its flush
 * sends geometry before glyphs.
 */
#include "app/render/Overlays.h"

#include "platform/Components.h"
#include "platform/Physics.h"
#include "platform/Runtime.h"

#include <cstdio>

namespace tether::app::detail {

void drawDebugOverlay(Runtime& rt, const Frame& f, Batch& batch, TextCache& texts, double frameMs) {
    float w = std::max(1.0f, 1.5f * f.vp.scale);
    std::vector<Vec2> pts;
    for (Object* o : rt.allObjects()) {
        if (!o->activeInHierarchy() || o->isDestroying()) continue;
        Pose p = shownPose(f, *o);
        // Applied right to left: turn, move, then to pixels. The pose is the interpolated one, so
        // outlines follow the picture, not the last physics step.
        Affine m = f.world * Affine::translate(p.position) * Affine::rotate(p.degrees);
        for (Collider* c : o->getAll<Collider>()) {
            if (!c->enabled()) continue;
            const ColliderDef& d = c->def();
            Color col = d.isTrigger      ? Color{1, 0.8f, 0.2f, 0.9f}
                        : o->get<Body>() ? Color{0.3f, 1, 0.45f, 0.9f}
                                         : Color{0.4f, 0.7f, 1, 0.9f};
            pts.clear();
            bool closed = true;
            switch (d.shape) {
            case ShapeType::Circle:
                for (int i = 0; i < 32; ++i) {
                    float a = 2 * kPi * float(i) / 32;
                    pts.push_back(m.apply(d.offset + Vec2{std::cos(a), std::sin(a)} * d.radius));
                }
                // The path runs from the last rim point, at 348.75 degrees, to the centre and out
                // to angle 0, so it needs no closing.
                pts.push_back(m.apply(d.offset)); // a spoke shows the turn
                pts.push_back(m.apply(d.offset + Vec2{d.radius, 0}));
                closed = false;
                break;
            case ShapeType::Box: {
                Vec2 h = d.size * 0.5f;
                for (Vec2 q : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}})
                    pts.push_back(m.apply(d.offset + q));
                break;
            }
            case ShapeType::Polygon:
                for (Vec2 q : d.points) pts.push_back(m.apply(d.offset + q));
                break;
            case ShapeType::Chain:
                for (Vec2 q : d.points) pts.push_back(m.apply(q));
                closed = d.loop;
                break;
            }
            if (pts.size() < 2) continue;
            if (d.isTrigger && pts.size() >= 3 && d.shape != ShapeType::Chain) {
                // Indices count from the batch's start, so the base is read before the corners go
                // in. The fan suits convex outlines: a box gives (0,1,2) and (0,2,3) from the
                // base.
                int base = batch.vertexCount();
                for (Vec2 q : pts) batch.vertex(q, sdl(withAlpha(col, 0.18f)));
                for (int i = 1; i + 1 < int(pts.size()); ++i) batch.indices({base, base + i, base + i + 1});
            }
            batch.polyline(pts, closed, w, col);
        }
        if (const SpringJoint* j = o->get<SpringJoint>(); j && j->isActive()) {
            Vec2 a = m.apply(j->anchor);
            Vec2 b;
            if (const Body* other = j->connectedBody()) {
                Pose q = shownPose(f, other->object());
                b = f.world.apply(q.position + Affine::rotate(q.degrees).applyVector(j->connectedAnchor));
            } else {
                // With no connected body the anchor is taken as a world point, so no pose is
                // applied.
                b = f.world.apply(j->connectedAnchor);
            }
            batch.line(a, b, w * 1.5f, {1, 0.3f, 1, 0.95f});
            batch.disc(a, w * 2.5f, {1, 0.3f, 1, 1}, {1, 0.3f, 1, 1}, 8);
            batch.disc(b, w * 2.5f, {1, 0.3f, 1, 1}, {1, 0.3f, 1, 1}, 8);
        }
    }
    for (const DebugLine& l : rt.debugDraw().lines())
        batch.line(f.world.apply(l.from), f.world.apply(l.to), w, l.color);

    // What the frame costs, under the timer.
    char buf[160];
    // A long scene name is cut to the buffer. The count includes objects skipped above; 20 ms
    // reads as 50 fps, a zero time as 0.
    std::snprintf(buf, sizeof buf, "%s  %.1f ms  %.0f fps  %zu objects", rt.sceneName().c_str(), frameMs,
                  frameMs > 0 ? 1000.0 / frameMs : 0.0, rt.allObjects().size());
    Text t;
    t.text = buf;
    t.fontSize = 16;
    t.color = {0.7f, 1, 0.7f, 1};
    Rect box{f.vp.w / 2 - 215, f.vp.h - 100, 430, 24};
    // Logical y runs up and pixel y down, so the top-left corner is at y + h.
    Vec2 tl = f.vp.toPixel({box.x - 6, box.y + box.h});
    batch.fillRoundedRect(tl.x, tl.y, (box.w + 12) * f.vp.scale, box.h * f.vp.scale, 4 * f.vp.scale, {0, 0, 0, 0.55f});
    texts.draw(t, box, {1, 1}, f);
    texts.flush();
}

} // namespace tether::app::detail
