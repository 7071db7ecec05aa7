// Colliders: turning a collider's shape into Box2D fixtures Box2D accepts.
#include "platform/Physics.h"

#include "platform/PhysicsWorld.h"
#include "platform/Runtime.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace tether {

namespace {

// Points closer than Box2D's linear slop make it abort; drop them.
std::vector<b2Vec2> welded(const std::vector<Vec2>& pts, bool loop) {
    // With Box2D's default slop of 0.005 this is 0.01 squared: points up to 0.01 apart count as
    // one.
    const float minSq = b2_linearSlop * b2_linearSlop * 4;
    std::vector<b2Vec2> out;
    for (Vec2 p : pts) {
        b2Vec2 v = toB2(p);
        // Measured from the last point kept, not the last one read: of points at x = 0, 0.006 and
        // 0.012, the middle one goes and the third stays.
        if (!out.empty() && b2DistanceSquared(out.back(), v) <= minSq) continue;
        out.push_back(v);
    }
    // The closing edge runs from last to first, so an outline that repeats its first point at the
    // end loses the repeat.
    if (loop)
        while (out.size() > 1 && b2DistanceSquared(out.front(), out.back()) <= minSq) out.pop_back();
    return out;
}

// Convex hull (monotone chain); empty when the points are degenerate.
std::vector<b2Vec2> hull(std::vector<b2Vec2> p) {
    std::sort(p.begin(), p.end(), [](b2Vec2 a, b2Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (p.size() < 3) return {};
    auto crossz = [](b2Vec2 o, b2Vec2 a, b2Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    std::vector<b2Vec2> h(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && crossz(h[k - 2], h[k - 1], p[i]) <= 0) k--;
        h[k++] = p[i];
    }
    // The way back builds the upper side; `t` keeps it from popping the finished lower one.
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && crossz(h[k - 2], h[k - 1], p[i - 1]) <= 0) k--;
        h[k++] = p[i - 1];
    }
    // The walk ends on the point it began with, so the last entry is a duplicate.
    h.resize(k - 1);
    if (h.size() < 3) return {};
    float area = 0;
    // The fan of cross products sums to twice the area, so hulls under 0.00005 square units are
    // refused.
    for (size_t i = 0; i < h.size(); ++i) area += crossz(h[0], h[i], h[(i + 1) % h.size()]);
    if (area < 1e-4f) return {};
    return h;
}

} // namespace

void PhysicsWorld::addFixtures(Collider& c) {
    // Attaching and enabling both lead here; a collider that already has fixtures must not get a
    // second set.
    if (!c.fixtures_.empty() || !c.enabled_ || c.isRemoved()) return;
    Object& o = c.object();
    b2Body* b = ensureBody(o);
    const Collider::Def& d = c.def_;
    b2FixtureDef fd;
    fd.isSensor = d.isTrigger;
    fd.friction = d.friction;
    fd.restitution = d.restitution;
    // Made weightless, so that Box2D does not sum the body's fixtures once for each one added;
    // the mass is worked out once, before the next step (refreshMass).
    fd.density = 0;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    auto make = [&](const b2Shape& s) {
        fd.shape = &s;
        b2Fixture* f = b->CreateFixture(&fd);
        // SetDensity leaves the body's mass alone, so the real density waits for the refreshMass
        // below.
        f->SetDensity(1);
        c.fixtures_.push_back(f);
    };
    switch (d.shape) {
    case ShapeType::Circle: {
        b2CircleShape s;
        s.m_radius = std::max(d.radius, 0.01f);
        s.m_p = toB2(d.offset);
        make(s);
        break;
    }
    case ShapeType::Polygon: {
        std::vector<b2Vec2> h = hull(welded(d.points, true));
        // A concave outline collides as its hull.
        if (h.size() >= 3 && h.size() <= b2_maxPolygonVertices) {
            for (auto& v : h) v += toB2(d.offset);
            b2PolygonShape s;
            s.Set(h.data(), static_cast<int32>(h.size()));
            make(s);
            break;
        }
        [[fallthrough]]; // degenerate or too many points: use the bounding box
    }
    case ShapeType::Box: {
        Vec2 size = d.size;
        Vec2 center = d.offset;
        // Points (0,0), (2,0), (4,0) have no hull: the size becomes (4,0) and the centre (2,0),
        // giving a box 4 wide and 0.02 high. A polygon without points uses `size`.
        if (d.shape == ShapeType::Polygon && !d.points.empty()) {
            Vec2 lo = d.points[0], hi = d.points[0];
            for (Vec2 p : d.points) {
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
            }
            size = hi - lo;
            center = d.offset + (lo + hi) * 0.5f;
        }
        b2PolygonShape s;
        s.SetAsBox(std::max(size.x, 0.02f) / 2, std::max(size.y, 0.02f) / 2, toB2(center), 0);
        make(s);
        break;
    }
    case ShapeType::Chain: {
        std::vector<b2Vec2> v = welded(d.points, d.loop);
        for (auto& p : v) p += toB2(d.offset);
        if (d.twoSided) {
            size_t n = v.size();
            // Four points give four edges when looped and three when open; a loop welded down to
            // two points gives one.
            size_t segs = d.loop && n >= 3 ? n : (n >= 2 ? n - 1 : 0);
            for (size_t i = 0; i < segs; ++i) {
                b2EdgeShape s;
                s.SetTwoSided(v[i], v[(i + 1) % n]);
                make(s);
            }
        } else if (d.loop && v.size() >= 3) {
            b2ChainShape s;
            s.CreateLoop(v.data(), static_cast<int32>(v.size()));
            make(s);
        } else if (!d.loop && v.size() >= 2) {
            b2ChainShape s;
            // The ghost points continue the end segments straight on: for (0,0), (1,0) they are
            // (-1,0) and (2,0).
            b2Vec2 prev = v.front() + (v.front() - v[1]);
            b2Vec2 next = v.back() + (v.back() - v[v.size() - 2]);
            s.CreateChain(v.data(), static_cast<int32>(v.size()), prev, next);
            make(s);
        }
        break;
    }
    }
    refreshMass(o);
}

void PhysicsWorld::removeFixtures(Collider& c) {
    // Overlaps hold raw collider pointers, so they go before the fixtures do.
    dropOverlapsOf(c);
    Object& o = c.object();
    // Without a body the fixtures are already destroyed, and their pointers are just forgotten.
    if (o.body_)
        for (b2Fixture* f : c.fixtures_) o.body_->DestroyFixture(f);
    c.fixtures_.clear();
    refreshMass(o);
}

void Collider::onAttach() { runtime().physics().addFixtures(*this); }
void Collider::onDetach() { runtime().physics().removeFixtures(*this); }

void Collider::setEnabled(bool e) {
    if (e == enabled_) return;
    enabled_ = e;
    if (e) runtime().physics().addFixtures(*this);
    else runtime().physics().removeFixtures(*this);
}

void Collider::inspect(Json& out) const {
    // Indexed by the value of ShapeType: the order must follow the enum.
    static const char* names[] = {"circle", "box", "polygon", "chain"};
    out["shape"] = names[int(def_.shape)];
    out["isTrigger"] = def_.isTrigger;
    out["enabled"] = enabled_;
    if (def_.shape == ShapeType::Circle) out["radius"] = def_.radius;
    if (def_.shape == ShapeType::Box) out["size"] = {def_.size.x, def_.size.y};
    // Counts the points as given, before welding or hulling.
    if (def_.shape == ShapeType::Polygon || def_.shape == ShapeType::Chain) out["pointCount"] = def_.points.size();
}

} // namespace tether
