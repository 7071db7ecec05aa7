// A scene object: name, tag, active flag, place in the hierarchy, transform and
// the components attached to it. Objects are owned by the Runtime; everyone else
// holds them through Ref<Object>.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

class b2Body;

namespace tether {

class Body;

namespace detail {
/// A small number per concrete component type, handed out on first sight.
uint32_t componentTypeIndex(const std::type_info& type);

/// `c` as a T, or nullptr. A dynamic_cast per component is slow where it
/// matters (each step, each drawn frame: libstdc++ compares type names as
/// strings), so each concrete type is cast once and the place of its T part
/// remembered. The runtime is single-threaded.
template <class T> struct ComponentCasts {
    static constexpr std::ptrdiff_t kUnknown = std::numeric_limits<std::ptrdiff_t>::min();
    static constexpr std::ptrdiff_t kNotT = std::numeric_limits<std::ptrdiff_t>::max();
    // By concrete type: where its T part lies, kNotT, or kUnknown until first seen.
    static inline std::vector<std::ptrdiff_t> offsets;
    [[gnu::noinline]] static T* learn(Component* c, uint32_t typeIndex) {
        if (typeIndex >= offsets.size()) offsets.resize(typeIndex + 1, kUnknown);
        T* t = dynamic_cast<T*>(c);
        offsets[typeIndex] = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNotT;
        return t;
    }
};
template <class T> T* componentAs(Component* c, uint32_t typeIndex) {
    using Casts = ComponentCasts<T>;
    if (typeIndex >= Casts::offsets.size()) return Casts::learn(c, typeIndex);
    const std::ptrdiff_t offset = Casts::offsets[typeIndex];
    if (offset == Casts::kNotT) return nullptr;
    if (offset == Casts::kUnknown) return Casts::learn(c, typeIndex);
    return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
}
/// False for a behaviour class that does not describe itself: derived from a
/// described one without its own TETHER_BEHAVIOUR, it would take the base's
/// name and hooks and silently lose its own.
template <class T> constexpr bool describesItself() {
    if constexpr (requires { typename T::TetherDescribedClass; })
        return std::is_same_v<typename T::TetherDescribedClass, T>;
    else return true; // not a behaviour
}
} // namespace detail

/// The tag every object has until it is given one.
inline constexpr std::string_view kUntagged = "Untagged";

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    ObjectId id() const { return id_; }
    Runtime& runtime() const { return *runtime_; }

    const std::string& name() const { return name_; }
    void setName(std::string n);
    const std::string& tag() const { return tag_; }
    void setTag(std::string t);
    bool compareTag(std::string_view t) const { return tag_ == t; }

    // --- active state -------------------------------------------------------
    bool activeSelf() const { return active_; }
    /// Active and every ancestor active. Inactive objects get no hooks.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Takes effect at once; deactivating stops the timed sequences of this
    /// object and its children.
    void setActive(bool active);
    /// Destroy was requested; the object goes at the end of the frame.
    bool isDestroying() const { return destroying_; }

    // --- hierarchy ----------------------------------------------------------
    Object* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    /// Child by index, or nullptr when out of range.
    Object* child(int index) const;
    const std::vector<Object*>& children() const { return children_; }
    /// Moves this object under `parent` (nullptr = root). The world placement is kept.
    void setParent(Object* parent, bool keepWorldPlacement = true);
    void detachChildren();
    /// Child by name, searching this object's subtree depth first.
    Object* findChild(std::string_view name) const;
    /// Names from the root down, joined by '/'.
    std::string path() const;

