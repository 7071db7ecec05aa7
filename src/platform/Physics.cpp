/*
 * Keeps Box2D bodies, fixtures and joints matched to game objects and their components. Components
 * push their changes into PhysicsWorld, which makes an object's b2Body on first need and leaves
 * raw back pointers in Box2D's user data, so objectGone() or the detach hooks must run before the
 * owner dies. step() saves the previous poses, runs Box2D, then writes the poses of moving bodies
 * that have a Body back into local transforms. Contact callbacks record into events_ and overlaps_
 * and run no game code themselves. Angles are degrees on the game side and radians inside Box2D.
 */
#include "platform/Physics.h"

#include "platform/PhysicsWorld.h"
#include "platform/Runtime.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace tether {

namespace {

b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
Vec2 fromB2(b2Vec2 v) { return {v.x, v.y}; }

b2BodyType toB2(BodyType t) {
    switch (t) {
    case BodyType::Dynamic: return b2_dynamicBody;
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Static: return b2_staticBody;
    }
    return b2_staticBody;
}

// Points closer than Box2D's linear slop make it abort; drop them.
std::vector<b2Vec2> welded(const std::vector<Vec2>& pts, bool loop) {
    // The factor 4 applies to a squared distance, so points up to twice the slop apart are merged.
    // Each point is compared with the last one kept, so a run of tiny steps still yields a point
    // once it has moved far enough.
    const float minSq = b2_linearSlop * b2_linearSlop * 4;
    std::vector<b2Vec2> out;
    for (Vec2 p : pts) {
        b2Vec2 v = toB2(p);
        if (!out.empty() && b2DistanceSquared(out.back(), v) <= minSq) continue;
        out.push_back(v);
    }
    // In a closed loop the last point also neighbours the first; a list that repeats its start at
    // the end would make a zero-length closing edge.
    if (loop)
        while (out.size() > 1 && b2DistanceSquared(out.front(), out.back()) <= minSq) out.pop_back();
    return out;
}

// Convex hull (monotone chain); empty when the points are degenerate.
std::vector<b2Vec2> hull(std::vector<b2Vec2> p) {
    std::sort(p.begin(), p.end(), [](b2Vec2 a, b2Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (p.size() < 3) return {};
    auto crossz = [](b2Vec2 o, b2Vec2 a, b2Vec2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    // The lower chain is built left to right, then the upper one right to left. A point that makes
    // no left turn is popped, so collinear points vanish and the result runs counter-clockwise.
    // The unit square's corners end with k at 5, because the start is pushed again as the last
    // point, and the resize to k - 1 leaves 4.
    std::vector<b2Vec2> h(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && crossz(h[k - 2], h[k - 1], p[i]) <= 0) k--;
        h[k++] = p[i];
    }
    // t is fixed just past the finished lower chain, so the pops below cannot eat into it.
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && crossz(h[k - 2], h[k - 1], p[i - 1]) <= 0) k--;
        h[k++] = p[i - 1];
    }
    h.resize(k - 1);
    if (h.size() < 3) return {};
    // The cross products add up to twice the area, so the limit refuses hulls under 0.00005 square
    // units.
    float area = 0;
    for (size_t i = 0; i < h.size(); ++i) area += crossz(h[0], h[i], h[(i + 1) % h.size()]);
    if (area < 1e-4f) return {};
    return h;
}

} // namespace

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld() : world_(b2Vec2(0, -9.81f)) {
    world_.SetContactListener(this);
    world_.SetDestructionListener(this);
    // A default definition gives a static, unrotated body at the origin. Springs with no connected
    // body are held by it, which is why their connectedAnchor reads as a world point.
    b2BodyDef def;
    ground_ = world_.CreateBody(&def);
}

PhysicsWorld::~PhysicsWorld() {
    world_.SetContactListener(nullptr);
    world_.SetDestructionListener(nullptr);
}

