// Rigid bodies: the Box2D body behind an object and the Body component.
#include "platform/Physics.h"

#include "platform/PhysicsWorld.h"
#include "platform/Runtime.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace tether {

b2Body* PhysicsWorld::ensureBody(Object& o) {
    if (o.body_) return o.body_;
    b2BodyDef def;
    Body* body = o.get<Body>();
    if (body) def.type = toB2(body->type());
    else def.type = o.parent() ? b2_dynamicBody : b2_staticBody; // follows a moving parent
    Vec3 p = o.position();
    def.position = b2Vec2(p.x, p.y);
    def.angle = o.rotation().zDegrees() * kDegToRad;
    def.enabled = o.activeInHierarchy();
    def.userData.pointer = reinterpret_cast<uintptr_t>(&o);
    if (!body && o.parent()) {
        // A follower is placed by the step, never pushed; dynamic, so that it
        // touches static and kinematic triggers too (two bodies that do not move
        // never meet in Box2D), and awake, so that its contacts are kept up.
        def.gravityScale = 0;
        def.fixedRotation = true;
        def.allowSleep = false;
    }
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

void PhysicsWorld::makeColliderOnly(Object& o, b2Body& b) {
    if (!o.parent()) {
        b.SetType(b2_staticBody);
        return;
    }
    b.SetType(b2_dynamicBody);
    b.SetGravityScale(0);
    b.SetFixedRotation(true);
    b.SetSleepingAllowed(false);
}

bool PhysicsWorld::isFollower(const Object& o) { return o.parent() && !o.get<Body>(); }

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
    // The body's type first: a cave's static body with thousands of colliders must
    // not have its components searched once per collider added or removed.
    b2Body* b = o.body_;
    if (!b || b->GetType() != b2_dynamicBody) return;
    if (std::find(massDue_.rbegin(), massDue_.rend(), b) == massDue_.rend()) massDue_.push_back(b);
}

void PhysicsWorld::settleMassOf(b2Body* b) {
    auto due = std::find(massDue_.begin(), massDue_.end(), b);
    if (due == massDue_.end()) return;
    massDue_.erase(due);
    resetMass(*b);
}

void PhysicsWorld::resetMass(b2Body& b) {
    if (b.GetType() != b2_dynamicBody) return; // Box2D gives other bodies no mass
    // Fixtures are made with no density, so that Box2D does not sum the body's fixtures once
    // for each of them; they weigh 1 per unit of area from here on.
    b.ResetMassData();
    const Object* o = objectOf(&b);
    const Body* body = o ? o->get<Body>() : nullptr;
    if (!body) return; // a follower keeps the mass of its shapes
    b2MassData md;
    b.GetMassData(&md);
    float m = body->mass() > 0 ? body->mass() : 0.01f; // the smallest mass the game carries
    if (md.mass > 0) {
        md.I *= m / md.mass;
    } else {
        md.center = b2Vec2(0, 0);
        md.I = m * 0.5f;
    }
    md.mass = m;
    b.SetMassData(&md);
}

void Body::onAttach() { runtime().physics().bodyChanged(object()); }

void Body::onDetach() {
    // Without its Body the object's colliders become static, or follow its parent.
    if (b2Body* b = PhysicsWorld::bodyOf(object())) PhysicsWorld::makeColliderOnly(object(), *b);
}

// The Box2D body, with its mass worked out if it was due: what follows may read or push it.
static b2Body* bodyOf(const Body& b) {
    b.object().runtime().physics().settleMass(b.object());
    return PhysicsWorld::bodyOf(b.object());
}

// Box2D never returns from a step with a non-finite velocity or force in it, so
// such a value is refused here, with its caller named in the log.
static bool saneValue(const Body& b, const char* what, float x, float y = 0) {
    auto ok = [](float v) { return std::isfinite(v) && std::fabs(v) <= 1e9f; };
    if (ok(x) && ok(y)) return true;
    b.object().runtime().log().line(b.object().path() + ": refused " + what + " (" + std::to_string(x) + ", " +
                                    std::to_string(y) + "): not finite or past 1e9; kept the old value");
    return false;
}

void Body::setType(BodyType t) {
    def_.type = t;
    runtime().physics().bodyChanged(object());
}

Vec2 Body::velocity() const {
    b2Body* b = bodyOf(*this);
    return b ? fromB2(b->GetLinearVelocity()) : Vec2{};
}
void Body::setVelocity(Vec2 v) {
    if (!saneValue(*this, "velocity", v.x, v.y)) return;
    if (b2Body* b = bodyOf(*this)) b->SetLinearVelocity(toB2(v));
}
float Body::angularVelocity() const {
    b2Body* b = bodyOf(*this);
    return b ? b->GetAngularVelocity() * kRadToDeg : 0;
}
void Body::setAngularVelocity(float d) {
    if (!saneValue(*this, "angular velocity", d)) return;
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
    if (!saneValue(*this, "force", f.x, f.y)) return;
    b2Body* b = bodyOf(*this);
    if (!b) return;
    b2Vec2 v = space == Space::Self ? b->GetWorldVector(toB2(f)) : toB2(f);
    b->ApplyForceToCenter(v, true);
}
void Body::addImpulse(Vec2 i, Space space) {
    if (!saneValue(*this, "impulse", i.x, i.y)) return;
    b2Body* b = bodyOf(*this);
    if (!b) return;
    b2Vec2 v = space == Space::Self ? b->GetWorldVector(toB2(i)) : toB2(i);
    b->ApplyLinearImpulseToCenter(v, true);
}
void Body::addTorque(float t) {
    if (!saneValue(*this, "torque", t)) return;
    if (b2Body* b = bodyOf(*this)) b->ApplyTorque(t, true);
}

void Body::inspect(Json& out) const {
    static const char* names[] = {"dynamic", "kinematic", "static"};
    Vec2 v = velocity();
    out["type"] = names[int(def_.type)];
    out["velocity"] = {v.x, v.y};
    out["angularVelocity"] = angularVelocity();
    out["mass"] = def_.mass;
    out["gravityScale"] = def_.gravityScale;
    out["linearDamping"] = def_.linearDamping;
}

} // namespace tether
