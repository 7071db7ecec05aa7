// Base of everything attached to a scene object: built-in components (bodies,
// widgets, renderers, audio ...) and the game's behaviours.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string_view>

namespace tether {

class Behaviour;
class Object;
class Runtime;
using Json = nlohmann::json;

class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    /// The name the dump and the inspector use ("Body", "Health", ...).
    virtual std::string_view typeName() const = 0;
    /// Writes the component's observable state for the dump and tests.
    virtual void inspect(Json& out) const;
    /// This component as a behaviour, or nullptr (no dynamic_cast on hot paths).
    virtual Behaviour* asBehaviour() { return nullptr; }

    Object& object() const { return *object_; }
    Runtime& runtime() const;
    /// A removed component stays allocated until its object dies, so handles to it
    /// can tell; it gets no hooks and takes no part in physics or drawing.
    bool isRemoved() const { return removed_; }
    /// The component's object has been active since it was attached (or built).
    bool isAwake() const { return awake_; }
    /// Hooks that threw (each is logged); at Runtime::kMaxFaults its hooks are off.
    int faults() const { return faults_; }
    bool hooksOff() const { return hooksOff_; }

protected:
    /// Called once the component is attached to its object.
    virtual void onAttach() {}
    /// Called when the component is removed or its object destroyed.
    virtual void onDetach() {}
    /// Called when the object's active-in-hierarchy state changes.
    virtual void onActiveChanged(bool /*active*/) {}
    /// Once, when the object is first active after its builder set the fields
    /// (play-on-load sounds and particles start here; behaviours get onLoad).
    virtual void onAwake() {}

private:
    friend class Object;
    friend class Runtime;
    Object* object_ = nullptr;
    bool removed_ = false;
    bool awake_ = false;
    bool hooksOff_ = false;
    unsigned char faults_ = 0;
};

} // namespace tether