// Returns the existing body if there is one, so a Body, colliders and springs may ask in whatever
// order they attach. The pose and enabled state are taken from the object at this moment; later
// changes need teleport() or setActive().
b2Body* PhysicsWorld::ensureBody(Object& o) {
    if (o.body_) return o.body_;
    b2BodyDef def;
    Body* body = o.get<Body>();
    if (body) def.type = toB2(body->type());
    else def.type = o.parent() ? b2_kinematicBody : b2_staticBody;  // follows a moving parent
    Vec3 p = o.position();
    def.position = b2Vec2(p.x, p.y);
    def.angle = o.rotation().zDegrees() * kDegToRad;
    def.enabled = o.activeInHierarchy();
    def.userData.pointer = reinterpret_cast<uintptr_t>(&o);
    if (body) {
        def.gravityScale = body->gravityScale();
        def.linearDamping = body->linearDamping();
        def.angularDamping = body->angularDamping();
        def.fixedRotation = body->def_.fixedRotation;
        def.bullet = body->def_.bullet;
    }
    o.body_ = world_.CreateBody(&def);
    return o.body_;
}

// A collider may have made the body before the Body was attached, so each setting is pushed again
// here. Changing the type or fixed rotation makes Box2D recompute mass from the fixtures, so
// refreshMass() has to come last.
void PhysicsWorld::bodyChanged(Object& o) {
    b2Body* b = ensureBody(o);
    Body* body = o.get<Body>();
    if (!body) return;
    b->SetType(toB2(body->type()));
    b->SetGravityScale(body->gravityScale());
    b->SetLinearDamping(body->linearDamping());
    b->SetAngularDamping(body->angularDamping());
    b->SetFixedRotation(body->def_.fixedRotation);
    b->SetBullet(body->def_.bullet);
    refreshMass(o);
}

void PhysicsWorld::refreshMass(Object& o) {
    b2Body* b = o.body_;
    Body* body = o.get<Body>();
    if (!b || !body || b->GetType() != b2_dynamicBody) return;
    // Starts again from the fixtures' own mass, so an earlier override is not scaled twice.
    // Inertia then grows in proportion: shapes weighing 2 with inertia 1, on a Body of mass 6, get
    // inertia 3. The centre of mass stays where the shapes put it.
    b->ResetMassData();
    b2MassData md;
    b->GetMassData(&md);
    float m = body->mass() > 0 ? body->mass() : 0.01f;  // the smallest mass the game carries
    if (md.mass > 0) {
        md.I *= m / md.mass;
    } else {
        // With no mass from fixtures there is nothing to scale, so the inertia is that of a disc
        // of radius 1, m * 1 * 1 / 2.
        md.center = b2Vec2(0, 0);
        md.I = m * 0.5f;
    }
    md.mass = m;
    b->SetMassData(&md);
}

