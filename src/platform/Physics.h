// 2-D physics over Box2D: bodies, colliders, spring joints and ray casts.
// Box2D's own types stay inside the platform's .cpp files.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

#include <memory>
#include <vector>

class b2World;
class b2Joint;
class b2Fixture;

namespace tether {

enum class BodyType { Dynamic, Kinematic, Static };
/// Which hook a contact is delivered to.
enum class ContactKind { TriggerEnter, CollisionEnter, TriggerStay };
enum class Space { World, Self };

struct BodyDef {
    BodyType type = BodyType::Dynamic;
    float mass = 1;
    float gravityScale = 1;
    float linearDamping = 0;
    float angularDamping = 0.05f;
    bool fixedRotation = false;
    bool bullet = false;
};

/// A rigid body on its object. Velocities in world units and degrees per second.
class Body : public Component {
public:
    using Def = BodyDef;
    explicit Body(Def def = {}) : def_(def) {}

    BodyType type() const { return def_.type; }
    void setType(BodyType t);
    bool isKinematic() const { return def_.type == BodyType::Kinematic; }
    void setKinematic(bool k) { setType(k ? BodyType::Kinematic : BodyType::Dynamic); }

    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    /// Mass in kilograms, as set. The physics uses a small positive mass for 0
    /// or less, so such a body still falls and can be carried.
    float mass() const { return def_.mass; }
    void setMass(float m);
    float gravityScale() const { return def_.gravityScale; }
    void setGravityScale(float g);
    float linearDamping() const { return def_.linearDamping; }
    void setLinearDamping(float d);
    float angularDamping() const { return def_.angularDamping; }
    void setAngularDamping(float d);

    /// Force for this step (newtons); in Space::Self it is turned by the body's heading.
    void addForce(Vec2 f, Space space = Space::World);
    void addImpulse(Vec2 impulse, Space space = Space::World);
    void addTorque(float t);

    /// The body's place before the last physics step, for smooth drawing.
    Vec2 previousPosition() const { return prevPosition_; }
    float previousAngle() const { return prevAngle_; }

    std::string_view typeName() const override { return "Body"; }
    void inspect(Json& out) const override;

protected:
    void onAttach() override;
    void onDetach() override;

private:
    friend class PhysicsWorld;
    void applyMass();
    Def def_;
    Vec2 prevPosition_{};
    float prevAngle_ = 0;
};

enum class ShapeType { Circle, Box, Polygon, Chain };

struct ColliderDef {
    ShapeType shape = ShapeType::Box;
    Vec2 offset{};
    float radius = 0.5f;      // circle
    Vec2 size{1, 1};          // box
    std::vector<Vec2> points; // polygon (at most 8, convex) or chain, local frame
    bool loop = false;        // chain: closed
    bool twoSided = true;     // chain: collide from both sides (as separate edges)
    bool isTrigger = false;
    float friction = 0.4f;
    float restitution = 0;
};

/// A collider. Without a Body on its object it is static (or follows a moving
/// parent); triggers report overlaps instead of colliding.
class Collider : public Component {
public:
    using Def = ColliderDef;
    explicit Collider(Def def) : def_(std::move(def)) {}

    const Def& def() const { return def_; }
    bool isTrigger() const { return def_.isTrigger; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool e);

    std::string_view typeName() const override { return "Collider"; }
    void inspect(Json& out) const override;

protected:
    void onAttach() override;
    void onDetach() override;

private:
    friend class PhysicsWorld;
    Def def_;
    bool enabled_ = true;
    std::vector<b2Fixture*> fixtures_;
};

/// A spring from this object's body to `connectedBody` (or to a world point
/// when there is none). Box2D has no enable flag: enabling creates the joint,
/// disabling destroys it, which frees the held body.
class SpringJoint : public Component {
public:
    Vec2 anchor{};          // local to this body
    Vec2 connectedAnchor{}; // local to the connected body (world point without one)
    float distance = 3;
    float frequency = 2; // Hz
    float dampingRatio = 0.3f;
    /// Upper bound of the spring's stretch (world units).
    float maxDistance = 1e6f;

    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    Body* connectedBody() const { return connected_.get(); }
    void setConnectedBody(Body* b);
    /// The Box2D joint currently exists.
    bool isActive() const { return joint_ != nullptr; }

    std::string_view typeName() const override { return "SpringJoint"; }
    void inspect(Json& out) const override;

protected:
    void onDetach() override;
    void onActiveChanged(bool active) override;

private:
    friend class PhysicsWorld;
    void rebuild();
    bool enabled_ = false;
    Ref<Body> connected_;
    b2Joint* joint_ = nullptr;
};

struct RayHit {
    bool hit = false;
    Vec2 point{}; // (0, 0) when nothing was hit
    Vec2 normal{};
    float distance = 0;
    Collider* collider = nullptr; // valid for the current frame only
};

} // namespace tether
