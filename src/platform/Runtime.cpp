#include "platform/Runtime.h"

#include "platform/PhysicsWorld.h"
#include "platform/Ui.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace tether {

namespace {
Runtime* g_current = nullptr;
constexpr double kEps = 1e-9;
} // namespace

Object* detail::resolve(ObjectId id) {
    return g_current ? g_current->resolve(id) : nullptr;
}

Runtime& Runtime::current() {
    assert(g_current && "no Runtime exists");
    return *g_current;
}
Runtime* Runtime::currentOrNull() { return g_current; }

Runtime::Runtime(RuntimeConfig config)
    : random_(config.seed), resources_(config.assetsRoot) {
    assert(!g_current && "one Runtime at a time");
    g_current = this;
    log_.echo = config.echoLog;
    store_ = std::make_unique<Store>(config.storePath, [this](const std::string& l) { log_.line(l); });
    physics_ = std::make_unique<PhysicsWorld>();
}

Runtime::~Runtime() {
    for (auto& s : sequences_)
        if (s.handle) s.handle.destroy();
    sequences_.clear();
    for (Object* r : roots()) destroyNow(*r);
    physics_.reset();
    g_current = nullptr;
}

// ------------------------------------------------------------------ objects

Object* Runtime::resolve(ObjectId id) const {
    if (id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    return s.generation == id.generation ? s.object.get() : nullptr;
}

Object& Runtime::create(std::string name) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = uint32_t(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.object.reset(new Object(*this, ObjectId{index, s.generation}, std::move(name)));
    s.object->serial_ = nextSerial_++;
    return *s.object;
}

Runtime::BuildScope::BuildScope(Runtime& rt) : rt_(rt) { rt_.buildDepth_++; }
Runtime::BuildScope::~BuildScope() {
    if (--rt_.buildDepth_ == 0) rt_.runPendingLoads();
}

Object* Runtime::instantiate(TemplateRef t, Vec3 position, Quat rotation) {
    if (!t) return nullptr;
    Object* root;
    {
        BuildScope scope(*this);
        root = t->build(*this);
        if (!root) return nullptr;
        root->setName(t->name + "(Clone)");
        root->setPosition(position);
        root->setRotation(rotation);
    }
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
    if (delay > 0) {
        destroys_.push_back({o.id(), time() + delay});
        return;
    }
    destroys_.push_back({o.id(), -1});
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
    auto kids = o.children_;
    for (Object* c : kids) destroyNow(*c);
    if (o.parent_) std::erase(o.parent_->children_, &o);
    o.parent_ = nullptr;
    stopSequencesOf(o);
    for (auto& c : calls_)
        if (c.ownerId == o.id()) c.cancelled = true;
    physics_->objectGone(o);
    for (auto it = o.components_.rbegin(); it != o.components_.rend(); ++it)
        if (!(*it)->removed_) {
            (*it)->onDetach();
            (*it)->removed_ = true;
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
}

Object* Runtime::findWithTag(std::string_view tag) const {
    for (Object* o : allObjects())
        if (o->activeInHierarchy() && o->tag() == tag) return o;
    return nullptr;
}

std::vector<Object*> Runtime::findAllWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    for (Object* o : allObjects())
        if (o->activeInHierarchy() && o->tag() == tag) out.push_back(o);
    return out;
}

Object* Runtime::find(std::string_view name) const {
    for (Object* o : allObjects())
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

std::vector<Object*> Runtime::allObjects() const {
    std::vector<Object*> out;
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

// ------------------------------------------------------------------ behaviours

void Runtime::componentAttached(Component& c) {
    if (auto* b = dynamic_cast<Behaviour*>(&c)) behaviours_.push_back({b, c.object().id()});
    pendingLoad_.push_back({&c, c.object().id()});
    if (buildDepth_ == 0) runPendingLoads();
}

void Runtime::objectActivated(Object& o) {
    if (!o.activeInHierarchy()) return;
    std::vector<Object*> stack{&o};
    while (!stack.empty()) {
        Object* x = stack.back();
        stack.pop_back();
        if (!x->activeInHierarchy()) continue;
        for (auto& c : x->components_)
            if (!c->awake_ && !c->removed_) pendingLoad_.push_back({c.get(), x->id()});
        for (Object* ch : x->children_) stack.push_back(ch);
    }
    if (buildDepth_ == 0) runPendingLoads();
}

bool Runtime::alive(const BRef& r) const {
    Object* o = resolve(r.id);
    return o && !r.b->removed_;
}

bool Runtime::hookable(const BRef& r) const {
    Object* o = resolve(r.id);
    return o && !r.b->removed_ && r.b->awake_ && o->activeInHierarchy() && !o->destroying_;
}

void Runtime::runPendingLoads() {
    while (!pendingLoad_.empty()) {
        auto batch = std::exchange(pendingLoad_, {});
        for (auto& [c, id] : batch) {
            Object* o = resolve(id);
            if (!o || c->removed_ || c->awake_ || !o->activeInHierarchy() || o->destroying_) continue;
            c->awake_ = true;
            c->onAwake();
        }
    }
}

void Runtime::runPendingStarts() {
    runPendingLoads();
    auto snapshot = behaviours_;
    for (auto& r : snapshot)
        if (hookable(r) && !r.b->started_) {
            r.b->started_ = true;
            r.b->onStart();
        }
}

bool Runtime::sendMessage(Object& o, std::string_view method, const Arg& arg) {
    Ref<Object> keep(&o);
    bool found = false;
    std::vector<Behaviour*> bs;
    for (auto& c : o.components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->removed_) bs.push_back(b);
    for (Behaviour* b : bs) {
        if (!keep) break;
        if (b->callMethod(method, arg)) found = true;
    }
    return found;
}

// ------------------------------------------------------------------ scenes

bool Runtime::loadScene(std::string_view name) {
    int i = Registry::instance().sceneIndex(name);
    if (i < 0) {
        log_.line("no scene named '" + std::string(name) + "'");
        return false;
    }
    pendingScene_ = i;
    return true;
}

bool Runtime::loadScene(int index) {
    if (!Registry::instance().scene(index)) {
        log_.line("no scene at index " + std::to_string(index));
        return false;
    }
    pendingScene_ = index;
    return true;
}

void Runtime::applyPendingSceneLoad() {
    if (pendingScene_ < 0) return;
    const SceneDef* def = Registry::instance().scene(pendingScene_);
    sceneIndex_ = pendingScene_;
    pendingScene_ = -1;
    for (Object* r : roots())
        if (!r->survives_) destroyNow(*r);
    pointers_.clear();
    sceneName_ = def->name;
    levelLoadTime_ = time_;
    fixedTime_ = time_;  // a scene's physics steps count from its load
    BuildScope scope(*this);
    def->build(*this);
}

// ------------------------------------------------------------------ frame

void Runtime::frame(double realSeconds) {
    frameCount_++;
    realTime_ += realSeconds;
    debugDraw_.beginFrame(realTime_);
    deltaTime_ = float(realSeconds * timeScale_);
    time_ += realSeconds * timeScale_;
    runPendingLoads();

    processInput();  // 1

    int steps = 0;  // 2 (with 3 before each step)
    while (fixedTime_ + kPhysicsStep <= time_ + kEps) {
        if (steps == kMaxStepsPerFrame) {
            fixedTime_ = time_;  // too far behind: drop the backlog rather than spiral
            break;
        }
        physicsStep();
        steps++;
    }

    runPendingStarts();  // 3

    for (auto& r : std::vector<BRef>(behaviours_))  // 4
        if (hookable(r)) r.b->onFrame();

    runSequences();  // 5
    runCalls();

    endOfFrame();  // 7
}

void Runtime::physicsStep() {
    fixedTime_ += kPhysicsStep;
    inPhysicsStep_ = true;
    runPendingStarts();
    for (auto& r : std::vector<BRef>(behaviours_))
        if (hookable(r)) r.b->onPhysicsStep();
    physics_->step(float(kPhysicsStep));

    auto deliver = [this](Collider* own, ObjectId ownId, Collider* other, ObjectId otherId, int kind) {
        Object* o = resolve(ownId);
        Object* x = resolve(otherId);
        if (!o || !x || own->isRemoved() || other->isRemoved()) return;
        Contact contact{*x, *other, *own};
        std::vector<BRef> bs;
        for (auto& c : o->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) bs.push_back({b, ownId});
        for (auto& r : bs) {
            if (!hookable(r) || !resolve(otherId)) continue;
            if (kind == 0) r.b->onTriggerEnter(contact);
            else if (kind == 1) r.b->onCollisionEnter(contact);
            else r.b->onTriggerStay(contact);
        }
    };
    for (auto& e : physics_->takeEvents()) {
        int kind = e.trigger ? 0 : 1;
        deliver(e.a, e.aId, e.b, e.bId, kind);
        deliver(e.b, e.bId, e.a, e.aId, kind);
    }
    auto overlaps = physics_->overlaps();
    for (auto& ov : overlaps) {
        deliver(ov.a, ov.aId, ov.b, ov.bId, 2);
        deliver(ov.b, ov.bId, ov.a, ov.aId, 2);
    }
    inPhysicsStep_ = false;
}

float Runtime::physicsAlpha() const {
    double a = (time_ - fixedTime_) / kPhysicsStep;
    return float(std::clamp(a, 0.0, 1.0));
}

RayHit Runtime::raycast(Vec2 origin, Vec2 direction, float distance) const {
    RayHit hit = physics_->raycast(origin, direction, distance);
    float len = direction.length();
    if (len > 0) {
        // A miss is drawn a screen or two long rather than a million units.
        Vec2 end = hit.hit ? hit.point : origin + direction * (std::min(distance, 200.0f) / len);
        debugDraw_.line(origin, end, hit.hit ? Color{1, 0.9f, 0.2f, 1} : Color{0.6f, 0.6f, 0.6f, 0.6f});
    }
    return hit;
}

Vec2 Runtime::gravity() const {
    b2Vec2 g = physics_->world().GetGravity();
    return {g.x, g.y};
}
void Runtime::setGravity(Vec2 g) { physics_->world().SetGravity(b2Vec2(g.x, g.y)); }

void Runtime::endOfFrame() {
    reapSequences();
    std::vector<ObjectId> due;
    std::erase_if(destroys_, [&](const PendingDestroy& d) {
        if (d.due <= time_ + kEps) {
            due.push_back(d.id);
            return true;
        }
        return false;
    });
    for (ObjectId id : due)
        if (Object* o = resolve(id)) destroyNow(*o);
    if (pendingScene_ >= 0) applyPendingSceneLoad();
    std::erase_if(behaviours_, [this](const BRef& r) { return !alive(r); });
    std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}

// ------------------------------------------------------------------ sequences

void WaitSeconds::await_suspend(Sequence::Handle h) const noexcept {
    h.promise().resumeAt = Runtime::current().time() + seconds;
    h.promise().waitFrame = false;
}

void Runtime::startSequence(Behaviour& b, Sequence s) {
    Object& o = b.object();
    if (!o.activeInHierarchy() || o.isDestroying()) {
        log_.line("sequence not started: '" + o.name() + "' is inactive");
        return;
    }
    Sequence::Handle h = s.release();
    if (!h) return;
    sequences_.push_back({&b, o.id(), h, frameCount_});
    size_t index = sequences_.size() - 1;
    h.promise().waitFrame = false;
    h.resume();
    if (h.done()) sequences_[index].dead = true;
    sequences_[index].suspendedFrame = frameCount_;
}

void Runtime::stopSequencesOf(Object& o) {
    for (auto& s : sequences_)
        if (s.ownerId == o.id()) s.dead = true;
}

void Runtime::runSequences() {
    size_t n = sequences_.size();
    for (size_t i = 0; i < n; ++i) {
        Running& s = sequences_[i];
        if (s.dead || !s.handle) continue;
        if (!resolve(s.ownerId) || s.owner->removed_) {  // its behaviour was removed
            s.dead = true;
            continue;
        }
        auto& p = s.handle.promise();
        bool ready = p.waitFrame ? frameCount_ > s.suspendedFrame : p.resumeAt <= time_ + kEps;
        if (!ready) continue;
        Sequence::Handle h = s.handle;
        p.waitFrame = false;
        h.resume();
        // The vector may have grown during the resume; index again.
        if (h.done()) sequences_[i].dead = true;
        sequences_[i].suspendedFrame = frameCount_;
    }
    reapSequences();
}

void Runtime::reapSequences() {
    for (auto& s : sequences_)
        if (s.dead && s.handle) {
            s.handle.destroy();
            s.handle = {};
        }
    std::erase_if(sequences_, [](const Running& s) { return !s.handle; });
}

// ------------------------------------------------------------------ calls

void Runtime::invoke(Behaviour& b, const std::string& method, float delay, float period) {
    calls_.push_back({&b, b.object().id(), method, time() + std::max(delay, 0.0f), period, callOrder_++});
}

void Runtime::cancelInvoke(const Behaviour& b, const std::string* method) {
    for (auto& c : calls_)
        if (c.owner == &b && c.ownerId == b.object().id() && (!method || c.method == *method))
            c.cancelled = true;
}

bool Runtime::isInvoking(const Behaviour& b, const std::string& method) const {
    for (auto& c : calls_)
        if (!c.cancelled && c.owner == &b && c.ownerId == b.object().id() && c.method == method)
            return true;
    return false;
}

void Runtime::runCalls() {
    std::vector<size_t> due;
    for (size_t i = 0; i < calls_.size(); ++i)
        if (!calls_[i].cancelled && calls_[i].due <= time_ + kEps) due.push_back(i);
    std::sort(due.begin(), due.end(), [this](size_t a, size_t b) {
        if (calls_[a].due != calls_[b].due) return calls_[a].due < calls_[b].due;
        return calls_[a].order < calls_[b].order;
    });
    for (size_t i : due) {
        if (calls_[i].cancelled) continue;
        Object* o = resolve(calls_[i].ownerId);
        if (!o || calls_[i].owner->removed_) {
            calls_[i].cancelled = true;
            continue;
        }
        Behaviour* b = calls_[i].owner;
        std::string method = calls_[i].method;
        float period = calls_[i].period;
        if (period < 0) calls_[i].cancelled = true;
        else calls_[i].due += std::max(double(period), kPhysicsStep / 100);
        // An inactive object's calls keep their schedule but do not run.
        if (!o->activeInHierarchy() || o->isDestroying()) continue;
        if (!b->hasMethod(method)) {
            log_.line("'" + o->name() + "' has no method '" + method + "' to call");
            calls_[i].cancelled = true;
            continue;
        }
        b->callMethod(method);  // may add calls: calls_[i] is re-read by index above
    }
}

// ------------------------------------------------------------------ input

// Keys bound to an active widget become a touch on its centre, so the keyboard
// goes through the same code as a finger.
void Runtime::keysToTouches() {
    std::vector<InputEvent> out;
    for (InputEvent& e : input_.queue_) {
        bool isKey = e.kind == InputEvent::Kind::KeyDown || e.kind == InputEvent::Kind::KeyUp;
        std::string key = isKey ? Input::normalizeKey(e.key) : std::string();
        auto held = isKey ? keyTouches_.find(key) : keyTouches_.end();
        if (isKey && e.kind == InputEvent::Kind::KeyUp && held != keyTouches_.end()) {
            out.push_back({InputEvent::Kind::TouchUp, held->second.first, held->second.second, {}});
            keyTouches_.erase(held);
            continue;
        }
        if (isKey && e.kind == InputEvent::Kind::KeyDown) {
            if (held != keyTouches_.end()) continue;  // already down
            Object* bound = nullptr;
            for (Object* o : allObjects()) {
                Widget* w = o->get<Widget>();
                if (w && !w->keys.empty() && o->activeInHierarchy() && !o->isDestroying() &&
                    std::find(w->keys.begin(), w->keys.end(), key) != w->keys.end()) {
                    bound = o;
                    break;
                }
            }
            if (bound) {
                int id = kKeyTouchBase + nextKeyTouch_++;
                Vec2 at = bound->get<Widget>()->screenRect().center();
                keyTouches_[key] = {id, at};
                out.push_back({InputEvent::Kind::TouchDown, id, at, {}});
                continue;
            }
        }
        out.push_back(std::move(e));
    }
    input_.queue_ = std::move(out);
}

void Runtime::processInput() {
    keysToTouches();
    for (auto& e : input_.beginFrame()) {
        switch (e.kind) {
        case InputEvent::Kind::TouchDown: pointerDown(e); break;
        case InputEvent::Kind::TouchMove: pointerMove(e); break;
        case InputEvent::Kind::TouchUp: pointerUp(e); break;
        default: break;
        }
    }
}

static bool takesPointer(const Object& o) {
    if (auto* i = o.get<Image>(); i && i->raycastTarget) return true;
    if (auto* t = o.get<Text>(); t && t->raycastTarget) return true;
    return o.get<Button>() || o.get<Toggle>();
}

static bool handlesPointer(const Object& o) {
    return o.get<Button>() || o.get<Toggle>() || o.get<Behaviour>();
}

Object* Runtime::hitTest(Vec2 screen) const {
    Object* top = nullptr;
    for (Object* o : allObjects()) {  // drawing order: later is on top
        if (!o->activeInHierarchy() || o->isDestroying()) continue;
        Widget* w = o->get<Widget>();
        if (!w || !takesPointer(*o)) continue;
        if (w->screenRect().contains(screen)) top = o;
    }
    for (Object* o = top; o; o = o->parent())
        if (handlesPointer(*o)) return o;
    return top;
}

void Runtime::deliverPointer(Object* target, int kind) {
    if (!target) return;
    if (Button* b = target->get<Button>()) b->pressed_ = (kind == 0);
    std::vector<BRef> bs;
    for (auto& c : target->components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) bs.push_back({b, target->id()});
    for (auto& r : bs) {
        if (!hookable(r)) continue;
        if (kind == 0) r.b->onPointerDown();
        else if (kind == 1) r.b->onPointerUp();
        else r.b->onPointerExit();
    }
}

void Runtime::pointerDown(const InputEvent& e) {
    std::erase_if(pointers_, [&](const PointerState& p) { return p.id == e.id; });
    Object* target = hitTest(e.position);
    PointerState ps{e.id, target ? target->id() : ObjectId{}, target ? target->id() : ObjectId{}};
    pointers_.push_back(ps);
    deliverPointer(target, 0);
}

void Runtime::pointerMove(const InputEvent& e) {
    for (auto& p : pointers_) {
        if (p.id != e.id) continue;
        Object* now = hitTest(e.position);
        ObjectId nowId = now ? now->id() : ObjectId{};
        if (nowId == p.hover) return;
        Object* old = resolve(p.hover);
        p.hover = nowId;
        if (old) deliverPointer(old, 2);
        if (now && nowId == p.pressed)
            if (Button* b = now->get<Button>()) b->pressed_ = true;
        return;
    }
}

void Runtime::pointerUp(const InputEvent& e) {
    auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](const PointerState& p) { return p.id == e.id; });
    if (it == pointers_.end()) return;
    PointerState p = *it;
    pointers_.erase(it);
    Object* pressed = resolve(p.pressed);
    Object* under = hitTest(e.position);
    Ref<Object> hover(resolve(p.hover));
    if (pressed) deliverPointer(pressed, 1);
    if (pressed && under == pressed && pressed->activeInHierarchy()) {
        if (Button* b = pressed->get<Button>(); b && b->interactable) b->click();
        if (Toggle* t = pressed->get<Toggle>(); t && t->interactable) t->set(!t->isOn);
    }
    if (Object* h = hover.get()) deliverPointer(h, 2);
}

} // namespace tether
