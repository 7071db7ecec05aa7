// The spring joint: a Box2D distance joint made and unmade as it is enabled.
#include "platform/Physics.h"

#include "platform/PhysicsWorld.h"
#include "platform/Runtime.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace tether {

void PhysicsWorld::SayGoodbye(b2Joint* joint) {
    if (auto* j = reinterpret_cast<SpringJoint*>(joint->GetUserData().pointer)) j->joint_ = nullptr;
}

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

void SpringJoint::onActiveChanged(bool) { rebuild(); }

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
    def.length = std::max(distance, b2_linearSlop * 2);
    def.minLength = 0;
    def.maxLength = std::max(maxDistance, def.length);
    def.collideConnected = false;
    // The spring's stiffness is worked out from both masses.
    pw.settleMass(o);
    if (other) pw.settleMass(other->object());
    b2LinearStiffness(def.stiffness, def.damping, frequency, dampingRatio, a, b);
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    joint_ = pw.world().CreateJoint(&def);
}

void SpringJoint::inspect(Json& out) const {
    out["enabled"] = enabled_;
    out["active"] = joint_ != nullptr;
    Body* c = connected_.get();
    out["connectedBody"] = c ? Json(c->object().name()) : Json(nullptr);
    out["distance"] = distance;
    out["frequency"] = frequency;
}

} // namespace tether
