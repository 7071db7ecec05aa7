/*
 * Checks how long objects, components and the Refs to them live, and when load and start hooks
 * run. Destroys and scene loads are requested by a call and take effect near the end of the frame,
 * so tests read a Ref right after the request, while it still holds, and again after a frame, when
 * it is empty. A Ref finds its target by slot index, generation and the epoch of its runtime,
 * which is why slot reuse and a second runtime have their own tests. The parameterized suite at
 * the end makes such changes from inside nine kinds of hook and keeps running frames afterwards.
 */
#include "Probe.h"

#include <algorithm>

namespace tether::test {
namespace {

using Lifetime = RuntimeTest;

TEST_F(Lifetime, RefsEmptyAtEndOfFrameAfterDestroy) {
    Object& o = rt->create("o");
    Object& kid = rt->create("kid");
    kid.setParent(&o);
    Ref<Object> obj(o), child(kid);
    Ref<Probe> beh(probe(o, "p"));
    Ref<Body> body(o.add<Body>());
    Ref<Component> any(beh);

    rt->destroy(o);
    EXPECT_TRUE(obj && child && beh && body && any); // still there for the rest of the frame
    EXPECT_TRUE(o.isDestroying());
    EXPECT_TRUE(kid.isDestroying());
    frames(1);
    EXPECT_FALSE(obj);
    EXPECT_FALSE(child);
    EXPECT_FALSE(beh);
    EXPECT_FALSE(body);
    EXPECT_FALSE(any);
    EXPECT_EQ(beh.get(), nullptr);
    EXPECT_FALSE(obj.isNull()); // it was set; its target died

    Object& reused = rt->create("reused"); // may take the freed slot
    // The freed slot may now hold another object, but its generation has moved on, so the old Ref
    // must not come alive again.
    EXPECT_FALSE(obj);
    EXPECT_EQ(rt->find("reused"), &reused);
}

// Generations restart with every runtime, so a handle kept from an earlier one
// would match a new object in the same slot; the runtime's epoch tells them apart.
// References read the runtime's slots where they are now: thousands of objects made after
// a reference (the slots move as they grow) leave it reading its object, until it goes.
TEST_F(Lifetime, ARefReadsItsObjectAfterTheSlotsGrewAndEmptyOnceItWent) {
    Object& first = rt->create("first");
    Ref<Object> ref(&first);
    std::vector<Ref<Object>> more;
    for (int i = 0; i < 5000; ++i) more.emplace_back(&rt->create("more"));
    EXPECT_EQ(ref.get(), &first);
    EXPECT_EQ(more.back()->name(), "more");
    rt->destroy(first);
    frames(1);
    EXPECT_FALSE(ref);
    Object& reuse = rt->create("reuse"); // takes the freed slot, one generation on
    // This confirms that the slot really was taken again; without it, the empty Ref below would
    // prove nothing about generations.
    EXPECT_EQ(reuse.id().index, ref.id().index);
    EXPECT_FALSE(ref);
    EXPECT_EQ(Ref<Object>(&reuse).get(), &reuse);
}

TEST(LifetimeAcrossRuntimes, ARefFromAnEarlierRuntimeReadsEmpty) {
    Ref<Object> stale;
    Ref<Probe> staleBehaviour;
    {
        Runtime first(RuntimeConfig{.echoLog = false});
        Object& o = first.create("first");
        stale = &o;
        staleBehaviour = &o.add<Probe>();
        EXPECT_TRUE(stale);
    }
    Runtime second(RuntimeConfig{.echoLog = false});
    Object& same = second.create("second"); // the same slot, the same generation
    // Index and generation both match, so only the epoch can make the old Ref read empty.
    EXPECT_EQ(same.id().index, stale.id().index);
    EXPECT_EQ(same.id().generation, stale.id().generation);
    EXPECT_FALSE(stale);
    EXPECT_EQ(stale.get(), nullptr);
    EXPECT_FALSE(staleBehaviour);
}

TEST_F(Lifetime, InstantiatingAnEmptyTemplateSaysSo) {
    EXPECT_EQ(rt->instantiate(TemplateRef(nullptr)), nullptr);
    EXPECT_TRUE(logged("the template reference is empty"));
}

TEST_F(Lifetime, FindWithTagFollowsHierarchyOrderAndRetagging) {
    Object& a = rt->create("a");
    Object& b = rt->create("b");
    Object& c = rt->create("c");
    // c is tagged before b, so a search that followed the order of tagging would give the wrong
    // object below.
    c.setTag("T");
    b.setTag("T");
    EXPECT_EQ(rt->findWithTag("T"), &b); // b was made first
    c.setParent(&a);                     // now a's child: a comes before b
    EXPECT_EQ(rt->findWithTag("T"), &c);
    EXPECT_EQ(rt->findAllWithTag("T"), (std::vector<Object*>{&c, &b}));
    c.setTag("U");
    EXPECT_EQ(rt->findWithTag("T"), &b);
    EXPECT_EQ(rt->findWithTag("U"), &c);
    b.setActive(false);
    // b still has the tag, but an inactive object is not found by it.
    EXPECT_EQ(rt->findWithTag("T"), nullptr);
    rt->destroy(c);
    frames(1);
    EXPECT_EQ(rt->findWithTag("U"), nullptr);
}

TEST_F(Lifetime, RemovedComponentReadsEmpty) {
    Object& o = rt->create("o");
    Probe& p = probe(o, "p");
    Ref<Probe> ref(p);
    // The trailing underscore keeps the counter from hiding the fixture's frames(), which is
    // called below.
    int frames_ = 0;
    p.frame = [&](Probe&) { ++frames_; };
    o.remove(p);
    frames(2);
    EXPECT_FALSE(ref);
    EXPECT_EQ(o.get<Probe>(), nullptr);
    EXPECT_EQ(frames_, 0);
}

TEST_F(Lifetime, SceneLoadEmptiesRefsExceptSurvivors) {
    Registry::instance().addScene("A", [](Runtime& r) { r.create("inA"); });
    Registry::instance().addScene("B", [](Runtime& r) { r.create("inB"); });
    rt->loadScene("A");
    // Carries out the requested load right here, without running a frame, so the new scene's
    // objects can be looked up on the next line.
    rt->applyPendingSceneLoad();
    Ref<Object> inA(rt->find("inA"));
    ASSERT_TRUE(inA);
    Ref<Probe> inABeh(probe(*inA, "a"));

    Object& keeper = rt->create("Music");
    Object& keeperChild = rt->create("Track");
    keeperChild.setParent(&keeper);
    keeperChild.keepAcrossSceneLoads(); // marks the whole tree from its root
    int keeperFrames = 0;
    probe(keeperChild, "k").frame = [&](Probe&) { ++keeperFrames; };
    Ref<Object> keep(keeper), keepKid(keeperChild);

    rt->loadScene("B");
    frames(1);
    EXPECT_EQ(rt->sceneName(), "B");
    EXPECT_FALSE(inA);
    EXPECT_FALSE(inABeh);
    EXPECT_TRUE(keep);
    EXPECT_TRUE(keepKid);
    EXPECT_NE(rt->find("inB"), nullptr);
    EXPECT_EQ(rt->findPath("Music/Track"), &keeperChild);

    int before = keeperFrames;
    rt->loadScene("A");
    // The load happens at the end of the first of these three frames. The kept probe runs in each
    // of them, so its count rises by exactly 3.
    frames(3);
    EXPECT_TRUE(keepKid);
    EXPECT_EQ(keeperFrames, before + 3);
    EXPECT_EQ(rt->findAllWithTag("Untagged").size(), 3u); // Music, Track, the new inA
}

TEST_F(Lifetime, SceneLoadWaitsForEveryHandlerOfTheFrame) {
    Registry::instance().addScene("A", [](Runtime& r) { r.create("old"); });
    Registry::instance().addScene("B", [](Runtime& r) { r.create("new"); });
    rt->loadScene("A");
    rt->applyPendingSceneLoad();
    Object& o = *rt->find("old");
    Probe& first = probe(o, "first");
    Probe& second = probe(o, "second");
    bool requested = false;
    first.frame = [&](Probe&) {
        if (!requested) requested = rt->loadScene("B");
    };
    std::string sceneSeenLater;
    Object* oldSeenLater = nullptr;
    second.frame = [&](Probe&) {
        // Plain assignment here and += in the call record the order: "A" from the frame hook, then
        // "+call" from the call. If the call ran first, its text would be overwritten.
        sceneSeenLater = rt->sceneName();
        oldSeenLater = rt->find("old");
    };
    second.table = {{"late", [&] { sceneSeenLater += "+call"; }}};
    second.invoke("late", 0);
    frames(1);
    EXPECT_TRUE(requested);
    EXPECT_EQ(sceneSeenLater, "A+call");
    EXPECT_EQ(oldSeenLater, &o);
    EXPECT_EQ(rt->sceneName(), "B");
    EXPECT_NE(rt->find("new"), nullptr);
    EXPECT_EQ(rt->find("old"), nullptr);
}

TEST_F(Lifetime, UnknownSceneIsRefused) {
    Registry::instance().addScene("Menu", [](Runtime&) {});
    EXPECT_FALSE(rt->loadScene("Nowhere"));
    // Scenes can also be asked for by number; a number with no scene behind it is refused like an
    // unknown name and leaves no load pending.
    EXPECT_FALSE(rt->loadScene(7));
    EXPECT_FALSE(rt->loadScene(-1));
    EXPECT_FALSE(rt->sceneLoadPending());
    EXPECT_TRUE(logged("no scene named 'Nowhere'"));
}

// ---------------------------------------------------------------- on load / on start

TEST_F(Lifetime, BuilderFieldsAreSetBeforeOnLoad) {
    Probe* scoped;
    {
        // While the scope is open, load hooks are held back, so a builder can add components first
        // and fill in their fields afterwards. finish() lets them run.
        Runtime::BuildScope scope(*rt);
        Object& o = rt->create("o");
        scoped = &probe(o, "p", &journal);
        scoped->field = 7;
        EXPECT_TRUE(journal.empty()); // waits for the scope
        scope.finish();
    }
    EXPECT_EQ(scoped->fieldAtLoad, 7);
    EXPECT_EQ(journal, (Journal{"p:load"}));

    Object& bare = rt->create("bare");
    Probe& now = probe(bare, "q");
    now.field = 7;
    EXPECT_EQ(now.fieldAtLoad, 0); // no scope: loaded as it was added
}

TEST_F(Lifetime, InstantiateBuildsTemplateBeforeOnLoad) {
    // The builder returns the root, which is the object instantiate() places, renames and hands
    // back. Returning null, as Broken does below, makes instantiate() return null.
    Registry::instance().addTemplate("Coin", [this](Runtime& r) {
        Object& root = r.create("Coin");
        Probe& p = probe(root, "coin", &journal);
        p.field = 3;
        p.load = [](Probe& self) {
            // The placement is applied before on-load, too.
            EXPECT_EQ(self.object().position(), (Vec3{4, 5, 0}));
        };
        Object& kid = r.create("Shine");
        kid.setParent(&root);
        probe(kid, "shine", &journal);
        return &root;
    });
    Registry::instance().addTemplate("Broken", [](Runtime&) -> Object* { return nullptr; });

    Object* a = rt->instantiate("Coin", {4, 5, 0});
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name(), "Coin(Clone)");
    EXPECT_EQ(a->child(0)->name(), "Shine"); // only the root is renamed
    EXPECT_EQ(a->get<Probe>()->fieldAtLoad, 3);
    EXPECT_EQ(journal, (Journal{"coin:load", "shine:load"}));
    Object* b = rt->instantiate("Coin", {4, 5, 0});
    EXPECT_EQ(b->name(), "Coin(Clone)");
    EXPECT_NE(a, b);

