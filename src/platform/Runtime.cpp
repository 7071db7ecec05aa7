#include "platform/Runtime.h"

#include "platform/Assert.h"
#include "platform/PhysicsWorld.h"
#include "platform/Ui.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <limits>
#include <utility>

namespace tether {

namespace {
Runtime* g_current = nullptr;
constexpr double kEps = 1e-9;
} // namespace

void Runtime::makeCurrent(Runtime* rt) {
    g_current = rt;
    if (!rt) detail::g_liveSlots = {};
    else rt->slotsMoved();
}

Runtime& Runtime::current() {
    if (!g_current) { // nothing can go on without one
        std::fprintf(stderr, "Runtime::current(): no Runtime exists\n");
        std::abort();
    }
    return *g_current;
}
Runtime* Runtime::currentOrNull() { return g_current; }
Runtime* Runtime::exchangeCurrent(Runtime* rt) {
    Runtime* was = g_current;
    makeCurrent(rt);
    return was;
}

void Runtime::slotsMoved() const {
    if (g_current == this) detail::g_liveSlots = {slots_.data(), slots_.size(), epoch_};
}

namespace {
uint32_t g_epochs = 0;
} // namespace

struct Runtime::StepScratch {
    std::vector<PhysicsWorld::Overlap> overlaps; // each step's copy of the overlaps
};

Runtime::Runtime(RuntimeConfig config) : random_(config.seed), resources_(config.assetsRoot), epoch_(++g_epochs) {
    TETHER_ASSERT(!g_current && "one Runtime at a time"); // the newest is the current one
    makeCurrent(this);
    log_.echo = config.echoLog;
    setAssertLog([this](const std::string& l) { log_.line(l); });
    store_ = std::make_unique<Store>(
        config.storePath, [this](const std::string& l) { log_.line(l); },
        config.storeChecksLater ? Store::Checks::Later : Store::Checks::AtOpen);
    physics_ = std::make_unique<PhysicsWorld>();
    stepScratch_ = std::make_unique<StepScratch>();
}

Runtime::~Runtime() {
    // Quit is the one place that waits for the file (a bounded while), and the
    // game's transactions are written while this runtime still stands.
    store_->flushAtQuit();
    for (auto& s : sequences_)
        if (s.handle) s.handle.destroy();
    sequences_.clear();
    physics_->beforeTeardown();
    tearingDown_ = true;
    for (Object* r : roots()) destroyNow(*r);
    tagIndex_.clear();
    physics_.reset();
    setAssertLog({});
    makeCurrent(nullptr);
}

// ------------------------------------------------------------------ behaviours

void Runtime::componentAttached(Component& c) {
    objectsChanged();
    keepListed(c);
    if (Behaviour* b = c.asBehaviour()) {
        const BehaviourClass& k = b->behaviourClass();
        BRef r{b, c.object().id()};
        starting_.push_back(r);
        startsMayBeDue();
        if (k.has(HookFrame)) frameHooks_.push_back(r);
        if (k.has(HookPhysicsStep)) stepHooks_.push_back(r);
    }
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

void Runtime::fault(Component& c, std::string_view hook, std::string_view what) noexcept {
    try {
        std::string who = c.object().path() + " " + std::string(c.typeName());
        log_.line(who + "." + std::string(hook) + ": " + std::string(what));
        if (c.faults_ < kMaxFaults && ++c.faults_ == kMaxFaults) {
            c.hooksOff_ = true;
            hooksTurnedOff_ = true;
            log_.line(who + ": " + std::to_string(kMaxFaults) + " faults, its hooks are off");
        }
    } catch (...) {
        // Out of memory while saying so: the fault is still counted.
        if (c.faults_ < kMaxFaults && ++c.faults_ == kMaxFaults) {
            c.hooksOff_ = true;
            hooksTurnedOff_ = true;
        }
    }
}

void Runtime::runPendingLoads() {
    while (!pendingLoad_.empty()) {
        auto batch = std::exchange(pendingLoad_, {});
        for (auto& [comp, id] : batch) {
            Component* c = comp; // a lambda may not capture a structured binding (clang before 16)
            Object* o = resolve(id);
            if (!o || c->removed_ || c->awake_ || !o->activeInHierarchy() || o->destroying_) continue;
            c->awake_ = true;
            startsMayBeDue();
            if (Behaviour* b = c->asBehaviour()) checkRequired(*b);
            if (!c->hooksOff_) fenced(*c, "onLoad", [c] { c->onAwake(); });
        }
    }
}

// A scene builder that leaves a reference unset is a fault of the scene data:
// say which object and which field, once, when the object loads.
void Runtime::checkRequired(Behaviour& b) {
    for (const std::string& f : b.behaviourClass().missingRequired(b))
        log_.line("scene '" + sceneName_ + "': '" + b.object().path() + "': " + std::string(b.typeName()) + "." + f +
                  " is not set");
}

void Runtime::runPendingStarts() {
    runPendingLoads();
    // Behaviours of inactive objects wait in the list, often for the whole scene: they are
    // looked at again only after something that can make one startable (a new one, a load,
    // an object becoming active). What a start does meanwhile is seen by the next call.
    if (startsCheckedAt_ == startsVersion_) return;
    startsCheckedAt_ = startsVersion_;
    size_t n = starting_.size();
    bool anyStarted = false;
    for (size_t i = 0; i < n; ++i) {
        BRef r = starting_[i]; // the list may grow while hooks run
        if (!hookable(r) || r.b->started_) continue;
        r.b->started_ = true;
        anyStarted = true;
        if (r.b->behaviourClass().has(HookStart)) fenced(*r.b, "onStart", [&r] { r.b->onStart(); });
    }
    if (anyStarted) std::erase_if(starting_, [this](const BRef& r) { return !alive(r) || r.b->started_; });
}

bool Runtime::sendMessage(Object& o, std::string_view method, const Arg& arg) {
    Ref<Object> keep(&o);
    bool found = false;
    std::vector<Behaviour*> bs;
    for (auto& c : o.components_)
        if (Behaviour* b = c->asBehaviour(); b && !b->removed_) bs.push_back(b);
    for (Behaviour* b : bs) {
        if (!keep) break;
        if (!b->hasMethod(method)) continue;
        found = true;
        fenced(*b, method, [&] { b->callMethod(method, arg); });
    }
    return found;
}

bool Runtime::raise(AppEvent e) {
    for (Object* o : allObjects()) {
        if (!o->activeInHierarchy() || o->destroying_) continue;
        Ref<Object> keep(o);
        for (size_t i = 0; i < o->components_.size() && keep; ++i) {
            Behaviour* b = o->components_[i]->asBehaviour();
            if (!b || b->removed_ || b->hooksOff_ || !b->awake_ || !b->behaviourClass().has(HookAppEvent)) continue;
            bool taken = false;
            fenced(*b, "onAppEvent", [&] { taken = b->onAppEvent(e); });
            if (taken) return true;
        }
    }
    return false;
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

// A scene that asks for another while it loads (a level that cannot be played
// sends the menu) is replaced in the same end of frame, before any frame of it
// runs; a few in a row at most, so that two scenes asking for each other still
// give frames.
void Runtime::applyPendingSceneLoad() {
    if (pendingScene_ < 0) return;
    store_->flush(); // a safe point: what the old scene saved goes to the file first
    for (int i = 0; i < kMaxLoadsInARow && pendingScene_ >= 0; ++i) loadPendingScene();
}

void Runtime::loadPendingScene() {
    const SceneDef* def = Registry::instance().scene(pendingScene_);
    sceneIndex_ = pendingScene_;
    pendingScene_ = -1;
    physics_->beforeTeardown();
    destroyScene();
    physics_->afterTeardown();
    // The old scene's pending destroys would otherwise wait out their delay.
    std::erase_if(destroys_, [this](const PendingDestroy& d) { return !resolve(d.id); });
    pointers_.clear();
    sceneName_ = def->name;
    sceneStarting_ = true;
    sceneRandomStart_ = random_.position();
    levelLoadTime_ = time_;
    fixedTime_ = time_; // a scene's physics steps count from its load
    BuildScope scope(*this);
    try {
        def->build(*this);
    } catch (const std::exception& e) {
        log_.line("scene '" + sceneName_ + "': its builder stopped: " + e.what());
    } catch (...) {
        log_.line("scene '" + sceneName_ + "': its builder stopped by an unknown exception");
    }
    scope.finish();
}

// ------------------------------------------------------------------ frame

void Runtime::frame(double realSeconds) {
    frameCount_++;
    realTime_ += realSeconds;
    debugDraw_.beginFrame(realTime_);
    deltaTime_ = float(realSeconds * timeScale_);
    time_ += realSeconds * timeScale_;
    // Hooks are fenced one by one; this guard is the last resort for the
    // runtime's own code, so that no exception leaves the frame.
    auto guarded = [this](const char* phase, auto&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            inPhysicsStep_ = false;
            log_.line("frame " + std::to_string(frameCount_) + ": " + phase + " stopped: " + e.what());
        } catch (...) {
            inPhysicsStep_ = false;
            log_.line("frame " + std::to_string(frameCount_) + ": " + phase + " stopped by an unknown error");
        }
    };
    guarded("scene load", [&] { runPendingLoads(); });

    guarded("input", [&] { // 1
        if (!std::exchange(sceneStarting_, false)) return processInput();
        std::vector<InputEvent> held = std::exchange(input_.queue_, {});
        processInput();
        input_.queue_.insert(input_.queue_.begin(), held.begin(), held.end());
    });

    guarded("physics", [&] {
        int steps = 0; // 2 (with 3 before each step)
        while (fixedTime_ + kPhysicsStep <= time_ + kEps) {
            if (steps == kMaxStepsPerFrame) {
                fixedTime_ = time_; // too far behind: drop the backlog rather than spiral
                break;
            }
            steps++;
            physicsStep();
        }
    });

    guarded("start", [&] { runPendingStarts(); }); // 3

    guarded("frame hooks", [&] {
        for (size_t i = 0, n = frameHooks_.size(); i < n; ++i) { // 4
            BRef r = frameHooks_[i];                             // the list may grow while hooks run
            if (hookable(r)) fenced(*r.b, "onFrame", [&r] { r.b->onFrame(); });
        }
    });

    guarded("sequences", [&] { runSequences(); }); // 5
    guarded("calls", [&] { runCalls(); });

    guarded("end of frame", [&] { endOfFrame(); }); // 7
}

void Runtime::physicsStep() {
    fixedTime_ += kPhysicsStep;
    inPhysicsStep_ = true;
    runPendingStarts();
    for (size_t i = 0, n = stepHooks_.size(); i < n; ++i) {
        BRef r = stepHooks_[i];
        if (hookable(r)) fenced(*r.b, "onPhysicsStep", [&r] { r.b->onPhysicsStep(); });
    }
    physics_->step(float(kPhysicsStep));

    auto deliver = [this](Collider* own, ObjectId ownId, Collider* other, ObjectId otherId, ContactKind kind) {
        Object* o = resolve(ownId);
        Object* x = resolve(otherId);
        if (!o || !x || own->isRemoved() || other->isRemoved()) return;
        Contact contact{*x, *other, *own};
        Hook hook = kind == ContactKind::TriggerEnter     ? HookTriggerEnter
                    : kind == ContactKind::CollisionEnter ? HookCollisionEnter
                                                          : HookTriggerStay;
        // The behaviours are listed before any runs (a hook may add or remove some); the list
        // lives on in contactHooks_ so that a step's contacts make no new one each.
        const size_t first = contactHooks_.size();
        for (auto& c : o->components_)
            if (Behaviour* b = c->asBehaviour(); b && b->behaviourClass().has(hook))
                contactHooks_.push_back({b, ownId});
        for (size_t i = first; i < contactHooks_.size(); ++i) {
            const BRef r = contactHooks_[i];
            if (!hookable(r) || !resolve(otherId)) continue;
            switch (kind) {
            case ContactKind::TriggerEnter:
                fenced(*r.b, "onTriggerEnter", [&] { r.b->onTriggerEnter(contact); });
                break;
            case ContactKind::CollisionEnter:
                fenced(*r.b, "onCollisionEnter", [&] { r.b->onCollisionEnter(contact); });
                break;
            case ContactKind::TriggerStay: fenced(*r.b, "onTriggerStay", [&] { r.b->onTriggerStay(contact); }); break;
            }
        }
        contactHooks_.resize(first);
    };
    contactHooks_.clear();
    for (auto& e : physics_->takeEvents()) {
        deliver(e.a, e.aId, e.b, e.bId, e.kind);
        deliver(e.b, e.bId, e.a, e.aId, e.kind);
    }
    // A copy, as hooks may end overlaps; made into the last step's copy, which keeps its room.
    std::vector<PhysicsWorld::Overlap> overlaps = std::move(stepScratch_->overlaps);
    overlaps.assign(physics_->overlaps().begin(), physics_->overlaps().end());
    for (auto& ov : overlaps) {
        deliver(ov.a, ov.aId, ov.b, ov.bId, ov.kind);
        deliver(ov.b, ov.bId, ov.a, ov.aId, ov.kind);
    }
    stepScratch_->overlaps = std::move(overlaps);
    inPhysicsStep_ = false;
}

float Runtime::physicsAlpha() const {
    double a = (time_ - fixedTime_) / kPhysicsStep;
    return float(std::clamp(a, 0.0, 1.0));
}

RayHit Runtime::raycast(Vec2 origin, Vec2 direction, float distance, const Object* ignore) const {
    RayHit hit = physics_->raycast(origin, direction, distance, ignore);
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
    // The frame's saves go to the file here; a file another program holds is
    // tried again on a later frame, so no frame waits for it.
    store_->flush();
    if (pendingScene_ >= 0) applyPendingSceneLoad();
    // A hook list loses an entry only when its object or behaviour goes, which moves
    // objectsVersion(), or when faults turn its hooks off: with neither since the last sweep
    // there is nothing to sweep.
    if (objectsVersion_ != hooksSweptAt_ || hooksTurnedOff_) {
        auto dead = [this](const BRef& r) { return !alive(r) || r.b->hooksOff_; };
        std::erase_if(starting_, dead);
        std::erase_if(frameHooks_, dead);
        std::erase_if(stepHooks_, dead);
        hooksSweptAt_ = objectsVersion_;
        hooksTurnedOff_ = false;
    }
    std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}

} // namespace tether
