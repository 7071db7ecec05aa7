// What a behaviour class says about itself, once, in its own .cpp: its type
// name, the hooks it uses, its fields for the dump, its methods callable by
// name. The runtime reads it to build per-hook lists and to call methods by
// name; the dump and the runner read the fields. Nothing central lists classes.
//
//   // Health.h, inside the class:
//   TETHER_BEHAVIOUR(Health)
//
//   // Health.cpp:
//   TETHER_DESCRIBE(Health, d) {
//       d.field("currentHealth", &Health::currentHealth)
//        .required("healthBar", &Health::healthBar)
//        .method("CollisionDamage", &Health::CollisionDamage);
//   }
//
// Class-wide fields are defined and registered by TETHER_CLASS_WIDE (see
// StateRegistry.h), also in the class's own .cpp.
#pragma once

#include "platform/Arg.h"
#include "platform/DumpValue.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tether {

class Behaviour;
struct Contact;

/// What happens to the program around the game, as the front end tells it (Runtime::raise).
enum class AppEvent {
    /// The player cannot see or reach the game now: the window lost focus or was
    /// minimized, the page was hidden, or the phone was turned upright under the page's note.
    FocusLost,
    /// The platform's back control (the browser's back button) was pressed.
    Back,
};

/// The hooks a class overrides; the runtime visits only what asked for it.
enum Hook : uint32_t {
    HookLoad = 1u << 0,
    HookStart = 1u << 1,
    HookFrame = 1u << 2,
    HookPhysicsStep = 1u << 3,
    HookTriggerEnter = 1u << 4,
    HookTriggerStay = 1u << 5,
    HookCollisionEnter = 1u << 6,
    HookPointerDown = 1u << 7,
    HookPointerUp = 1u << 8,
    HookPointerExit = 1u << 9,
    HookAppEvent = 1u << 10,
};

// Names are the literals the class's own file spells out: they last as long as
// the program, and describing a class makes no copies of them.
struct FieldInfo {
    const char* name;
    std::function<void(const Behaviour&, Json& out)> get;
    /// For a required reference: does it point at something? (empty otherwise)
    std::function<bool(const Behaviour&)> isSet;
};

struct MethodInfo {
    const char* name;
    std::function<void(Behaviour&, const Arg&)> call;
};

class BehaviourClass {
public:
    std::string name;
    const BehaviourClass* base = nullptr;
    uint32_t hooks = 0;
    std::vector<FieldInfo> fields; // this class's own, after the base's
    std::vector<MethodInfo> methods;
    /// Makes a behaviour of this class, for Object::addBehaviour; nullptr for an
    /// abstract class.
    Behaviour* (*create)() = nullptr;

    bool has(Hook h) const { return (hooks & h) != 0; }
    /// Searches this class, then its bases.
    const MethodInfo* findMethod(std::string_view method) const;
    /// Base fields first, in declaration order.
    void inspect(const Behaviour& b, Json& out) const;
    /// Names of the required references that are unset on `b`.
    std::vector<std::string> missingRequired(const Behaviour& b) const;
};

/// Every described class, in registration order (tests walk them); a class not
/// described yet is described now.
const std::vector<const BehaviourClass*>& behaviourClasses();
/// The described class of that name (described now if it was not yet), or nullptr.
const BehaviourClass* findBehaviourClass(std::string_view name);
/// Makes a class known by name at program start. Its description (`describe`,
/// the class's describeClass()) is made when it is first asked for: by an object
/// of the class, by name, or by the list above. Describing every class up front
/// took a slow phone's browser a quarter of a second before the first frame.
void registerBehaviourClass(const char* name, const BehaviourClass& (*describe)());

namespace detail {
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type {};
template <class T> bool isSet(const T& v) {
    if constexpr (IsRef<T>::value) return bool(v);
    else if constexpr (std::is_pointer_v<T>) return v != nullptr;
    else if constexpr (requires { v.empty(); }) return !v.empty();
    else return true;
}

// Converts a message argument to what a method takes.
template <class A> A argAs(const Arg& a) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, Arg>) return a;
    else if constexpr (std::is_same_v<D, int>) return a.toInt();
    else if constexpr (std::is_same_v<D, float>) return a.toFloat();
    else if constexpr (std::is_same_v<D, double>) return a.toNumber();
    else if constexpr (std::is_same_v<D, bool>) return a.toNumber() != 0 || a.toString() == "true";
    else if constexpr (std::is_same_v<D, std::string>) return a.toString();
    else static_assert(sizeof(D) == 0, "a method callable by name takes no argument, or one number, text or Arg");
}
} // namespace detail

