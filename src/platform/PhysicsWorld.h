// Internal: the Box2D world behind the physics components. Only platform
// sources include this header.
#pragma once

#include "platform/Object.h"
#include "platform/Physics.h"

#include <box2d/box2d.h>

#include <utility>
#include <vector>

namespace tether {

class Object;

inline b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 fromB2(b2Vec2 v) { return {v.x, v.y}; }
inline b2BodyType toB2(BodyType t) {
    switch (t) {
    case BodyType::Dynamic: return b2_dynamicBody;
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Static: return b2_staticBody;
    }
    return b2_staticBody;
}

class PhysicsWorld : public b2ContactListener, public b2DestructionListener, public b2ContactFilter {
public:
    /// A contact that began during the step: TriggerEnter or CollisionEnter.
    struct Event {
        Collider* a;
        ObjectId aId;
        Collider* b;
        ObjectId bId;
        ContactKind kind;
    };
    /// A trigger overlap that lasts: reported every step it lasts.
    struct Overlap {
        static constexpr ContactKind kind = ContactKind::TriggerStay;
        Collider* a;
        ObjectId aId;
        Collider* b;
        ObjectId bId;
        int fixturePairs;
    };

    PhysicsWorld();
    ~PhysicsWorld() override;

    /// One step of `dt` seconds; the contact events it produced are in events().
    void step(float dt);
    std::vector<Event> takeEvents() { return std::exchange(events_, {}); }
    const std::vector<Overlap>& overlaps() const { return overlaps_; }

    b2Body* ensureBody(Object& o);
    void bodyChanged(Object& o); // Body added or its type changed
    void addFixtures(Collider& c);
    void removeFixtures(Collider& c);
    void refreshMass(Object& o);
    void objectGone(Object& o);
    void setActive(Object& o, bool active);
    /// The object was moved by code: move its body along.
    void teleport(Object& o);
    /// Closest solid hit; colliders of `ignore` and its descendants are passed through.
    RayHit raycast(Vec2 origin, Vec2 direction, float distance, const Object* ignore = nullptr) const;
    /// A collider without a Body of its own: static at the root, a follower of
    /// its parent below it.
    static void makeColliderOnly(Object& o, b2Body& b);
    static bool isFollower(const Object& o);
    b2World& world() { return world_; }
    b2Body* ground() { return ground_; }

    static b2Body* bodyOf(const Object& o) { return o.body_; }
    static Object* objectOf(b2Body* b) { return reinterpret_cast<Object*>(b->GetUserData().pointer); }
    static Collider* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }

private:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture*) override {}
    // A follower never touches the rest of its own hierarchy.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void dropOverlapsOf(Collider& c);

    b2World world_;
    b2Body* ground_;
    std::vector<Event> events_;
    std::vector<Overlap> overlaps_;
};

} // namespace tether
