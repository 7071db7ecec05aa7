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
    /// The body's mass is due again (a collider, its Body or its mass changed). Box2D sums every
    /// fixture to find it, so it is worked out once, before the next step or before anything of
    /// the body that depends on it is read or pushed, however many colliders changed meanwhile.
    void refreshMass(Object& o);
    /// Works out a due mass now: before the body is moved, pushed or its velocity read.
    void settleMass(const Object& o) {
        if (!massDue_.empty()) settleMassOf(o.body_);
    }
    /// A whole scene is about to go. Box2D scans its list of proxies made since the last step once
    /// for every proxy destroyed, so a large scene taken down before its first step would cost the
    /// square of its size: the list is emptied first. What is left afterwards (objects that live
    /// on) is looked at again in the next step (afterTeardown).
    void beforeTeardown();
    void afterTeardown();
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
    /// o.get<Body>(), looked up again only after o's components changed: the step asks it of
    /// every body it moves.
    static Body* bodyComponent(Object& o) {
        if (!o.bodyComponentKnown_) {
            o.bodyComponent_ = o.get<Body>();
            o.bodyComponentKnown_ = true;
        }
        return o.bodyComponent_;
    }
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
    void settleMassOf(b2Body* b);
    void resetMass(b2Body& b);

    b2World world_;
    b2Body* ground_;
    std::vector<Event> events_;
    std::vector<Overlap> overlaps_;
    std::vector<b2Body*> massDue_; // dynamic bodies whose mass waits for the next step
    std::vector<b2Body*> moving_;  // this step's bodies that move their objects
    bool newContactsDue_ = false;  // Box2D was told to look for new contacts at its next step
};

} // namespace tether