    // --- transform ----------------------------------------------------------
    /// World position. Setting it moves the object's physics body too.
    /// A value that is not finite or lies past kMaxCoordinate is refused before
    /// it reaches physics (the solver never returns from one): the old value stays
    /// and the log names the object and the caller.
    static constexpr float kMaxCoordinate = 1e6f;
    /// Where a call came from (std::source_location is not in every compiler we build with).
    struct Caller {
        const char* file;
        int line;
        const char* function;
        static constexpr Caller current(const char* f = __builtin_FILE(), int l = __builtin_LINE(),
                                        const char* fn = __builtin_FUNCTION()) {
            return {f, l, fn};
        }
    };
    Vec3 position() const { return parent_ ? positionUnderParent() : localPosition_; }
    void setPosition(Vec3 p, Caller where = Caller::current());
    void setPosition(Vec2 p, Caller where = Caller::current()) { setPosition(Vec3{p.x, p.y, 0}, where); }
    Quat rotation() const { return parent_ ? rotationUnderParent() : localRotation_; }
    void setRotation(Quat q, Caller where = Caller::current());
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p, Caller where = Caller::current());
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q, Caller where = Caller::current());
    Vec3 localScale() const { return localScale_; }
    /// Rescaling moves the children (and their bodies) with it.
    void setLocalScale(Vec3 s, Caller where = Caller::current());
    /// Rotates about the object's own axis by `degrees`.
    void rotate(Vec3 axis, float degrees, Caller where = Caller::current());
    /// The object's own up (y) and right (x) directions in the world.
    Vec3 up() const { return rotation().rotate({0, 1, 0}); }
    Vec3 right() const { return rotation().rotate({1, 0, 0}); }

    // --- components ---------------------------------------------------------
    /// Adds a component; the object owns it. Returns it for setting fields.
    template <class T, class... A> T& add(A&&... args) {
        static_assert(detail::describesItself<T>(), "this behaviour class has no TETHER_BEHAVIOUR(Class) of its own");
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    /// Adds a behaviour of the class that TETHER_DESCRIBE names `className`; nullptr
    /// (and nothing added) when no concrete class has that name.
    Behaviour* addBehaviour(std::string_view className);
    /// First live component of type T (or derived from T), or nullptr.
    template <class T> T* get() const {
        for (size_t i = 0; i < components_.size(); ++i)
            if (!components_[i]->isRemoved())
                if (auto* t = detail::componentAs<T>(components_[i].get(), componentTypes_[i])) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> getAll() const {
        std::vector<T*> out;
        for (size_t i = 0; i < components_.size(); ++i)
            if (!components_[i]->isRemoved())
                if (auto* t = detail::componentAs<T>(components_[i].get(), componentTypes_[i])) out.push_back(t);
        return out;
    }
    /// First component of type T in this object or its descendants.
    template <class T> T* getInChildren() const {
        if (auto* t = get<T>()) return t;
        for (Object* ch : children_)
            if (auto* t = ch->getInChildren<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// Detaches a component now; its memory is kept until the object dies.
    void remove(Component& c);

    // --- lifetime -----------------------------------------------------------
    /// Keeps this root object (and its children) across scene loads.
    void keepAcrossSceneLoads();
    bool survivesSceneLoads() const { return survives_; }

private:
    friend class Runtime;
    friend class PhysicsWorld;
    friend struct ObjectAccess;
    Object(Runtime& rt, ObjectId id, std::string name);
    void attach(std::unique_ptr<Component> c);
    void refreshActiveInHierarchy(bool parentActive);
    void worldChanged();
    // Most objects are roots, asked for their placement many times a step: only a child's
    // placement is worked out, out of line.
    Vec3 positionUnderParent() const;
    Quat rotationUnderParent() const;
    // The one place where world placement turns into local placement under the parent.
    Vec3 localFromWorld(Vec3 p) const;
    Quat localFromWorld(Quat q) const;
    /// The physics step moved this object's body: take its placement without
    /// moving the body again.
    void followBody(Vec3 p, Quat q) {
        if (parent_) return followBodyUnderParent(p, q);
        localPosition_ = p;
        localRotation_ = q;
    }
    void followBodyUnderParent(Vec3 p, Quat q);
    /// Logs a refused transform value; always false.
    bool refuse(const char* what, const std::string& value, const Caller& where) const;

    Runtime* runtime_;
    ObjectId id_;
    std::string name_;
    std::string tag_{kUntagged};
    bool active_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    bool survives_ = false;
    bool destroyAsked_ = false; // a destroy is pending in the runtime's list, due at destroyDue_
    double destroyDue_ = 0;
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<uint32_t> componentTypes_; // componentTypeIndex of each, in step with components_
    b2Body* body_ = nullptr;               // owned by the PhysicsWorld
    Body* bodyComponent_ = nullptr;        // get<Body>() as the physics step asks it, once known
    bool bodyComponentKnown_ = false;      // cleared whenever a component comes or goes
    uint64_t serial_ = 0;                  // creation order
};

template <class T> Ref<T>::Ref(T* p) {
    if (!p) return;
    ptr_ = p;
    if constexpr (std::is_base_of_v<Object, T>) id_ = p->id();
    else id_ = p->object().id();
}

template <class T> T* Ref<T>::get() const {
    if (!ptr_ || !detail::resolve(id_)) return nullptr;
    if constexpr (std::is_base_of_v<Object, T>) return ptr_;
    else return ptr_->isRemoved() ? nullptr : ptr_;
}

} // namespace tether
