// The Box2D world: stepping, keeping bodies and objects together, contacts
// and ray casts.
#include "platform/Physics.h"

#include "platform/PhysicsWorld.h"
#include "platform/Runtime.h"

#include <algorithm>
#include <cmath>

namespace tether {

PhysicsWorld::PhysicsWorld() : world_(b2Vec2(0, -9.81f)) {
    world_.SetContactListener(this);
    world_.SetDestructionListener(this);
    world_.SetContactFilter(this);
    b2BodyDef def;
    ground_ = world_.CreateBody(&def);
}

PhysicsWorld::~PhysicsWorld() {
    world_.SetContactListener(nullptr);
    world_.SetDestructionListener(nullptr);
    world_.SetContactFilter(nullptr);
}

namespace {
const Object* rootOf(const Object* o) {
    while (o && o->parent()) o = o->parent();
    return o;
}
} // namespace

bool PhysicsWorld::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    Object* a = objectOf(fa->GetBody());
    Object* b = objectOf(fb->GetBody());
    if (a && b && (isFollower(*a) || isFollower(*b)) && rootOf(a) == rootOf(b)) return false;
    return b2ContactFilter::ShouldCollide(fa, fb);
}

void PhysicsWorld::dropOverlapsOf(Collider& c) {
    std::erase_if(overlaps_, [&](const Overlap& ov) { return ov.a == &c || ov.b == &c; });
}

void PhysicsWorld::objectGone(Object& o) {
    for (auto* c : o.getAll<Collider>()) {
        dropOverlapsOf(*c);
        c->fixtures_.clear();
    }
    for (auto* j : o.getAll<SpringJoint>()) {
        if (j->joint_) world_.DestroyJoint(j->joint_);
        j->joint_ = nullptr;
    }
    if (o.body_) {
        std::erase(massDue_, o.body_);
        world_.DestroyBody(o.body_); // also its fixtures and any joint on it
        o.body_ = nullptr;
    }
}

void PhysicsWorld::setActive(Object& o, bool active) {
    if (o.body_) {
        if (active) teleport(o);
        o.body_->SetEnabled(active);
    }
}

namespace {
// Every shape of the body is a circle round its origin: turning it changes nothing Box2D
// computes (its bounds, contacts, overlaps and ray hits read the centre alone).
bool turnsFreely(const b2Body& b) {
    for (const b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext()) {
        const b2Shape* s = f->GetShape();
        if (s->GetType() != b2Shape::e_circle || static_cast<const b2CircleShape*>(s)->m_p != b2Vec2_zero) return false;
    }
    return true;
}
} // namespace

void PhysicsWorld::teleport(Object& o) {
    if (!o.body_) return;
    settleMass(o); // Box2D places the mass centre with the body
    Vec3 p = o.position();
    Body* b = bodyComponent(o);
    // A still collider that only turns (a black hole spinning in place) is left where it is;
    // Box2D is still told to look for new contacts at the next step, as a move would tell it.
    // Once told, Box2D stays told until its next step: the turners after the first are free.
    if (!b && o.body_->GetType() == b2_staticBody && o.body_->GetPosition() == b2Vec2(p.x, p.y) &&
        turnsFreely(*o.body_)) {
        if (!newContactsDue_) ground_->SetTransform(ground_->GetPosition(), ground_->GetAngle());
        newContactsDue_ = true;
        return;
    }
    o.body_->SetTransform(b2Vec2(p.x, p.y), o.rotation().zDegrees() * kDegToRad);
    if (b) {
        b->prevPosition_ = {p.x, p.y};
        b->prevAngle_ = o.rotation().zDegrees();
    }
    o.body_->SetAwake(true);
}

void PhysicsWorld::step(float dt) {
    for (b2Body* b : std::exchange(massDue_, {})) resetMass(*b);
    // The bodies that the step moves and that follow back into their objects; nothing is added,
    // removed or retyped while Box2D steps.
    moving_.clear();
    for (b2Body* b = world_.GetBodyList(); b; b = b->GetNext()) {
        Object* o = objectOf(b);
        if (!o || !b->IsEnabled()) continue;
        if (Body* body = bodyComponent(*o)) {
            body->prevPosition_ = fromB2(b->GetPosition());
            body->prevAngle_ = b->GetAngle() * kRadToDeg;
            if (b->GetType() != b2_staticBody) moving_.push_back(b);
        } else if (o->parent()) {
            // A collider under a moving parent goes where its object is.
            Vec3 p = o->position();
            b->SetTransform(b2Vec2(p.x, p.y), o->rotation().zDegrees() * kDegToRad);
            b->SetLinearVelocity(b2Vec2(0, 0));
            b->SetAngularVelocity(0);
        }
    }
    // Box2D caps a body's travel at b2_maxTranslation a step (100 units/s at
    // 0.02 s) and keeps the capped velocity: a faster shot would slow down.
    // Split the step so that every body keeps the speed it was given.
    float fastest = 0;
    for (b2Body* b = world_.GetBodyList(); b; b = b->GetNext())
        if (b->GetType() != b2_staticBody && b->IsEnabled())
            fastest = std::max(fastest, b->GetLinearVelocity().Length());
    int parts = std::clamp(int(std::ceil(fastest * dt / (0.9f * b2_maxTranslation))), 1, 8);
    for (int i = 0; i < parts; ++i) world_.Step(dt / float(parts), 8, 3);
    newContactsDue_ = false;
    for (b2Body* b : moving_) {
        Object* o = objectOf(b);
        b2Vec2 p = b->GetPosition();
        o->followBody({p.x, p.y, o->position().z}, Quat::fromZ(b->GetAngle() * kRadToDeg));
    }
}