void PhysicsWorld::addFixtures(Collider& c) {
    // Fixtures that already exist end the call, so a collider never gets its shapes twice.
    if (!c.fixtures_.empty() || !c.enabled_ || c.isRemoved()) return;
    Object& o = c.object();
    b2Body* b = ensureBody(o);
    const Collider::Def& d = c.def_;
    b2FixtureDef fd;
    fd.isSensor = d.isTrigger;
    fd.friction = d.friction;
    fd.restitution = d.restitution;
    // A density of 1 lets Box2D find the centre and inertia from the shapes' areas; refreshMass()
    // then sets the real total.
    fd.density = 1;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    // CreateFixture clones the shape, so the local shapes below may go out of scope. The stored
    // pointers are what removeFixtures() destroys later.
    auto make = [&](const b2Shape& s) {
        fd.shape = &s;
        c.fixtures_.push_back(b->CreateFixture(&fd));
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
        // A concave outline is filled out to its hull, since a Box2D polygon must be convex.
        std::vector<b2Vec2> h = hull(welded(d.points, true));
        if (h.size() >= 3 && h.size() <= b2_maxPolygonVertices) {
            for (auto& v : h) v += toB2(d.offset);
            b2PolygonShape s;
            s.Set(h.data(), static_cast<int32>(h.size()));
            make(s);
            break;
        }
        [[fallthrough]];  // degenerate or too many points: use the bounding box
    }
    case ShapeType::Box: {
        Vec2 size = d.size;
        Vec2 center = d.offset;
        // True only when a polygon fell through from above. Points (0,0), (4,0), (2,0) have no
        // hull, so they give size (4,0) and centre (2,0) plus the offset; the minimum below then
        // makes the height 0.02.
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
            // Four points give 4 edges when looped, the last one wrapping to v[0], and 3 when
            // open. Two points give 1 edge either way, and fewer give none, which also keeps the
            // modulo away from n = 0.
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
            // Box2D wants a neighbour point beyond each end to smooth collisions there. The end
            // segments are extended straight: for (0,0), (1,0) these are (-1,0) and (2,0).
            b2Vec2 prev = v.front() + (v.front() - v[1]);
            b2Vec2 next = v.back() + (v.back() - v[v.size() - 2]);
            s.CreateChain(v.data(), static_cast<int32>(v.size()), prev, next);
            make(s);
        }
        break;
    }
    }
    // Each fixture created with a density resets the body's mass, so the Body's own mass is put
    // back once all are made.
    refreshMass(o);
}

void PhysicsWorld::removeFixtures(Collider& c) {
    // Must come before the fixtures are destroyed: that ends their contacts, and EndContact() then
    // finds no entry left to count down.
    dropOverlapsOf(c);
    Object& o = c.object();
    if (o.body_)
        for (b2Fixture* f : c.fixtures_) o.body_->DestroyFixture(f);
    c.fixtures_.clear();
    refreshMass(o);
}

void PhysicsWorld::dropOverlapsOf(Collider& c) {
    std::erase_if(overlaps_, [&](const Overlap& ov) { return ov.a == &c || ov.b == &c; });
}

void PhysicsWorld::objectGone(Object& o) {
    // The fixture pointers are only forgotten here, as destroying the body frees the fixtures. The
    // object's own joints are destroyed by hand first; joints that other objects hold on this body
    // are cleared through SayGoodbye().
    for (auto* c : o.getAll<Collider>()) {
        dropOverlapsOf(*c);
        c->fixtures_.clear();
    }
    for (auto* j : o.getAll<SpringJoint>()) {
        if (j->joint_) world_.DestroyJoint(j->joint_);
        j->joint_ = nullptr;
    }
    if (o.body_) {
        world_.DestroyBody(o.body_);  // also its fixtures and any joint on it
        o.body_ = nullptr;
    }
}

void PhysicsWorld::setActive(Object& o, bool active) {
    if (o.body_) {
        // Moved before it is enabled, so that contacts begin where the object is now and not where
        // it was switched off.
        if (active) teleport(o);
        o.body_->SetEnabled(active);
    }
}

void PhysicsWorld::teleport(Object& o) {
    if (!o.body_) return;
    Vec3 p = o.position();
    o.body_->SetTransform(b2Vec2(p.x, p.y), o.rotation().zDegrees() * kDegToRad);
    if (Body* b = o.get<Body>()) {
        // The previous pose jumps too; otherwise drawing between the two poses would sweep the
        // object across the gap.
        b->prevPosition_ = {p.x, p.y};
        b->prevAngle_ = o.rotation().zDegrees();
    }
    o.body_->SetAwake(true);
}

