#include "platform/Object.h"

#include "platform/PhysicsWorld.h"
#include "platform/Runtime.h"

#include <algorithm>
#include <utility>

namespace tether {

namespace {
Quat inverse(Quat q) { return {-q.x, -q.y, -q.z, q.w}; }
Vec3 mul(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
Vec3 div(Vec3 a, Vec3 b) {
    return {b.x ? a.x / b.x : 0, b.y ? a.y / b.y : 0, b.z ? a.z / b.z : 0};
}
Vec3 worldScale(const Object* o) {
    Vec3 s{1, 1, 1};
    for (; o; o = o->parent()) s = mul(s, o->localScale());
    return s;
}
} // namespace

Object::Object(Runtime& rt, ObjectId id, std::string name)
    : runtime_(&rt), id_(id), name_(std::move(name)) {}

Object::~Object() = default;

void Object::setTag(std::string t) {
    if (t == tag_) return;
    std::string old = std::exchange(tag_, std::move(t));
    runtime_->indexTag(*this, old);
}

Runtime& Component::runtime() const { return object_->runtime(); }

void Object::attach(std::unique_ptr<Component> c) {
    c->object_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    raw->onAttach();
    runtime_->componentAttached(*raw);
}

void Object::remove(Component& c) {
    if (c.removed_ || c.object_ != this) return;
    c.onDetach();
    c.removed_ = true;
}

void Object::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    // A collider without a Body is static at the root and follows a parent below it.
    if (body_ && !get<Body>()) PhysicsWorld::makeColliderOnly(*this, *body_);
    refreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
    runtime_->objectActivated(*this);
}

void Object::refreshActiveInHierarchy(bool parentActive) {
    bool now = active_ && parentActive;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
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
    for (Object* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    Vec3 wp = position();
    Quat wr = rotation();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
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
    auto kids = children_;
    for (Object* c : kids) c->setParent(nullptr);
}

Object* Object::findChild(std::string_view name) const {
    for (Object* c : children_) {
        if (c->name_ == name) return c;
        if (Object* f = c->findChild(name)) return f;
    }
    return nullptr;
}

std::string Object::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

Vec3 Object::position() const {
    if (!parent_) return localPosition_;
    return parent_->position() + parent_->rotation().rotate(mul(worldScale(parent_), localPosition_));
}

Quat Object::rotation() const {
    return parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_;
}

Vec3 Object::localFromWorld(Vec3 p) const {
    if (!parent_) return p;
    return div(inverse(parent_->rotation()).rotate(p - parent_->position()), worldScale(parent_));
}

Quat Object::localFromWorld(Quat q) const {
    return parent_ ? inverse(parent_->rotation()) * q : q;
}

void Object::setPosition(Vec3 p) {
    localPosition_ = localFromWorld(p);
    worldChanged();
}

void Object::setRotation(Quat q) {
    localRotation_ = localFromWorld(q).normalized();
    worldChanged();
}

void Object::followBody(Vec3 p, Quat q) {
    localPosition_ = localFromWorld(p);
    localRotation_ = localFromWorld(q);
}

void Object::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    worldChanged();
}

void Object::setLocalRotation(Quat q) {
    localRotation_ = q.normalized();
    worldChanged();
}

void Object::setLocalScale(Vec3 s) {
    localScale_ = s;
    worldChanged();
}

void Object::rotate(Vec3 axis, float degrees) {
    setLocalRotation(localRotation_ * Quat::axisAngle(axis, degrees));
}

void Object::worldChanged() {
    PhysicsWorld& pw = runtime_->physics();
    pw.teleport(*this);
    for (Object* c : children_)
        c->worldChanged();
}

void Object::keepAcrossSceneLoads() {
    Object* root = this;
    while (root->parent_) root = root->parent_;
    root->survives_ = true;
}

} // namespace tether