/// Builds a class's description; used inside TETHER_DESCRIBE.
template <class T> class Describe {
public:
    explicit Describe(BehaviourClass& c) : c_(c) { c_.hooks = hooksOf(); }

    /// A fresh description named `name`, filled by the class's `describe` (a friend
    /// may call it even where the class keeps it private).
    static BehaviourClass make(const char* name) {
        BehaviourClass out;
        out.name = name;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            out.create = []() -> Behaviour* { return new T(); };
        Describe builder(out);
        T::describe(builder);
        return out;
    }

    /// The description of the class `T` derives from: its fields and methods come first.
    template <class B> Describe& base() {
        c_.base = &B::describeClass();
        return *this;
    }
    /// A field shown in the dump.
    template <class M, class C> Describe& field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        c_.fields.push_back(
            {name, [member](const Behaviour& b, Json& out) { dumpValue(out, static_cast<const T&>(b).*member); }, {}});
        return *this;
    }
    /// A field the scene must set (a reference, list or template); checked when the
    /// object loads, with a clear message naming the object and the field.
    template <class M, class C> Describe& required(const char* name, M C::*member) {
        field(name, member);
        c_.fields.back().isSet = [member](const Behaviour& b) {
            return detail::isSet(static_cast<const T&>(b).*member);
        };
        return *this;
    }
    /// A value worked out for the dump.
    template <class F> Describe& computed(const char* name, F f) {
        c_.fields.push_back(
            {name, [f](const Behaviour& b, Json& out) { dumpValue(out, f(static_cast<const T&>(b))); }, {}});
        return *this;
    }
    /// A method callable by name, taking nothing or one number or text.
    template <class R, class C> Describe& method(const char* name, R (C::*fn)()) {
        c_.methods.push_back({name, [fn](Behaviour& b, const Arg&) { (static_cast<T&>(b).*fn)(); }});
        return *this;
    }
    template <class R, class C, class A> Describe& method(const char* name, R (C::*fn)(A)) {
        c_.methods.push_back(
            {name, [fn](Behaviour& b, const Arg& a) { (static_cast<T&>(b).*fn)(detail::argAs<A>(a)); }});
        return *this;
    }
    /// A method by name whose body is given here (an alias, or an argument to split).
    Describe& method(const char* name, std::function<void(T&, const Arg&)> fn) {
        c_.methods.push_back({name, [fn = std::move(fn)](Behaviour& b, const Arg& a) { fn(static_cast<T&>(b), a); }});
        return *this;
    }

private:
    // A hook is used when the class (or a base below Behaviour) overrides it: then
    // `&T::hook` names a member of that class rather than Behaviour's.
    static constexpr uint32_t hooksOf() {
        uint32_t h = 0;
        using V = void (Behaviour::*)();
        using C = void (Behaviour::*)(const Contact&);
        if (!std::is_same_v<decltype(&T::onLoad), V>) h |= HookLoad;
        if (!std::is_same_v<decltype(&T::onStart), V>) h |= HookStart;
        if (!std::is_same_v<decltype(&T::onFrame), V>) h |= HookFrame;
        if (!std::is_same_v<decltype(&T::onPhysicsStep), V>) h |= HookPhysicsStep;
        if (!std::is_same_v<decltype(&T::onTriggerEnter), C>) h |= HookTriggerEnter;
        if (!std::is_same_v<decltype(&T::onTriggerStay), C>) h |= HookTriggerStay;
        if (!std::is_same_v<decltype(&T::onCollisionEnter), C>) h |= HookCollisionEnter;
        if (!std::is_same_v<decltype(&T::onPointerDown), V>) h |= HookPointerDown;
        if (!std::is_same_v<decltype(&T::onPointerUp), V>) h |= HookPointerUp;
        if (!std::is_same_v<decltype(&T::onPointerExit), V>) h |= HookPointerExit;
        if (!std::is_same_v<decltype(&T::onAppEvent), bool (Behaviour::*)(AppEvent)>) h |= HookAppEvent;
        return h;
    }

    BehaviourClass& c_;
};

} // namespace tether

/// Inside a behaviour class: declares its description and ties it to the class.
#define TETHER_BEHAVIOUR(Class)                                                                                        \
public:                                                                                                                \
    using TetherDescribedClass = Class;                                                                                \
    static const ::tether::BehaviourClass& describeClass();                                                            \
    const ::tether::BehaviourClass& behaviourClass() const override { return describeClass(); }                        \
                                                                                                                       \
private:                                                                                                               \
    friend class ::tether::Describe<Class>;                                                                            \
    static void describe(::tether::Describe<Class>& d);                                                                \
                                                                                                                       \
public:

/// For a class that lives in one header (tests, benchmarks): it defines
/// `static void describe(tether::Describe<Class>& d)` inline; the description
/// is made on first use and is not in behaviourClasses().
#define TETHER_BEHAVIOUR_INLINE(Class)                                                                                 \
public:                                                                                                                \
    using TetherDescribedClass = Class;                                                                                \
    static const ::tether::BehaviourClass& describeClass() {                                                           \
        static const ::tether::BehaviourClass c = ::tether::Describe<Class>::make(#Class);                             \
        return c;                                                                                                      \
    }                                                                                                                  \
    const ::tether::BehaviourClass& behaviourClass() const override { return describeClass(); }                        \
                                                                                                                       \
private:                                                                                                               \
    friend class ::tether::Describe<Class>;                                                                            \
                                                                                                                       \
public:

/// In the class's .cpp: the body fills `d`, a Describe<Class>. It is a member of
/// the class, so it may name private fields.
#define TETHER_DESCRIBE(Class, d)                                                                                      \
    const ::tether::BehaviourClass& Class::describeClass() {                                                           \
        static const ::tether::BehaviourClass c = ::tether::Describe<Class>::make(#Class);                             \
        return c;                                                                                                      \
    }                                                                                                                  \
    [[maybe_unused]] static const bool tetherRegistered_##Class =                                                      \
        (::tether::registerBehaviourClass(#Class, &Class::describeClass), true);                                       \
    void Class::describe([[maybe_unused]] ::tether::Describe<Class>& d)
