/*
 * Keeps an object's place in the tree, its transform, active state and components, and tells the
 * runtime and physics of changes. Only local placement is stored: world values are worked out
 * through the parents, and the public transform setters check a value, store its local form and
 * then let worldChanged() move the bodies of the whole subtree. Active state likewise runs down
 * from parent to child. Removed components are only marked, so the component list and its parallel
 * type list keep their indices.
 */
#include "platform/Object.h"

#include "platform/Behaviour.h"
#include "platform/PhysicsWorld.h"
#include "platform/Runtime.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <typeindex>
#include <unordered_map>
#include <utility>

namespace tether {

namespace {
// The conjugate, which is the inverse only for a unit quaternion; hence the normalizing wherever
// rotations are set or combined.
Quat inverse(Quat q) { return {-q.x, -q.y, -q.z, q.w}; }
Vec3 mul(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
// An axis with zero scale gives 0 instead of infinity: such a parent flattens every local value to
// the same place, so none can be recovered.
Vec3 div(Vec3 a, Vec3 b) { return {b.x ? a.x / b.x : 0, b.y ? a.y / b.y : 0, b.z ? a.z / b.z : 0}; }
Vec3 worldScale(const Object* o) {
    Vec3 s{1, 1, 1};
    for (; o; o = o->parent()) s = mul(s, o->localScale());
    return s;
}
bool sane(float v) { return std::isfinite(v) && std::fabs(v) <= Object::kMaxCoordinate; }
bool sane(Vec3 v) { return sane(v.x) && sane(v.y) && sane(v.z); }
// A rotation's parts lie in [-1, 1] once normalized; all zero has no direction.
bool sane(Quat q) {
    // The limit on the sum also keeps the squares in normalized() within float range: 1e6 squared
    // is 1e12.
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w) &&
           (q.x != 0 || q.y != 0 || q.z != 0 || q.w != 0) &&
           std::fabs(q.x) + std::fabs(q.y) + std::fabs(q.z) + std::fabs(q.w) <= Object::kMaxCoordinate;
}
std::string valueText(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(v));
    return buf;
}
std::string valueText(Vec3 v) { return "(" + valueText(v.x) + ", " + valueText(v.y) + ", " + valueText(v.z) + ")"; }
std::string valueText(Quat q) {
    return "(" + valueText(q.x) + ", " + valueText(q.y) + ", " + valueText(q.z) + ", " + valueText(q.w) + ")";
}
} // namespace

bool Object::refuse(const char* what, const std::string& value, const Caller& where) const {
    std::string file = where.file;
    if (size_t slash = file.rfind('/'); slash != std::string::npos) file.erase(0, slash + 1);
    runtime_->log().line(path() + ": refused " + what + " " + value + " from " + file + ":" +
                         std::to_string(where.line) + " (" + where.function +
                         "): not finite or past 1e6; kept the old value");
    return false;
}

Object::Object(Runtime& rt, ObjectId id, std::string name) : runtime_(&rt), id_(id), name_(std::move(name)) {}

Object::~Object() = default;

// The old tag goes along to indexTag(), because tag_ already holds the new one by then.
void Object::setTag(std::string t) {
    if (t == tag_) return;
    std::string old = std::exchange(tag_, std::move(t));
    runtime_->indexTag(*this, old);
    runtime_->objectsChanged();
}

Runtime& Component::runtime() const { return object_->runtime(); }

uint32_t detail::componentTypeIndex(const std::type_info& type) {
    static std::unordered_map<std::type_index, uint32_t> indices;
    // The size is read before the insertion, so the first type gets 0, the next 1. A type already
    // present keeps its number.
    return indices.try_emplace(std::type_index(type), uint32_t(indices.size())).first->second;
}

void Object::setName(std::string n) {
    name_ = std::move(n);
    runtime_->objectsChanged();
}

