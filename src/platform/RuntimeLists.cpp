// The runtime's kept lists: the components that drawing, sound and the widget
// passes walk each frame, in hierarchy order, without a walk over every object.
#include "platform/Runtime.h"

#include "platform/Components.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace tether {

namespace {

constexpr int8_t kUnlisted = -1, kUnknown = -2;

// Which list a concrete component type belongs to, found once per type.
int8_t listOf(Component* c, uint32_t type) {
    static std::vector<int8_t> kinds;
    if (type >= kinds.size()) kinds.resize(type + 1, kUnknown);
    int8_t& kind = kinds[type];
    if (kind != kUnknown) return kind;
    using L = Runtime::Listed;
    auto is = [&]<class T>(T*) { return detail::componentAs<T>(c, type) != nullptr; };
    if (is((SpriteRenderer*)nullptr) || is((MeshRenderer*)nullptr) || is((ParticleSystem*)nullptr) ||
        is((LineRenderer*)nullptr) || is((SpringJoint*)nullptr))
        kind = int8_t(L::Drawables);
    else if (is((AudioSource*)nullptr)) kind = int8_t(L::AudioSources);
    else if (is((Widget*)nullptr)) kind = int8_t(L::Widgets);
    else if (is((Camera*)nullptr)) kind = int8_t(L::Cameras);
    else if (is((Body*)nullptr)) kind = int8_t(L::Bodies);
    else kind = kUnlisted;
    return kind;
}

bool firstPerObject(Runtime::Listed kind) {
    return kind == Runtime::Listed::Widgets || kind == Runtime::Listed::Cameras || kind == Runtime::Listed::Bodies;
}

} // namespace

void Runtime::keepListed(Component& c) {
    const Object& o = c.object();
    const size_t index = o.components_.size() - 1; // just attached
    const int8_t kind = listOf(&c, o.componentTypes_[index]);
    if (kind < 0) return;
    lists_[size_t(kind)].members.emplace_back(&c, o.id());
    lists_[size_t(kind)].dirty = true;
}

void Runtime::componentDetached(const Object& o, size_t index) {
    objectsChanged();
    const int8_t kind = listOf(o.components_[index].get(), o.componentTypes_[index]);
    if (kind >= 0) lists_[size_t(kind)].dirty = true;
}

void Runtime::hierarchyChanged() {
    objectsChanged();
    for (KeptList& l : lists_)
        if (!l.members.empty()) l.dirty = true;
}

const std::vector<Component*>& Runtime::listed(Listed kind) const {
    if (lists_[size_t(kind)].dirty) orderList(kind);
    return lists_[size_t(kind)].ordered;
}

// Hierarchy order is roots by creation, then children by index, depth first; an
// object's components in the order they were added. Each member's place is the
// list of sibling indices down from its root's creation number; equal places (one
// object's components) keep the order they were attached in.
void Runtime::orderList(Listed kind) const {
    KeptList& l = lists_[size_t(kind)];
    l.dirty = false;
    std::erase_if(l.members, [this](const std::pair<Component*, ObjectId>& m) {
        Object* o = resolve(m.second);
        return !o || m.first->isRemoved();
    });
    std::unordered_map<const Object*, uint64_t> siblingIndex;
    auto indexOf = [&](const Object& child) {
        auto it = siblingIndex.find(&child);
        if (it != siblingIndex.end()) return it->second;
        const auto& kids = child.parent()->children();
        for (size_t i = 0; i < kids.size(); ++i) siblingIndex.emplace(kids[i], uint64_t(i));
        return siblingIndex.at(&child);
    };
    std::vector<std::vector<uint64_t>> places(l.members.size());
    for (size_t i = 0; i < l.members.size(); ++i) {
        std::vector<uint64_t>& key = places[i];
        const Object* x = &l.members[i].first->object();
        for (; x->parent(); x = x->parent()) key.push_back(indexOf(*x));
        key.push_back(x->serial_);
        std::reverse(key.begin(), key.end());
    }
    std::vector<size_t> order(l.members.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return places[a] < places[b]; });
    l.ordered.clear();
    const Object* last = nullptr;
    for (size_t i : order) {
        Component* c = l.members[i].first;
        if (firstPerObject(kind) && &c->object() == last) continue;
        last = &c->object();
        l.ordered.push_back(c);
    }
}

} // namespace tether