namespace {
struct NoPairs {
    void AddPair(void*, void*) {}
};
} // namespace

void PhysicsWorld::beforeTeardown() {
    // Only the broad phase's list of moved proxies is emptied (its pairs are not made): the
    // contact manager is Box2D's own, reachable read-only through the world it belongs to.
    NoPairs none;
    const_cast<b2ContactManager&>(world_.GetContactManager()).m_broadPhase.UpdatePairs(&none);
}

void PhysicsWorld::afterTeardown() {
    for (b2Body* b = world_.GetBodyList(); b; b = b->GetNext())
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

void PhysicsWorld::BeginContact(b2Contact* contact) {
    Collider* a = colliderOf(contact->GetFixtureA());
    Collider* b = colliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    ObjectId ia = a->object().id(), ib = b->object().id();
    if (trigger) {
        for (auto& ov : overlaps_)
            if ((ov.a == a && ov.b == b) || (ov.a == b && ov.b == a)) {
                ov.fixturePairs++;
                return; // already overlapping through another fixture
            }
        overlaps_.push_back({a, ia, b, ib, 1});
    }
    events_.push_back({a, ia, b, ib, trigger ? ContactKind::TriggerEnter : ContactKind::CollisionEnter});
}

void PhysicsWorld::EndContact(b2Contact* contact) {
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

namespace {
struct ClosestSolid : b2RayCastCallback {
    const Object* ignore = nullptr;
    b2Fixture* fixture = nullptr;
    b2Vec2 point{0, 0}, normal{0, 0};
    float fraction = 1;
    bool stops(b2Fixture* f) const {
        if (f->IsSensor()) return false; // triggers never stop a ray
        if (ignore)
            for (const Object* o = PhysicsWorld::objectOf(f->GetBody()); o; o = o->parent())
                if (o == ignore) return false;
        return true;
    }
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float frac) override {
        if (!stops(f)) return -1;
        fixture = f;
        point = p;
        normal = n;
        fraction = frac;
        return frac;
    }
};

// Box2D's ray cast through the world, from a reach shorter than the whole ray.
struct WithinReach {
    const b2BroadPhase* broadPhase;
    ClosestSolid* callback;
    // The fraction at which the leaf would stop the ray, or -1.
    float NearestCallback(const b2RayCastInput& input, int32 proxyId) {
        auto* proxy = static_cast<b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
        if (!callback->stops(proxy->fixture)) return -1;
        b2RayCastOutput output;
        if (!proxy->fixture->RayCast(&output, input, proxy->childIndex)) return -1;
        return output.fraction;
    }
    float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
        auto* proxy = static_cast<b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
        b2RayCastOutput output;
        if (!proxy->fixture->RayCast(&output, input, proxy->childIndex)) return input.maxFraction;
        float fraction = output.fraction;
        b2Vec2 point = (1.0f - fraction) * input.p1 + fraction * input.p2;
        return callback->ReportFixture(proxy->fixture, point, output.normal, fraction);
    }
};
// The desktop's Box2D keeps the nearest hit of a short ray without the tree's order where
// the order cannot matter; the browser's, as packaged, has only the ordered cast.
template <class Phase, class Callback>
bool castNearest(const Phase& broadPhase, Callback* callback, const b2RayCastInput& input) {
    if constexpr (requires { broadPhase.RayCastNearest(callback, input); })
        return broadPhase.RayCastNearest(callback, input);
    else return false;
}
} // namespace

RayHit PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float distance, const Object* ignore) const {
    RayHit hit;
    float len = direction.length();
    if (len == 0 || distance <= 0) return hit;
    Vec2 end = origin + direction * (distance / len);
    ClosestSolid cb;
    cb.ignore = ignore;
    // A long ray (a laser's) looks near its start first, then farther: Box2D then passes over
    // what lies beyond the reach. Fractions are still measured along the whole ray, so a solid
    // hit well inside the reach is the nearest of the whole ray, found in the same order.
    const b2BroadPhase& broadPhase = world_.GetContactManager().m_broadPhase;
    for (float reach : {32.0f, 128.0f}) {
        if (distance < 2 * reach) break;
        cb = ClosestSolid{};
        cb.ignore = ignore;
        WithinReach near{&broadPhase, &cb};
        const b2RayCastInput input{toB2(origin), toB2(end), reach / distance};
        if (!castNearest(broadPhase, &near, input)) broadPhase.RayCast(&near, input);
        if (cb.fixture && cb.fraction * distance <= 0.9f * reach) break;
        cb.fixture = nullptr;
    }
    if (!cb.fixture) {
        cb = ClosestSolid{};
        cb.ignore = ignore;
        world_.RayCast(&cb, toB2(origin), toB2(end));
    }
    if (!cb.fixture) return hit;
    hit.hit = true;
    hit.point = fromB2(cb.point);
    hit.normal = fromB2(cb.normal);
    hit.distance = cb.fraction * distance;
    hit.collider = colliderOf(cb.fixture);
    return hit;
}

} // namespace tether

// Box2D's own step profile (its b2Timer) is left as the library builds it: a
// program that defined those symbols in place of the library's would break the
// one-definition rule, and the library as packaged has no switch to leave them out.