// The owner and both lists are set before onAttach(), so the hook can already find its component
// through get().
void Object::attach(std::unique_ptr<Component> c) {
    c->object_ = this;
    Component* raw = c.get();
    uint32_t type = detail::componentTypeIndex(typeid(*raw));
    components_.push_back(std::move(c));
    componentTypes_.push_back(type);
    bodyComponentKnown_ = false;
    raw->onAttach();
    runtime_->componentAttached(*raw);
}

Behaviour* Object::addBehaviour(std::string_view className) {
    const BehaviourClass* k = findBehaviourClass(className);
    if (!k || !k->create) return nullptr;
    Behaviour* b = k->create();
    attach(std::unique_ptr<Component>(b));
    return b;
}

// onDetach() runs while the component still counts as live. After the mark, get() and getAll()
// skip it, and a second remove() returns at once.
void Object::remove(Component& c) {
    if (c.removed_ || c.object_ != this) return;
    c.onDetach();
    c.removed_ = true;
    bodyComponentKnown_ = false;
    for (size_t i = 0; i < components_.size(); ++i)
        if (components_[i].get() == &c) runtime_->componentDetached(*this, i);
}

void Object::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    // A collider without a Body is static at the root and follows a parent below it.
    if (body_ && !get<Body>()) PhysicsWorld::makeColliderOnly(*this, *body_);
    // Under an inactive parent the object stays inactive in the hierarchy even when its own flag
    // is turned on.
    refreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
    runtime_->objectActivated(*this);
}

void Object::refreshActiveInHierarchy(bool parentActive) {
    bool now = active_ && parentActive;
    // Hooks and physics hear only of a real change: switching a parent off does nothing more to a
    // child that was already off by its own flag.
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        if (now) runtime_->startsMayBeDue();
        runtime_->physics().setActive(*this, now);
        if (!now) runtime_->stopSequencesOf(*this);
        for (auto& c : components_)
            if (!c->removed_) c->onActiveChanged(now);
    }
    for (Object* ch : children_) ch->refreshActiveInHierarchy(activeInHierarchy_);
}

Object* Object::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[size_t(index)];
}

void Object::setParent(Object* parent, bool keepWorldPlacement) {
    if (parent == parent_) return;
    // Starting at the new parent itself also catches an object being put under itself.
    for (Object* p = parent; p; p = p->parent_)
        if (p == this) return; // would make a cycle
    // World placement must be read before parent_ changes, since it is worked out through the old
    // parent. Scale is not converted: the local scale stays and the world scale may change.
    Vec3 wp = position();
    Quat wr = rotation();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    runtime_->hierarchyChanged();
    if (keepWorldPlacement) {
        setPosition(wp);
        setRotation(wr);
    }
    // A collider without a Body is static at the root and follows a parent below it.
    if (body_ && !get<Body>()) PhysicsWorld::makeColliderOnly(*this, *body_);
    refreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
    runtime_->objectActivated(*this);
}

void Object::detachChildren() {
    // A copy, because setParent() erases each child from children_ during the loop.
    auto kids = children_;
    for (Object* c : kids) c->setParent(nullptr);
}

Object* Object::findChild(std::string_view name) const {
    for (Object* c : children_) {
        if (c->name_ == name) return c;
        // The first child's whole subtree is searched before the second child, so a grandchild
        // there wins over a later direct child of the same name.
        if (Object* f = c->findChild(name)) return f;
    }
    return nullptr;
}

std::string Object::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

Vec3 Object::positionUnderParent() const {
    // Scale, then turn, then shift. With the parent at (10, 0, 0), turned 90 degrees about z and
    // scaled by 2, local (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), then (10, 2, 0).
    return parent_->position() + parent_->rotation().rotate(mul(worldScale(parent_), localPosition_));
}

Quat Object::rotationUnderParent() const { return (parent_->rotation() * localRotation_).normalized(); }

Vec3 Object::localFromWorld(Vec3 p) const {
    if (!parent_) return p;
    // The steps of positionUnderParent() undone in reverse: shift back, turn back, divide by
    // scale.
    return div(inverse(parent_->rotation()).rotate(p - parent_->position()), worldScale(parent_));
}