void PhysicsWorld::step(float dt) {
    for (b2Body* b = world_.GetBodyList(); b; b = b->GetNext()) {
        Object* o = objectOf(b);
        if (!o || !b->IsEnabled()) continue;
        if (Body* body = o->get<Body>()) {
            body->prevPosition_ = fromB2(b->GetPosition());
            body->prevAngle_ = b->GetAngle() * kRadToDeg;
        } else if (b->GetType() == b2_kinematicBody) {
            // A collider under a moving parent goes where its object is.
            Vec3 p = o->position();
            b->SetTransform(b2Vec2(p.x, p.y), o->rotation().zDegrees() * kDegToRad);
        }
    }
    // 8 velocity and 3 position iterations.
    world_.Step(dt, 8, 3);
    for (b2Body* b = world_.GetBodyList(); b; b = b->GetNext()) {
        Object* o = objectOf(b);
        // Bodies without a Body component take their pose from the object, so writing it back
        // would be circular.
        if (!o || !b->IsEnabled() || b->GetType() == b2_staticBody || !o->get<Body>()) continue;
        b2Vec2 p = b->GetPosition();
        Vec3 world{p.x, p.y, o->position().z};
        Quat rot = Quat::fromZ(b->GetAngle() * kRadToDeg);
        if (Object* parent = o->parent()) {
            // For a unit quaternion the conjugate is the inverse. With an unparented parent at
            // (10,0), turned 90 degrees and scaled by 2, a body at (10,4) is offset by (0,4),
            // turned back to (4,0) and divided to local (2,0). A zero scale gives 0 instead of a
            // division by zero.
            Quat inv{-parent->rotation().x, -parent->rotation().y, -parent->rotation().z, parent->rotation().w};
            Vec3 s = parent->localScale();
            Vec3 local = inv.rotate(world - parent->position());
            o->localPosition_ = {s.x ? local.x / s.x : 0, s.y ? local.y / s.y : 0, s.z ? local.z / s.z : 0};
            o->localRotation_ = inv * rot;
        } else {
            o->localPosition_ = world;
            o->localRotation_ = rot;
        }
    }
}

void PhysicsWorld::BeginContact(b2Contact* contact) {
    Collider* a = colliderOf(contact->GetFixtureA());
    Collider* b = colliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    ObjectId ia = a->object().id(), ib = b->object().id();
    if (trigger) {
        // Trigger contacts are counted per pair of colliders, in either order. A trigger touching
        // three edges of one chain queues one event and holds fixturePairs at 3, so the entry
        // lasts until the third EndContact().
        for (auto& ov : overlaps_)
            if ((ov.a == a && ov.b == b) || (ov.a == b && ov.b == a)) {
                ov.fixturePairs++;
                return;  // already overlapping through another fixture
            }
        overlaps_.push_back({a, ia, b, ib, 1});
    }
    events_.push_back({a, ia, b, ib, trigger});
}

void PhysicsWorld::EndContact(b2Contact* contact) {
    // Solid contacts are never put in overlaps_, so their end needs no bookkeeping.
    if (!contact->GetFixtureA()->IsSensor() && !contact->GetFixtureB()->IsSensor()) return;
    Collider* a = colliderOf(contact->GetFixtureA());
    Collider* b = colliderOf(contact->GetFixtureB());
    for (size_t i = 0; i < overlaps_.size(); ++i) {
        auto& ov = overlaps_[i];
        if ((ov.a == a && ov.b == b) || (ov.a == b && ov.b == a)) {
            if (--ov.fixturePairs <= 0) overlaps_.erase(overlaps_.begin() + long(i));
            return;
        }
    }
}

void PhysicsWorld::SayGoodbye(b2Joint* joint) {
    // Box2D calls this when a joint dies along with one of its bodies, but not for DestroyJoint(),
    // so code that calls that clears joint_ itself.
    if (auto* j = reinterpret_cast<SpringJoint*>(joint->GetUserData().pointer)) j->joint_ = nullptr;
}

namespace {
struct ClosestSolid : b2RayCastCallback {
    b2Fixture* fixture = nullptr;
    b2Vec2 point{0, 0}, normal{0, 0};
    float fraction = 1;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float frac) override {
        if (f->IsSensor()) return -1;  // triggers never stop a ray
        fixture = f;
        point = p;
        normal = n;
        fraction = frac;
        // Returning the fraction clips the ray to this hit, so later reports can only be nearer
        // and the last one stored is the closest. Box2D reports fixtures in no particular order.
        return frac;
    }
};
} // namespace

