// The runtime's object store: slots with generations, creation, templates,
// destroys, lookups by tag, name and path.
#include "platform/Runtime.h"

#include "platform/PhysicsWorld.h"

#include <algorithm>

namespace tether {

// ------------------------------------------------------------------ objects

Object& Runtime::create(std::string name) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = uint32_t(slots_.size());
        slots_.emplace_back();
        slotsMoved();
    }
    Slot& s = slots_[index];
    s.object.reset(new Object(*this, ObjectId{index, s.generation, epoch_}, std::move(name)));
    s.object->serial_ = nextSerial_++;
    objectsChanged();
    return *s.object;
}

Runtime::BuildScope::BuildScope(Runtime& rt) : rt_(rt) { rt_.buildDepth_++; }
Runtime::BuildScope::~BuildScope() {
    if (open_) rt_.buildDepth_--;
}
void Runtime::BuildScope::finish() {
    if (!open_) return;
    open_ = false;
    if (--rt_.buildDepth_ == 0) rt_.runPendingLoads();
}

Object* Runtime::instantiate(TemplateRef t, Vec3 position, Quat rotation) {
    if (!t) {
        log_.line("nothing to instantiate: the template reference is empty");
        return nullptr;
    }
    BuildScope scope(*this);
    Object* root = t->build(*this);
    if (root) {
        root->setName(t->name + "(Clone)");
        root->setPosition(position);
        root->setRotation(rotation);
    }
    scope.finish();
    return root;
}

Object* Runtime::instantiate(std::string_view name, Vec3 position, Quat rotation) {
    TemplateRef t = Registry::instance().findTemplate(name);
    if (!t) {
        log_.line("no template named '" + std::string(name) + "'");
        return nullptr;
    }
    return instantiate(t, position, rotation);
}

void Runtime::destroy(Object& o, float delay) {
    // A removal asked for every frame (or while paused) keeps the earliest one
    // instead of piling up: a later request never postpones it.
    // The object knows the due time of its request, so that a shot asking every step costs
    // nothing more; the list is searched only when a request comes earlier.
    double due = delay > 0 ? time() + delay : -1;
    if (!o.destroyAsked_) {
        destroys_.push_back({o.id(), due});
        o.destroyAsked_ = true;
        o.destroyDue_ = due;
    } else if (due < o.destroyDue_) {
        auto pending =
            std::find_if(destroys_.begin(), destroys_.end(), [&](const PendingDestroy& d) { return d.id == o.id(); });
        pending->due = due;
        o.destroyDue_ = due;
    }
    if (delay > 0) return;
    std::vector<Object*> stack{&o};
    while (!stack.empty()) {
        Object* x = stack.back();
        stack.pop_back();
        if (!x->destroying_) stopSequencesOf(*x);
        x->destroying_ = true;
        for (Object* c : x->children_) stack.push_back(c);
    }
}

void Runtime::destroyNow(Object& o) {
    // A subtree goes as a whole: the children leave with their parent, not one by one
    // from the front of its list (a parent of thousands would take quadratic time).
    const std::vector<Object*> kids = std::move(o.children_);
    o.children_.clear();
    for (Object* c : kids) {
        c->parent_ = nullptr;
        destroyNow(*c);
    }
    if (o.parent_) std::erase(o.parent_->children_, &o);
    o.parent_ = nullptr;
    stopSequencesOf(o);
    for (auto& c : calls_)
        if (c.ownerId == o.id()) c.cancelled = true;
    physics_->objectGone(o);
    if (!tearingDown_) unindexTag(o);
    for (size_t i = o.components_.size(); i-- > 0;) {
        Component& c = *o.components_[i];
        if (c.removed_) continue;
        c.onDetach();
        c.removed_ = true;
        o.bodyComponentKnown_ = false;
        componentDetached(o, i);
    }
    for (auto& p : pointers_) {
        if (p.pressed == o.id()) p.pressed = {};
        if (p.hover == o.id()) p.hover = {};
    }
    Slot& s = slots_[o.id().index];
    uint32_t index = o.id().index;
    s.object.reset();
    s.generation++;
    freeSlots_.push_back(index);
    objectsChanged();
}

void Runtime::destroyScene() {
    // The tag index forgets the torn-down objects at the end, in one sweep.
    tearingDown_ = true;
    for (Object* r : roots())
        if (!r->survives_) destroyNow(*r);
    tearingDown_ = false;
    for (auto it = tagIndex_.begin(); it != tagIndex_.end();) {
        std::erase_if(it->second, [this](ObjectId id) { return !resolve(id); });
        it = it->second.empty() ? tagIndex_.erase(it) : std::next(it);
    }
}