    EXPECT_EQ(rt->instantiate("Broken"), nullptr);
    EXPECT_EQ(rt->instantiate("Missing"), nullptr);
    EXPECT_TRUE(logged("no template named 'Missing'"));
    journal.clear();
    frames(1);
    // Both copies start before the first frame hook runs. Within each phase the order is by copy,
    // and the root comes before its child.
    EXPECT_EQ(journal, (Journal{"coin:start", "shine:start", "coin:start", "shine:start", "coin:frame", "shine:frame",
                                "coin:frame", "shine:frame"}));
}

TEST_F(Lifetime, InactiveObjectGetsNoHooksUntilActivated) {
    Object* parent;
    Probe* own;
    {
        // Without the scope each probe would load as it was added, before setActive(false) could
        // stop it.
        Runtime::BuildScope scope(*rt);
        Object& o = rt->create("o");
        own = &probe(o, "own", &journal);
        o.setActive(false);
        parent = &rt->create("parent");
        Object& kid = rt->create("kid");
        kid.setParent(parent);
        probe(kid, "under", &journal);
        // The first probe's object is inactive itself, while "kid" is only under an inactive
        // parent; both must get nothing.
        parent->setActive(false);
        scope.finish();
    }
    int calls = 0;
    own->table = {{"tick", [&] { ++calls; }}};
    own->invokeRepeating("tick", 0, 0.1f);
    Object* body = &rt->create("body");
    body->add<Body>();
    body->add<Collider>(ColliderDef{.shape = ShapeType::Circle});
    body->setActive(false);
    run(0.5);
    // front() is evaluated only when the check fails, and then the journal has an entry; on an
    // empty journal it would be undefined behaviour.
    EXPECT_TRUE(journal.empty()) << journal.front();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(body->position().y, 0); // an inactive body takes no part in physics
    EXPECT_FALSE(own->loaded());

    own->object().setActive(true);
    EXPECT_EQ(journal, (Journal{"own:load"})); // at once, on activation
    parent->setActive(true);
    EXPECT_EQ(journal, (Journal{"own:load", "under:load"}));
    journal.clear();
    // The frame is exactly one physics step long, so each step hook appears once, after both
    // starts.
    frames(1, Runtime::kPhysicsStep);
    EXPECT_EQ(journal, (Journal{"own:start", "under:start", "own:step", "under:step", "own:frame", "under:frame"}));
    run(0.25);
    EXPECT_GT(calls, 0); // its repeating call kept its schedule and now runs

    own->object().setActive(false);
    own->object().setActive(true);
    journal.clear();
    frames(1, 0);
    EXPECT_EQ(journal, (Journal{"own:frame", "under:frame"})); // load and start happen once
}

// Behaviours waiting for their start are looked at again only after something that can make
// one startable. Each way, after many frames of waiting, starts it once, before its first frame
// hook: shown again after its load, shown from inside another's start, and added while inactive.
TEST_F(Lifetime, AWaitingBehaviourStartsWhicheverWayItBecomesStartable) {
    Object& shown = rt->create("shown"); // loads now, hidden before its start
    probe(shown, "shown", &journal);
    shown.setActive(false);
    Object& woken = rt->create("woken");
    probe(woken, "woken", &journal);
    woken.setActive(false);
    Object& late = rt->create("late");
    late.setActive(false);
    frames(30, Runtime::kPhysicsStep);
    probe(late, "late", &journal); // added while its object is hidden
    frames(30, Runtime::kPhysicsStep);
    EXPECT_TRUE(only(journal, ":start").empty());

    shown.setActive(true);
    frames(1, Runtime::kPhysicsStep);
    EXPECT_EQ(only(journal, "shown:"), (Journal{"shown:start", "shown:step", "shown:frame"}));

    journal.clear();
    // woken stands before waker in the hierarchy, so one pass over the waiting behaviours in that
    // order would already be past it when this start hook shows it. It still has to start in this
    // frame, ahead of its first frame hook.
    probe(rt->create("waker"), "waker", &journal).start = [&](Probe&) { woken.setActive(true); };
    frames(1, Runtime::kPhysicsStep);
    EXPECT_EQ(only(journal, "woken:start").size(), 1u);
    EXPECT_EQ(only(journal, "woken:frame").size(), 1u);
    EXPECT_LT(std::find(journal.begin(), journal.end(), "woken:start"),
              std::find(journal.begin(), journal.end(), "woken:frame"));

    journal.clear();
    late.setActive(true);
    frames(3, Runtime::kPhysicsStep);
    // The load comes at once on activation; then each of the three frames adds one step and one
    // frame entry, and only the first adds the start.
    EXPECT_EQ(only(journal, "late:"), (Journal{"late:load", "late:start", "late:step", "late:frame", "late:step",
                                               "late:frame", "late:step", "late:frame"}));
    EXPECT_EQ(only(journal, ":start"), (Journal{"late:start"})); // none started twice
}

// ---------------------------------------------------------------- changes from inside hooks

enum class Hook {
    PhysicsStep,
    TriggerEnter,
    TriggerStay,
    CollisionEnter,
    PointerDown,
    PointerUp,
    Click,
    Sequence,
    DelayedCall
};
// What the chosen hook does on its first call. DestroyOther aims at the contact's other object, or
// at the floor for hooks without a contact.
enum class Action { DestroySelf, DeactivateSelf, DestroyOther, Instantiate, LoadScene };

const char* hookName(Hook h) {
    // Looked up by the enum's value, so the table must keep the order and length of Hook; a new
    // value without a name would read past the end.
    static const char* n[] = {"PhysicsStep", "TriggerEnter", "TriggerStay", "CollisionEnter", "PointerDown",
                              "PointerUp",   "Click",        "Sequence",    "DelayedCall"};
    return n[int(h)];
}
const char* actionName(Action a) {
    static const char* n[] = {"DestroySelf", "DeactivateSelf", "DestroyOther", "Instantiate", "LoadScene"};
    return n[int(a)];
}

class FromHook : public RuntimeTest, public ::testing::WithParamInterface<std::tuple<Hook, Action>> {};

// Each of the 45 combinations builds the same world, wires one hook to one action, taps the button
// and lets the ball fall, then checks what the action did. The frames after the change matter as
// much as the result, since they would touch whatever was left behind.
TEST_P(FromHook, ChangeIsSafe) {
    auto [hook, action] = GetParam();
    Registry& reg = Registry::instance();
    reg.addScene("Play", [](Runtime&) {});
    reg.addScene("Next", [](Runtime& r) { r.create("NextRoot"); });
    reg.addTemplate("Spawn", [](Runtime& r) {
        Object& s = r.create("Spawn");
        s.add<Body>();
        s.add<Collider>(ColliderDef{.shape = ShapeType::Circle, .radius = 0.3f});
        return &s;
    });
    rt->loadScene("Play");
    rt->applyPendingSceneLoad();

    Object& floor = rt->create("Floor");
    // The box is 1 high and centred at -0.5, so the floor's top is at 0. The zone spans 0.5 to 3.5
    // and the ball starts inside it at 2, so the trigger hooks need no fall; the collision comes
    // when the ball's centre is down to about 0.5.
    floor.setPosition(Vec2{0, -0.5f});
    floor.add<Collider>(ColliderDef{.shape = ShapeType::Box, .size = {20, 1}});
    Object& zone = rt->create("Zone");
    zone.setPosition(Vec2{0, 2});
    zone.add<Collider>(ColliderDef{.shape = ShapeType::Box, .size = {3, 3}, .isTrigger = true});
    Object& ball = rt->create("Ball");
    ball.setPosition(Vec2{0, 2});
    ball.add<Body>();
    ball.add<Collider>(ColliderDef{.shape = ShapeType::Circle, .radius = 0.5f});
    Probe& ballProbe = probe(ball, "ball");
    Object& canvas = makeCanvas(*rt);
    Object& widget = makeWidget(*rt, canvas, "Button", {100, 100});
    Button& button = widget.add<Button>();
    Probe& widgetProbe = probe(widget, "widget");

    bool pointerHook = hook == Hook::PointerDown || hook == Hook::PointerUp || hook == Hook::Click;
    Object& self = pointerHook ? widget : ball;
    // Refs instead of plain references, because the action may free these objects before the
    // checks read them.
    Ref<Object> selfRef(self), otherRef;
    Ref<Object> spawned;
    int fired = 0;
    auto act = [&, action = action](Object* other) {
        // Step and stay hooks run many times; only the first call acts, so one run makes one
        // change. Later calls still count, which is why the check below is fired > 0.
        if (fired++) return;
        Object& me = *selfRef;
        Object& victim = other ? *other : floor;
        otherRef = Ref<Object>(victim);
        switch (action) {
        case Action::DestroySelf: rt->destroy(me); break;
        case Action::DeactivateSelf: me.setActive(false); break;
        case Action::DestroyOther: rt->destroy(victim); break;
        case Action::Instantiate: spawned = Ref<Object>(rt->instantiate("Spawn", {5, 5, 0})); break;
        case Action::LoadScene: rt->loadScene("Next"); break;
        }
    };
    Probe::ContactHook onContact = [&](Probe&, const Contact& c) { act(&c.other); };
    switch (hook) {
    case Hook::PhysicsStep: ballProbe.step = [&](Probe&) { act(nullptr); }; break;
    case Hook::TriggerEnter: ballProbe.triggerEnter = onContact; break;
    case Hook::TriggerStay: ballProbe.triggerStay = onContact; break;
    case Hook::CollisionEnter: ballProbe.collisionEnter = onContact; break;
    case Hook::PointerDown: widgetProbe.pointerDown = [&](Probe&) { act(nullptr); }; break;
    case Hook::PointerUp: widgetProbe.pointerUp = [&](Probe&) { act(nullptr); }; break;
    case Hook::Click: button.onClick.push_back([&] { act(nullptr); }); break;
    case Hook::Sequence: {
        // The lambda captures nothing and takes f by value, so f is kept in the coroutine's frame.
        // A capture would live in `seq`, which is gone after this case block, before the wait
        // ends.
        auto seq = [](std::function<void()> f) -> tether::Sequence {
            co_await wait(0.1f);
            f();
        };
        ballProbe.startSequence(seq([&] { act(nullptr); }));
        break;
    }
    case Hook::DelayedCall:
        ballProbe.table = {{"act", [&] { act(nullptr); }}};
        ballProbe.invoke("act", 0.1f);
        break;
    }

    // The tap is sent for every hook, with a frame between down and up. When PointerDown destroys
    // the widget, the up arrives for a target that is already gone.
    rt->input().push({InputEvent::Kind::TouchDown, 1, {100, 100}, {}});
    frames(1);
    rt->input().push({InputEvent::Kind::TouchUp, 1, {100, 100}, {}});
    run(1.5); // the ball reaches the floor well within this
    // Stops here, so that a hook that was never called is reported as that and not as an action
    // without effect.
    ASSERT_EQ(fired > 0, true) << "the hook never ran";

    switch (action) {
    case Action::DestroySelf: EXPECT_FALSE(selfRef); break;
    case Action::DeactivateSelf: EXPECT_FALSE(selfRef->activeInHierarchy()); break;
    case Action::DestroyOther: EXPECT_FALSE(otherRef); break;
    case Action::Instantiate:
        ASSERT_TRUE(spawned);
        EXPECT_EQ(spawned->name(), "Spawn(Clone)");
        EXPECT_LT(spawned->position().y, 4.0f); // its body is in the world and falls
        break;
    case Action::LoadScene:
        EXPECT_EQ(rt->sceneName(), "Next");
        EXPECT_FALSE(selfRef);
        EXPECT_NE(rt->find("NextRoot"), nullptr);
        break;
    }
    run(0.5); // and the frames after go on normally
}

// Combine makes every pair of the two lists, so a new enum value is tested only once it is added
// here too.
INSTANTIATE_TEST_SUITE_P(, FromHook,
                         ::testing::Combine(::testing::Values(Hook::PhysicsStep, Hook::TriggerEnter, Hook::TriggerStay,
                                                              Hook::CollisionEnter, Hook::PointerDown, Hook::PointerUp,
                                                              Hook::Click, Hook::Sequence, Hook::DelayedCall),
                                            ::testing::Values(Action::DestroySelf, Action::DeactivateSelf,
                                                              Action::DestroyOther, Action::Instantiate,
                                                              Action::LoadScene)),
                         [](const auto& info) {
                             return std::string(hookName(std::get<0>(info.param))) + "_" +
                                    actionName(std::get<1>(info.param));
                         });

} // namespace
} // namespace tether::test
