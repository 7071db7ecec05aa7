// Weak handles to scene objects and their components. A handle reads as empty
// once its object is destroyed (which includes every object of a replaced scene),
// so game code never holds a pointer that can dangle across frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace tether {

class Object;

/// Slot index plus generation, and the epoch of the runtime that made it: a
/// stale id (its object gone, or its runtime replaced) is detected, not followed.
struct ObjectId {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;
    uint32_t epoch = 0;
    friend bool operator==(ObjectId, ObjectId) = default;
    bool isNull() const { return index == UINT32_MAX; }
};

namespace detail {
/// A runtime's place for one object: a destroyed object's slot counts one generation on.
struct ObjectSlot {
    std::unique_ptr<Object> object;
    uint32_t generation = 1;
};
/// The current runtime's slots, as every reference read sees them without a call
/// (kept by the Runtime whenever its slots move or another runtime becomes current).
struct LiveSlots {
    const ObjectSlot* data = nullptr;
    size_t size = 0;
    uint32_t epoch = 0; // no runtime's: every id is stale
};
inline LiveSlots g_liveSlots;

/// The live object for an id in the current runtime, or nullptr. Valid for the current frame only.
inline Object* resolve(ObjectId id) {
    const LiveSlots& live = g_liveSlots;
    if (id.epoch != live.epoch || id.index >= live.size) return nullptr;
    const ObjectSlot& s = live.data[id.index];
    return s.generation == id.generation ? s.object.get() : nullptr;
}
} // namespace detail

/// Weak handle to an Object or to a component (Behaviour, Body, Widget, ...).
/// Components live as long as their object; a removed component reads empty too.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p); // defined in Object.h, where Object is complete
    Ref(T& p) : Ref(&p) {}
    template <class U> Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

    T* get() const;
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    ObjectId id() const { return id_; }
    /// True for a handle that was never set (as opposed to one whose target died).
    bool isNull() const { return id_.isNull(); }
    void reset() { *this = Ref(); }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }

private:
    ObjectId id_;
    T* ptr_ = nullptr;
};

} // namespace tether