// Objects keep the default tag unindexed: a scene of thousands of untagged objects
// would otherwise pay for each one's removal from one long list.
void Runtime::indexTag(Object& o, const std::string& oldTag) {
    if (oldTag != kUntagged) {
        auto it = tagIndex_.find(oldTag);
        if (it != tagIndex_.end()) std::erase(it->second, o.id());
    }
    if (o.tag() != kUntagged) tagIndex_[o.tag()].push_back(o.id());
}

void Runtime::unindexTag(Object& o) {
    if (o.tag() == kUntagged) return;
    auto it = tagIndex_.find(o.tag());
    if (it != tagIndex_.end()) std::erase(it->second, o.id());
}

namespace {
// Where an object stands in hierarchy order (roots by creation, then children
// by index): the order allObjects() walks, so tag lookups find what it would.
std::vector<uint64_t> hierarchyKey(const Object& o, uint64_t rootSerial(const Object&)) {
    std::vector<uint64_t> key;
    const Object* x = &o;
    while (const Object* p = x->parent()) {
        const auto& kids = p->children();
        key.push_back(uint64_t(std::find(kids.begin(), kids.end(), x) - kids.begin()));
        x = p;
    }
    key.push_back(rootSerial(*x));
    std::reverse(key.begin(), key.end());
    return key;
}
} // namespace

uint64_t Runtime::serialOf(const Object& o) { return o.serial_; }

std::vector<Object*> Runtime::taggedInOrder(std::string_view tag, bool firstOnly) const {
    std::vector<Object*> out;
    if (tag == kUntagged) { // not indexed: a walk, for a script or a test that asks
        for (Object* o : allObjects())
            if (o->activeInHierarchy() && o->tag() == kUntagged) {
                out.push_back(o);
                if (firstOnly) break;
            }
        return out;
    }
    auto it = tagIndex_.find(std::string(tag));
    if (it == tagIndex_.end()) return out;
    for (ObjectId id : it->second)
        if (Object* o = resolve(id); o && o->activeInHierarchy()) out.push_back(o);
    if (out.size() < 2) return out;
    std::vector<std::pair<std::vector<uint64_t>, Object*>> keyed;
    for (Object* o : out) keyed.push_back({hierarchyKey(*o, &Runtime::serialOf), o});
    if (firstOnly) {
        auto first = std::min_element(keyed.begin(), keyed.end(), [](auto& a, auto& b) { return a.first < b.first; });
        return {first->second};
    }
    std::sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) out[i] = keyed[i].second;
    return out;
}

Object* Runtime::findWithTag(std::string_view tag) const {
    auto found = taggedInOrder(tag, true);
    return found.empty() ? nullptr : found.front();
}

std::vector<Object*> Runtime::findAllWithTag(std::string_view tag) const { return taggedInOrder(tag, false); }

Object* Runtime::find(std::string_view name) const {
    for (Object* o : objectsInOrder())
        if (o->activeInHierarchy() && o->name() == name) return o;
    return nullptr;
}

std::vector<Object*> Runtime::roots() const {
    std::vector<Object*> out;
    for (auto& s : slots_)
        if (s.object && !s.object->parent_) out.push_back(s.object.get());
    std::sort(out.begin(), out.end(), [](Object* a, Object* b) { return a->serial_ < b->serial_; });
    return out;
}

std::vector<Object*> Runtime::allObjects() const { return objectsInOrder(); }

const std::vector<Object*>& Runtime::objectsInOrder() const {
    if (inOrderVersion_ == objectsVersion_) return inOrder_;
    inOrderVersion_ = objectsVersion_;
    std::vector<Object*>& out = inOrder_;
    out.clear();
    std::vector<Object*> stack;
    for (Object* r : roots()) {
        stack.push_back(r);
        while (!stack.empty()) {
            Object* o = stack.back();
            stack.pop_back();
            out.push_back(o);
            for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
        }
    }
    return out;
}

Object* Runtime::findPath(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    Object* o = nullptr;
    if (head.starts_with("tag:")) {
        o = findWithTag(head.substr(4));
    } else {
        for (Object* r : roots())
            if (r->name() == head) {
                o = r;
                break;
            }
    }
    while (o && !rest.empty()) {
        slash = rest.find('/');
        std::string_view name = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        Object* next = nullptr;
        for (Object* c : o->children())
            if (c->name() == name) {
                next = c;
                break;
            }
        o = next;
    }
    return o;
}

} // namespace tether