RayHit PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float distance) const {
    RayHit hit;
    float len = direction.length();
    if (len == 0 || distance <= 0) return hit;
    // The direction may have any length: from (0,0) along (3,4) with distance 10, the length is 5
    // and the end is (6,8). A hit at fraction 0.5 is then 5 units away.
    Vec2 end = origin + direction * (distance / len);
    ClosestSolid cb;
    world_.RayCast(&cb, toB2(origin), toB2(end));
    if (!cb.fixture) return hit;
    hit.hit = true;
    hit.point = fromB2(cb.point);
    hit.normal = fromB2(cb.normal);
    hit.distance = cb.fraction * distance;
    hit.collider = colliderOf(cb.fixture);
    return hit;
}

// ---------------------------------------------------------------- Body

void Body::onAttach() { runtime().physics().bodyChanged(object()); }

void Body::onDetach() {
    // Without its Body the object's colliders become static.
    if (b2Body* b = PhysicsWorld::bodyOf(object())) b->SetType(object().parent() ? b2_kinematicBody : b2_staticBody);
}

static b2Body* bodyOf(const Body& b) { return PhysicsWorld::bodyOf(b.object()); }

void Body::setType(BodyType t) {
    def_.type = t;
    runtime().physics().bodyChanged(object());
}

// Velocity lives only in the Box2D body, so without one it reads as zero and a set is dropped.
// Mass, damping and gravity scale are stored in def_ first, and reach a body made later.
Vec2 Body::velocity() const {
    b2Body* b = bodyOf(*this);
    return b ? fromB2(b->GetLinearVelocity()) : Vec2{};
}
void Body::setVelocity(Vec2 v) {
    if (b2Body* b = bodyOf(*this)) b->SetLinearVelocity(toB2(v));
}
float Body::angularVelocity() const {
    b2Body* b = bodyOf(*this);
    return b ? b->GetAngularVelocity() * kRadToDeg : 0;
}
void Body::setAngularVelocity(float d) {
    if (b2Body* b = bodyOf(*this)) b->SetAngularVelocity(d * kDegToRad);
}
void Body::setMass(float m) {
    def_.mass = m;
    runtime().physics().refreshMass(object());
}
void Body::setGravityScale(float g) {
    def_.gravityScale = g;
    if (b2Body* b = bodyOf(*this)) b->SetGravityScale(g);
}
void Body::setLinearDamping(float d) {
    def_.linearDamping = d;
    if (b2Body* b = bodyOf(*this)) b->SetLinearDamping(d);
}
void Body::setAngularDamping(float d) {
    def_.angularDamping = d;
    if (b2Body* b = bodyOf(*this)) b->SetAngularDamping(d);
}
void Body::addForce(Vec2 f, Space space) {
    b2Body* b = bodyOf(*this);
    if (!b) return;
    // Only the heading is applied, not the position: on a body turned 90 degrees, (1,0) becomes
    // (0,1). The true passed below wakes a sleeping body.
    b2Vec2 v = space == Space::Self ? b->GetWorldVector(toB2(f)) : toB2(f);
    b->ApplyForceToCenter(v, true);
}
void Body::addImpulse(Vec2 i, Space space) {
    b2Body* b = bodyOf(*this);
    if (!b) return;
    b2Vec2 v = space == Space::Self ? b->GetWorldVector(toB2(i)) : toB2(i);
    b->ApplyLinearImpulseToCenter(v, true);
}
void Body::addTorque(float t) {
    if (b2Body* b = bodyOf(*this)) b->ApplyTorque(t, true);
}

void Body::inspect(Json& out) const {
    // Indexed by the enum's value, so the order must follow BodyType.
    static const char* names[] = {"dynamic", "kinematic", "static"};
    Vec2 v = velocity();
    out["type"] = names[int(def_.type)];
    out["velocity"] = {v.x, v.y};
    out["angularVelocity"] = angularVelocity();
    out["mass"] = def_.mass;
    out["gravityScale"] = def_.gravityScale;
    out["linearDamping"] = def_.linearDamping;
}

