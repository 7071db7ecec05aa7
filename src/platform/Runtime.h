// The runtime: owns the scene objects and runs frames.
//
// One frame, in this order (Runtime::frame):
//   1. input: queued touch and key events are applied; pointer down/up/exit go to
//      the widgets they hit (topmost first), then click and toggle handlers run.
//      A scene's first frame takes none: what is queued waits for its second, so
//      that a front end's first frame is the runner's `load` (which runs it with
//      no input) and a replay of it matches;
//   2. the physics steps that are due (0..kMaxStepsPerFrame; a scene's steps are
//      counted from its load, every 0.02 s of game time), each:
//        on-start of behaviours not yet started -> physics-step hooks ->
//        Box2D step -> trigger-entry and collision-entry callbacks queued during
//        the step, then while-in-trigger for every overlap still going on;
//   3. on-start of behaviours not yet started (those no step reached);
//   4. frame hooks;
//   5. timed sequences whose wait is over, then delayed and repeating calls due;
//   6. drawing (the front end, after frame() returns);
//   7. end of frame: deferred and due delayed destroys, the store's write of the
//      frame's saves (Store::flush), then a requested scene load (and any load
//      the new scene asks for while it loads).
//
// Objects created during a phase get their hooks from the next phase on. Destroy
// and scene loads are deferred to phase 7, so hooks may destroy, deactivate,
// instantiate or load from anywhere.
//
// Every hook, click, named call and sequence step runs fenced (Runtime::fenced):
// an exception stops only that one call, is logged as "path Class.hook: what",
// and the rest of the phase goes on. A component whose hooks have thrown
// kMaxFaults times gets no more hooks, clicks or timed calls (said once).
#pragma once

#include "platform/Arg.h"
#include "platform/Behaviour.h"
#include "platform/DebugDraw.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Registry.h"
#include "platform/Resources.h"
#include "platform/Store.h"
#include "platform/Ui.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tether {

class PhysicsWorld;

struct RuntimeConfig {
    std::string storePath = ":memory:";
    std::string assetsRoot; // empty: Resources::findRoot()
    uint32_t seed = 0;
    bool echoLog = true;
    /// The store's file checks wait for the front end's first frame (Store::completeOpen).
    bool storeChecksLater = false;
};

class Runtime {
public:
    static constexpr double kPhysicsStep = 0.02; // seconds of game time
    static constexpr int kMaxStepsPerFrame = 8;
    /// Faults after which a component's hooks are off.
    static constexpr int kMaxFaults = 3;
    /// Scene loads one end of frame makes when loading scenes ask for others.
    static constexpr int kMaxLoadsInARow = 4;