Quat Object::localFromWorld(Quat q) const { return parent_ ? inverse(parent_->rotation()) * q : q; }

void Object::setPosition(Vec3 p, Caller where) {
    if (!sane(p)) return (void)refuse("position", valueText(p), where);
    Vec3 local = localFromWorld(p);
    // A world value in range can still be out of range locally: 100 under a parent at the origin
    // scaled by 1e-5 becomes 1e7. The log shows the world value the caller passed.
    if (!sane(local)) return (void)refuse("position", valueText(p), where);
    localPosition_ = local;
    worldChanged();
}

void Object::setRotation(Quat q, Caller where) {
    if (!sane(q)) return (void)refuse("rotation", valueText(q), where);
    localRotation_ = localFromWorld(q).normalized();
    worldChanged();
}

void Object::followBodyUnderParent(Vec3 p, Quat q) {
    // Stored directly, without worldChanged(), which would teleport the body that just reported
    // this placement.
    localPosition_ = localFromWorld(p);
    localRotation_ = localFromWorld(q);
}

void Object::setLocalPosition(Vec3 p, Caller where) {
    if (!sane(p)) return (void)refuse("local position", valueText(p), where);
    localPosition_ = p;
    worldChanged();
}

void Object::setLocalRotation(Quat q, Caller where) {
    if (!sane(q)) return (void)refuse("local rotation", valueText(q), where);
    // Callers may pass any length: (0, 0, 0, 2) is stored as (0, 0, 0, 1).
    localRotation_ = q.normalized();
    worldChanged();
}

void Object::setLocalScale(Vec3 s, Caller where) {
    // Zero and negative scales pass; div() copes with the zero.
    if (!sane(s)) return (void)refuse("scale", valueText(s), where);
    localScale_ = s;
    worldChanged();
}

namespace {
// The turners (black holes, goals, turrets) turn by the same few angles every step or
// frame: the last turns asked for are kept, so their sine and cosine are worked out once.
// Axis and angle are compared bit for bit, so a kept turn is the one axisAngle() gives.
Quat turnBy(Vec3 axis, float degrees) {
    struct Kept {
        std::array<uint32_t, 4> key;
        Quat turn;
    };
    thread_local std::array<Kept, 4> kept{};
    thread_local size_t filled = 0, next = 0;
    std::array<uint32_t, 4> key; // (std::bit_cast is missing from the browser build's library)
    const float parts[4] = {axis.x, axis.y, axis.z, degrees};
    static_assert(sizeof key == sizeof parts);
    std::memcpy(key.data(), parts, sizeof key);
    // Bitwise comparison tells 0 from -0; such a miss only costs working the turn out again.
    for (size_t i = 0; i < filled; ++i)
        if (kept[i].key == key) return kept[i].turn;
    Quat turn = Quat::axisAngle(axis, degrees);
    kept[next] = {key, turn};
    // Slots are overwritten in turn, oldest first. filled goes 1, 2, 3, then 4 when next wraps to
    // 0, and stays 4.
    next = (next + 1) % kept.size();
    filled = std::max(filled, next == 0 ? kept.size() : next);
    return turn;
}
} // namespace

void Object::rotate(Vec3 axis, float degrees, Caller where) {
    if (!sane(degrees) || !sane(axis)) return (void)refuse("turn", valueText(degrees), where);
    // Multiplying on the right makes the axis the object's own. setLocalRotation() normalizes, so
    // rounding does not build up over many turns.
    setLocalRotation(localRotation_ * turnBy(axis, degrees), where);
}

void Object::worldChanged() {
    PhysicsWorld& pw = runtime_->physics();
    // Each descendant is teleported too, because its world placement is derived from this one.
    pw.teleport(*this);
    for (Object* c : children_) c->worldChanged();
}

void Object::keepAcrossSceneLoads() {
    Object* root = this;
    while (root->parent_) root = root->parent_;
    // The mark goes on the root even when a child asks, so the whole tree is kept together.
    root->survives_ = true;
}

} // namespace tether