// ---------------------------------------------------------------- Collider

void Collider::onAttach() { runtime().physics().addFixtures(*this); }
void Collider::onDetach() { runtime().physics().removeFixtures(*this); }

void Collider::setEnabled(bool e) {
    if (e == enabled_) return;
    // Set before the call below, because addFixtures() refuses a disabled collider.
    enabled_ = e;
    if (e) runtime().physics().addFixtures(*this);
    else runtime().physics().removeFixtures(*this);
}

void Collider::inspect(Json& out) const {
    // The order must follow ShapeType.
    static const char* names[] = {"circle", "box", "polygon", "chain"};
    out["shape"] = names[int(def_.shape)];
    out["isTrigger"] = def_.isTrigger;
    out["enabled"] = enabled_;
    if (def_.shape == ShapeType::Circle) out["radius"] = def_.radius;
    if (def_.shape == ShapeType::Box) out["size"] = {def_.size.x, def_.size.y};
    if (def_.shape == ShapeType::Polygon || def_.shape == ShapeType::Chain)
        out["pointCount"] = def_.points.size();
}

// ---------------------------------------------------------------- SpringJoint

void SpringJoint::setEnabled(bool e) {
    enabled_ = e;
    rebuild();
}

void SpringJoint::setConnectedBody(Body* b) {
    connected_ = Ref<Body>(b);
    rebuild();
}

void SpringJoint::onDetach() {
    if (joint_) runtime().physics().world().DestroyJoint(joint_);
    joint_ = nullptr;
}

// The argument can be ignored, as rebuild() asks the object itself whether it is active.
void SpringJoint::onActiveChanged(bool) { rebuild(); }

// Destroys the old joint, then makes a new one only if everything it needs is in play. The public
// fields are read here alone, so a change to an anchor, distance or frequency takes effect at the
// next rebuild.
void SpringJoint::rebuild() {
    PhysicsWorld& pw = runtime().physics();
    if (joint_) pw.world().DestroyJoint(joint_);
    joint_ = nullptr;
    Object& o = object();
    if (!enabled_ || isRemoved() || !o.activeInHierarchy() || !o.get<Body>()) return;
    b2Body* a = pw.ensureBody(o);
    Body* other = connected_.get();
    // A connected body that has died is not a world point: the spring holds nothing.
    if (!other && !connected_.isNull()) return;
    b2Body* b = other ? pw.ensureBody(other->object()) : pw.ground();
    // A spring to a body that is not in play holds nothing.
    if (other && (a == b || !other->object().activeInHierarchy())) return;
    b2DistanceJointDef def;
    def.bodyA = a;
    def.bodyB = b;
    def.localAnchorA = toB2(anchor);
    def.localAnchorB = toB2(connectedAnchor);
    // The rest length is kept above zero, and the upper bound is never below it: distance 3 with
    // maxDistance 2 gives a maximum of 3.
    def.length = std::max(distance, b2_linearSlop * 2);
    def.minLength = 0;
    def.maxLength = std::max(maxDistance, def.length);
    def.collideConnected = false;
    // Turns frequency and damping ratio into stiffness and damping from the two bodies' current
    // masses, so the joint keeps the values of this moment until it is rebuilt.
    b2LinearStiffness(def.stiffness, def.damping, frequency, dampingRatio, a, b);
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    joint_ = pw.world().CreateJoint(&def);
}

void SpringJoint::inspect(Json& out) const {
    out["enabled"] = enabled_;
    // Can be false while enabled is true, for example when the connected body has died or is
    // inactive.
    out["active"] = joint_ != nullptr;
    Body* c = connected_.get();
    out["connectedBody"] = c ? Json(c->object().name()) : Json(nullptr);
    out["distance"] = distance;
    out["frequency"] = frequency;
}

} // namespace tether