    explicit Runtime(RuntimeConfig config = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// The runtime of this game thread (there is one at a time).
    static Runtime& current();
    static Runtime* currentOrNull();
    /// Makes `rt` (or none) the runtime that references resolve through and returns the one
    /// that was. Only for a runtime kept beside the current one: platform/SideRuntime.h.
    static Runtime* exchangeCurrent(Runtime* rt);

    /// Runs one frame; `realSeconds` is the frame's unscaled length.
    void frame(double realSeconds);

    // --- scenes -----------------------------------------------------------------
    /// Requests a load; it happens at the end of the current frame. False if unknown.
    bool loadScene(std::string_view name);
    bool loadScene(int index);
    /// Performs a requested load now (between frames only: the runner and tests),
    /// and those the new scene asks for while it loads.
    void applyPendingSceneLoad();
    const std::string& sceneName() const { return sceneName_; }
    int sceneIndex() const { return sceneIndex_; }
    bool sceneLoadPending() const { return pendingScene_ >= 0; }
    /// From a scene load until its first frame has begun (that frame takes no input).
    bool sceneStarting() const { return sceneStarting_; }
    /// Where the random source stood when the current scene loaded, before its
    /// builder ran: a replay of the level seeks there.
    Random::Position sceneRandomStart() const { return sceneRandomStart_; }

    // --- objects ----------------------------------------------------------------
    /// A new root object in the current scene, active.
    Object& create(std::string name);
    /// Builds a template at a place; the root is named "<template>(Clone)".
    Object* instantiate(TemplateRef t, Vec3 position = {}, Quat rotation = {});
    Object* instantiate(std::string_view templateName, Vec3 position = {}, Quat rotation = {});
    /// Destroys at the end of the frame (or when `delay` seconds of game time have passed).
    /// An object has at most one pending delayed destroy: the earliest asked for.
    void destroy(Object& o, float delay = 0);
    /// Delayed destroys waiting (for tests and the benchmark).
    size_t pendingDestroyCount() const { return destroys_.size(); }
    Object* findWithTag(std::string_view tag) const;
    std::vector<Object*> findAllWithTag(std::string_view tag) const;
    Object* find(std::string_view name) const;
    /// Root objects, the scene's and the surviving set, in creation order.
    std::vector<Object*> roots() const;
    /// Every live object, parents before children, in creation order.
    std::vector<Object*> allObjects() const;
    /// The same objects in the same order, kept between calls and walked again only after
    /// objectsVersion() changed. Not for a loop that changes what that counts: the walk would be
    /// made again under the loop's feet.
    const std::vector<Object*>& objectsInOrder() const;
    /// Changes whenever an object is made, destroyed, renamed, retagged or moved in the
    /// hierarchy, or gains or loses a component (not when it is shown, hidden or moved in the
    /// world).
    uint64_t objectsVersion() const { return objectsVersion_; }

    /// What the front end walks every drawn frame, kept as components are attached and
    /// detached and objects move in the hierarchy, so that no pass walks every object.
    enum class Listed : uint8_t {
        Drawables,    // sprites, meshes, particles, lines, and spring joints (the cord)
        AudioSources, // every one
        Widgets,      // an object's first Widget
        Cameras,      // an object's first Camera
        Bodies,       // an object's first Body
    };
    static constexpr size_t kListedKinds = 5;
    /// The live components of that kind, those of inactive and destroying objects too, in
    /// the order a walk over allObjects() and each one's components() meets them.
    const std::vector<Component*>& listed(Listed kind) const;
    /// Resolves "a/b/c" from a root, or "tag:NAME[/child...]".
    Object* findPath(std::string_view path) const;
    Object* resolve(ObjectId id) const;

    // --- messages and calls by name ----------------------------------------------
    /// Calls `method` on every behaviour of `o` that has it; false if none has.
    bool sendMessage(Object& o, std::string_view method, const Arg& arg = {});
    /// Offers `e` to the active behaviours that listen for it, in hierarchy order,
    /// until one takes it; true if one did. The front end calls it between frames.
    bool raise(AppEvent e);

    // --- time -------------------------------------------------------------------
    /// Game time: scaled seconds since start. Inside a physics step, the step's time.
    double time() const { return inPhysicsStep_ ? fixedTime_ : time_; }
    double timeSinceLevelLoad() const { return time() - levelLoadTime_; }
    /// The frame's scaled length (0 while the time scale is 0); the step inside steps.
    float deltaTime() const { return inPhysicsStep_ ? float(kPhysicsStep) : deltaTime_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    double realTime() const { return realTime_; }
    uint64_t frameCount() const { return frameCount_; }
    /// How far drawing is between the last two physics steps, 0..1.
    float physicsAlpha() const;

    // --- leaving the program ----------------------------------------------------
    /// Whether the player may leave from the game's own menu: a desktop window
    /// allows it; a browser tab and the script runner do not. Off by default.
    bool quitAllowed() const { return quitAllowed_; }
    void setQuitAllowed(bool allowed) { quitAllowed_ = allowed; }
    /// The player chose to leave; the front end ends after this frame.
    void requestQuit() { quitRequested_ = quitAllowed_; }
    bool quitRequested() const { return quitRequested_; }

    // --- services ---------------------------------------------------------------
    Input& input() { return input_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    Store& store() { return *store_; }
    /// Puts another store in place and hands back the one it replaces (a demo plays on a
    /// scratch copy, so that nothing it does reaches the player's file).
    std::unique_ptr<Store> replaceStore(std::unique_ptr<Store> s) {
        std::swap(store_, s);
        return s;
    }
    const Resources& resources() const { return resources_; }
    PhysicsWorld& physics() { return *physics_; }
    /// Closest solid (non-trigger) hit along the ray; no hit reads point (0, 0).
    /// The colliders of `ignore` and of its descendants do not stop the ray.
    RayHit raycast(Vec2 origin, Vec2 direction, float distance = 1e6f, const Object* ignore = nullptr) const;
    /// Lines for the debug view; every ray cast is recorded there too.
    DebugDraw& debugDraw() const { return debugDraw_; }
    Vec2 gravity() const;
    void setGravity(Vec2 g);

    /// The topmost widget object under a screen point that takes pointer events.
    Object* hitTest(Vec2 screen) const;
    /// The logical screen the widgets are laid out on; the front end sets it from
    /// the window (and again when the window changes), the runner from `screen`.
    const Screen& screen() const { return screen_; }
    void setScreen(const Screen& s) { screen_ = s; }

    /// While one is open, on-load hooks wait, so a builder can set fields first.
    /// finish() closes it and runs the waiting hooks (when it was the outermost);
    /// a scope left without finish() (an exception) runs none: they wait for the
    /// next frame, since no hook runs from a destructor.
    class BuildScope {
    public:
        explicit BuildScope(Runtime& rt);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;
        void finish();

    private:
        Runtime& rt_;
        bool open_ = true;
    };

    /// Runs `f`, one hook of `c` named `hook`, so that nothing it throws leaves:
    /// the fault is logged and counted (fault()). True when `f` ran through.
    template <class F> bool fenced(Component& c, std::string_view hook, F&& f) noexcept {
        try {
            f();
            return true;
        } catch (const std::exception& e) {
            fault(c, hook, e.what());
        } catch (...) {
            fault(c, hook, "an unknown exception");
        }
        return false;
    }
    /// Logs "path Class.hook: what"; the kMaxFaults-th fault turns `c`'s hooks off.
    void fault(Component& c, std::string_view hook, std::string_view what) noexcept;

    // --- used by Behaviour ---------------------------------------------------------
    void startSequence(Behaviour& b, Sequence s);
    void invoke(Behaviour& b, const std::string& method, float delay, float period);
    void cancelInvoke(const Behaviour& b, const std::string* method);
    bool isInvoking(const Behaviour& b, const std::string& method) const;

private:
    friend class Object;
    friend struct WaitSeconds;
    using Slot = detail::ObjectSlot;
    // Tells the reference reads where this runtime's slots are now, if it is the current one.
    void slotsMoved() const;
    // The current runtime and the slots that reference reads look in change together.
    static void makeCurrent(Runtime* rt);
    struct BRef {
        Behaviour* b;
        ObjectId id;
    };
    struct Running {
        Behaviour* owner;
        ObjectId ownerId;
        Sequence::Handle handle;
        uint64_t suspendedFrame;
        bool dead = false; // stopped or finished; its frame is freed by reapSequences
    };
    struct Call {
        Behaviour* owner;
        ObjectId ownerId;
        std::string method;
        double due;
        float period; // < 0: once
        uint64_t order;
        bool cancelled = false;
    };
    struct PendingDestroy {
        ObjectId id;
        double due;
    };
    struct PointerState {
        int id;
        ObjectId pressed; // got the pointer down
        ObjectId hover;   // the pointer is over it
    };

    void runPendingLoads();
    void loadPendingScene();
    void runPendingStarts();
    void physicsStep();
    void processInput();
    void keysToTouches();
    static constexpr int kKeyTouchBase = 1 << 20;
    std::map<std::string, std::pair<int, Vec2>> keyTouches_; // keys pressing widgets
    int nextKeyTouch_ = 0;
    void pointerDown(const InputEvent& e);
    void pointerMove(const InputEvent& e);
    void pointerUp(const InputEvent& e);
    enum class PointerKind { Down, Up, Exit };
    void deliverPointer(Object* target, PointerKind kind);
    void runSequences();
    void resumeFenced(Behaviour& owner, Sequence::Handle h);
    void reapSequences();
    void runCalls();
    void endOfFrame();
    void destroyNow(Object& o);
    /// Destroys every object but those that survive scene loads.
    void destroyScene();
    void stopSequencesOf(Object& o);
    void objectActivated(Object& o);
    void checkRequired(Behaviour& b);
    bool alive(const BRef& r) const;
    bool hookable(const BRef& r) const;
    void componentAttached(Component& c);
    void componentDetached(const Object& o, size_t index);
    void keepListed(Component& c);

    // The kept lists: members as attached, put in hierarchy order when first asked for
    // after a change (an attach, a detach, a move in the hierarchy).
    struct KeptList {
        std::vector<std::pair<Component*, ObjectId>> members;
        std::vector<Component*> ordered;
        bool dirty = false;
    };
    mutable std::array<KeptList, kListedKinds> lists_;
    void hierarchyChanged();
    void objectsChanged() { ++objectsVersion_; }
    // Moves when a waiting behaviour may have become startable (see runPendingStarts).
    void startsMayBeDue() { ++startsVersion_; }
    uint64_t startsVersion_ = 0, startsCheckedAt_ = ~uint64_t(0);
    uint64_t objectsVersion_ = 0;
    uint64_t hooksSweptAt_ = ~uint64_t(0); // objectsVersion_ when the hook lists were last swept
    bool hooksTurnedOff_ = false;          // a behaviour's hooks went off after faults since then
    mutable std::vector<Object*> inOrder_;
    mutable uint64_t inOrderVersion_ = ~uint64_t(0);
    void orderList(Listed kind) const;
    // While a scene (or the whole runtime) is torn down, its objects leave the tag index at once, at the end.
    bool tearingDown_ = false;

    Log log_;
    Random random_;
    Resources resources_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<PhysicsWorld> physics_;
    Input input_;
    Screen screen_;
    mutable DebugDraw debugDraw_;

    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    uint32_t epoch_; // tells this runtime's ids from those of earlier ones
    // Tagged objects by tag; findWithTag picks the first in hierarchy order.
    std::unordered_map<std::string, std::vector<ObjectId>> tagIndex_;
    void indexTag(Object& o, const std::string& oldTag);
    void unindexTag(Object& o);
    std::vector<Object*> taggedInOrder(std::string_view tag, bool firstOnly) const;
    static uint64_t serialOf(const Object& o);
    // Per-hook lists, in registration order; compacted in phase 7.
    std::vector<BRef> starting_;   // not started yet
    std::vector<BRef> frameHooks_; // classes with a frame hook
    std::vector<BRef> stepHooks_;  // classes with a physics-step hook
    std::vector<std::pair<Component*, ObjectId>> pendingLoad_;
    uint64_t nextSerial_ = 0;
    std::vector<Running> sequences_;
    std::vector<Call> calls_;
    uint64_t callOrder_ = 0;
    std::vector<PendingDestroy> destroys_;
    std::vector<BRef> contactHooks_; // the behaviours a contact goes to, while it goes
    struct StepScratch;              // room kept from step to step (Runtime.cpp)
    std::unique_ptr<StepScratch> stepScratch_;
    std::vector<PointerState> pointers_;
    int buildDepth_ = 0;

    std::string sceneName_;
    int sceneIndex_ = -1;
    int pendingScene_ = -1;
    bool sceneStarting_ = false;
    Random::Position sceneRandomStart_;

    double time_ = 0, fixedTime_ = 0, levelLoadTime_ = 0, realTime_ = 0;
    float deltaTime_ = 0, timeScale_ = 1;
    bool inPhysicsStep_ = false;
    bool quitAllowed_ = false, quitRequested_ = false;
    uint64_t frameCount_ = 0;
};

// Asked for every reference read and every hook run: kept where the compiler sees it.
inline Object* Runtime::resolve(ObjectId id) const {
    if (id.epoch != epoch_ || id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    return s.generation == id.generation ? s.object.get() : nullptr;
}

inline bool Runtime::alive(const BRef& r) const {
    Object* o = resolve(r.id);
    return o && !r.b->removed_;
}

inline bool Runtime::hookable(const BRef& r) const {
    Object* o = resolve(r.id);
    return o && !r.b->removed_ && !r.b->hooksOff_ && r.b->awake_ && o->activeInHierarchy() && !o->destroying_;
}

} // namespace tether
