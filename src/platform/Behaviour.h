// Base class of the game's behaviours: the hooks the runtime calls, the table
// of methods callable by name, and shortcuts to the runtime's services.
#pragma once

#include "platform/Arg.h"
#include "platform/BehaviourClass.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tether {

class Collider;

/// What a trigger or collision callback knows about the other side.
/// `other` and `otherCollider` are valid during the callback only.
struct Contact {
    Object& other;
    Collider& otherCollider;
    Collider& ownCollider;
    const std::string& otherTag() const;
};

class Behaviour : public Component {
public:
    // --- hooks (an inactive or dying object gets none) ------------------------
    /// Once, when the object is first active (after its builder set its fields).
    virtual void onLoad() {}
    /// Once, before the first physics step or frame hook after onLoad.
    virtual void onStart() {}
    virtual void onFrame() {}
    virtual void onPhysicsStep() {}
    virtual void onTriggerEnter(const Contact&) {}
    /// Every physics step in which a trigger overlap lasts, the first included.
    virtual void onTriggerStay(const Contact&) {}
    virtual void onCollisionEnter(const Contact&) {}
    virtual void onPointerDown() {}
    virtual void onPointerUp() {}
    virtual void onPointerExit() {}
    /// An event of the program around the game (Runtime::raise); true when this
    /// behaviour took it, which ends its delivery.
    virtual bool onAppEvent(AppEvent) { return false; }

    /// The class's description (TETHER_BEHAVIOUR / TETHER_DESCRIBE).
    virtual const BehaviourClass& behaviourClass() const = 0;
    std::string_view typeName() const final { return behaviourClass().name; }
    /// The described fields, for the dump and tests.
    void inspect(Json& out) const final;
    Behaviour* asBehaviour() final { return this; }

    /// Calls a method by name; false if the behaviour has no such method.
    bool callMethod(std::string_view name, const Arg& arg = {});
    bool hasMethod(std::string_view name) const;

    bool loaded() const { return isAwake(); }
    bool started() const { return started_; }

protected:
    // --- time and scheduling ----------------------------------------------------
    /// Runs `s` at once up to its first wait; it ends with the object's activity.
    void startSequence(Sequence s);
    /// Calls `method` after `delay` seconds of game time.
    void invoke(const std::string& method, float delay);
    /// Calls `method` after `delay`, then every `period` seconds.
    void invokeRepeating(const std::string& method, float delay, float period);
    void cancelInvoke(const std::string& method);
    void cancelInvoke();
    bool isInvoking(const std::string& method) const;

    // --- shortcuts --------------------------------------------------------------
    float time() const;
    float deltaTime() const;
    Object* findWithTag(std::string_view tag) const;
    void log(const std::string& line) const;

protected:
    void onAwake() final { onLoad(); }
    /// A method of this one object beyond its class's (test probes); empty if none.
    virtual std::function<void()> instanceMethod(std::string_view) const { return {}; }

private:
    friend class Runtime;
    bool started_ = false;
};

} // namespace tether
