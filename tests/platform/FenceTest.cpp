// A hook that throws stops only itself: the other behaviours get theirs in the
// same frame, the fault is logged with the object, class and hook, and a
// behaviour that keeps failing is taken off its hooks.
#include "Probe.h"

#include "platform/Assert.h"

#include <algorithm>
#include <stdexcept>

namespace tether::test {
namespace {

using Fence = RuntimeTest;

bool has(const Journal& j, const std::string& entry) { return std::find(j.begin(), j.end(), entry) != j.end(); }

// Counts matching lines, not matches: a line that holds the part twice still counts once.
template <class Lines> int count(const Lines& lines, std::string_view part) {
    return int(std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.find(part) != std::string::npos; }));
}

// Takes any arguments and returns nothing, so the one lambda fits the probe hooks, the message
// tables and a button's click list alike.
const auto boom = [](auto&&...) { throw std::runtime_error("boom"); };

// The text is taken by value because the coroutine keeps its own copy across the wait; a reference
// could dangle by the time it resumes. The probe is held by plain pointer and has to outlive the
// wait.
Sequence noteNextFrame(Probe* p, std::string what) {
    co_await nextFrame();
    p->note(what);
}

// The throw comes after the wait, so it surfaces while a frame resumes the sequence and not inside
// the startSequence call.
Sequence throwNextFrame() {
    co_await nextFrame();
    throw std::runtime_error("boom");
}

// Each case puts two probes on one object, makes the first throw at one hook, and asks for two
// things: the second probe's note in the journal and a log line naming object path, class and
// hook.
TEST_F(Fence, AThrowingHookStopsOnlyItselfAndIsNamedInTheLog) {
    enum class Place { Plain, Overlapping, OnFloor, Widget };
    struct Case {
        const char* hook; // as the log names it
        const char* note; // what the neighbour notes
        Place place;
        std::function<void(Probe& a, Probe& b)> arm; // makes `a` throw there
        std::function<void(Runtime&, Object&, Probe& a, Probe& b)> act;
    };
    // One frame exactly a physics step long, so the same call serves the frame hooks as well as
    // the step, trigger and collision hooks.
    const auto oneStep = [](Runtime& r, Object&, Probe&, Probe&) { r.frame(Runtime::kPhysicsStep); };
    // Press and release go in before a single frame, at the point where the widget is made, so
    // that one frame has to bring down, up, exit and click.
    const auto touch = [](Runtime& r, Object&, Probe&, Probe&) {
        r.input().push({InputEvent::Kind::TouchDown, 1, {200, 200}, {}});
        r.input().push({InputEvent::Kind::TouchUp, 1, {200, 200}, {}});
        r.frame(1.0 / 60);
    };
    const Case cases[] = {
        {"onLoad", "b:load", Place::Plain, [](Probe& a, Probe&) { a.load = boom; }, nullptr},
        {"onStart", "b:start", Place::Plain, [](Probe& a, Probe&) { a.start = boom; }, oneStep},
        {"onFrame", "b:frame", Place::Plain, [](Probe& a, Probe&) { a.frame = boom; }, oneStep},
        {"onPhysicsStep", "b:step", Place::Plain, [](Probe& a, Probe&) { a.step = boom; }, oneStep},
        {"onTriggerEnter", "b:triggerEnter", Place::Overlapping, [](Probe& a, Probe&) { a.triggerEnter = boom; },
         oneStep},
        {"onTriggerStay", "b:triggerStay", Place::Overlapping, [](Probe& a, Probe&) { a.triggerStay = boom; }, oneStep},
        {"onCollisionEnter", "b:collisionEnter", Place::OnFloor, [](Probe& a, Probe&) { a.collisionEnter = boom; },
         oneStep},
        {"onPointerDown", "b:pointerDown", Place::Widget, [](Probe& a, Probe&) { a.pointerDown = boom; }, touch},
        {"onPointerUp", "b:pointerUp", Place::Widget, [](Probe& a, Probe&) { a.pointerUp = boom; }, touch},
        {"onPointerExit", "b:pointerExit", Place::Widget, [](Probe& a, Probe&) { a.pointerExit = boom; }, touch},
        {"hit", "b:hit", Place::Plain,
         [](Probe& a, Probe&) {
             a.table = {{"hit", boom}};
         },
         [](Runtime& r, Object& o, Probe&, Probe&) { r.sendMessage(o, "hit"); }},
        {"hit", "b:hit", Place::Plain,
         [](Probe& a, Probe&) {
             a.table = {{"hit", boom}};
         },
         [](Runtime& r, Object&, Probe& a, Probe& b) {
             // Both calls are due at once, so the one frame after them has to run the neighbour's
             // even though the first one throws.
             a.invoke("hit", 0);
             b.invoke("hit", 0);
             r.frame(1.0 / 60);
         }},
        {"sequence", "b:seq", Place::Plain, nullptr,
         [](Runtime& r, Object&, Probe& a, Probe& b) {
             a.startSequence(throwNextFrame());
             b.startSequence(noteNextFrame(&b, "seq"));
             r.frame(1.0 / 60);
         }},
        {"click", "b:click", Place::Widget,
         [](Probe& a, Probe& b) {
             // Here the fence is tested inside one component: both handlers sit in the same
             // button's list, and the second must run after the first throws. The second probe
             // only lends its journal.
             Button& button = a.object().add<Button>();
             button.onClick = {boom, [&b] { b.note("click"); }};
         },
         touch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hook);
        // Every case starts with a new runtime, an empty registry and an empty journal, so a note
        // or fault left by an earlier case cannot satisfy the checks.
        rt.reset();
        Registry::instance().clear();
        rt.emplace(RuntimeConfig{.echoLog = false});
        journal.clear();
        Object* o = nullptr;
        if (c.place == Place::Overlapping) {
            rt->create("Zone").add<Collider>(ColliderDef{.shape = ShapeType::Box, .size = {4, 4}, .isTrigger = true});
        } else if (c.place == Place::OnFloor) {
            Object& floor = rt->create("Floor");
            floor.add<Collider>(ColliderDef{.shape = ShapeType::Box, .size = {20, 1}});
        }
        // The hooks are armed after the probes are added, so onLoad has to wait for finish(). The
        // onLoad case has no act at all and relies on this.
        Runtime::BuildScope scope(*rt);
        if (c.place == Place::Widget) {
            o = &makeWidget(*rt, makeCanvas(*rt), "W", {200, 200});
        } else {
            o = &rt->create("Thing");
            if (c.place != Place::Plain) {
                // The floor's top is at 0.5 and the circle's lowest point at 0.9 - 0.5 = 0.4, so
                // they overlap by 0.1 and touch in the first step without gravity.
                o->setPosition(Vec2{0, c.place == Place::OnFloor ? 0.9f : 0});
                o->add<Body>(BodyDef{.gravityScale = 0});
                o->add<Collider>(ColliderDef{.shape = ShapeType::Circle, .radius = 0.5f});
            }
        }
        Probe& a = probe(*o, "a", &journal);
        Probe& b = probe(*o, "b", &journal);
        b.table = {{"hit", [&b] { b.note("hit"); }}};
        if (c.arm) c.arm(a, b);
        scope.finish();
        if (c.act) c.act(*rt, *o, a, b);
        EXPECT_TRUE(has(journal, c.note)) << "the neighbour missed its hook";
        // A click fault belongs to the button that runs the handlers, not to a probe; the other
        // cases log lines such as "Thing Probe.onStart: boom".
        std::string type = c.place == Place::Widget && std::string(c.hook) == "click" ? "Button" : "Probe";
        EXPECT_TRUE(logged(o->path() + " " + type + "." + c.hook + ": boom"));
    }
}

TEST_F(Fence, ThreeFaultsTakeABehaviourOffItsHooksOnce) {
    Object& o = rt->create("Thing");
    Probe& a = probe(o, "a");
    Probe& b = probe(o, "b");
    int aFrames = 0, aSteps = 0, aCalls = 0, bFrames = 0;
    a.frame = [&](Probe&) {
        // Counted before the throw, so the total is the number of times the hook was entered.
        ++aFrames;
        throw std::runtime_error("bad");
    };
    a.step = [&](Probe&) { ++aSteps; };
    a.table = {{"tick", [&] { ++aCalls; }}};
    // The interval is shorter than a 1/60 s frame, so a repeat left on would come due in all ten
    // frames.
    a.invokeRepeating("tick", 0, 0.01f);
    b.frame = [&](Probe&) { ++bFrames; };
    frames(10);
    EXPECT_EQ(aFrames, Runtime::kMaxFaults);
    // An upper bound, because the test leaves open whether steps and timed calls run before or
    // after onFrame within the third frame.
    EXPECT_LE(aSteps, 3) << "its other hooks are off too";
    EXPECT_LE(aCalls, 3) << "and its timed calls";
    EXPECT_EQ(bFrames, 10);
    EXPECT_TRUE(a.hooksOff());
    const auto lines = rt->log().recent();
    EXPECT_EQ(count(lines, "Thing Probe.onFrame: bad"), Runtime::kMaxFaults);
    // The limit is spelled out in this text and in the two bounds above, so changing kMaxFaults
    // means changing them too.
    EXPECT_EQ(count(lines, "Thing Probe: 3 faults, its hooks are off"), 1);
}

TEST_F(Fence, ASequenceThatThrowsEndsAloneAndItsBehaviourGoesOn) {
    Object& o = rt->create("Thing");
    Probe& a = probe(o, "a");
    int ticks = 0, frameHooks = 0;
    a.frame = [&](Probe&) { ++frameHooks; };
    a.startSequence(ticker(&ticks, 0.05f));
    // The co_return is never reached, but it makes the lambda a coroutine. Without it the throw
    // would happen while the argument is worked out, before startSequence could catch anything.
    EXPECT_NO_THROW(a.startSequence([]() -> Sequence {
        throw std::runtime_error("at once");
        co_return;
    }()));
    // The counter goes in as a parameter, which the coroutine copies. A capture would live in the
    // temporary lambda, which is gone by the time the wait ends.
    a.startSequence([](int* t) -> Sequence {
        co_await wait(0.1f);
        if (*t > 0) throw std::logic_error("later");
    }(&ticks));
    run(0.5);
    // Half a second holds ten ticks of 0.05 s; one is allowed to fall just past the end.
    EXPECT_GE(ticks, 9);
    EXPECT_EQ(frameHooks, 30);
    // Two faults are one short of kMaxFaults.
    EXPECT_FALSE(a.hooksOff());
    EXPECT_TRUE(logged("Thing Probe.sequence: at once"));
    EXPECT_TRUE(logged("Thing Probe.sequence: later"));
}

TEST_F(Fence, AThrowingOnLoadDuringASceneLoadOrInstantiateLeavesTheRestLoaded) {
    Registry::instance().addScene("Menu", [](Runtime&) {});
    Registry::instance().addScene("Level", [this](Runtime& r) {
        Object& o = r.create("Controller");
        // Set after the probe is added, so the builder must end before any onLoad runs.
        probe(o, "bad", &journal).load = boom;
        probe(o, "good", &journal);
        r.create("Later").add<Probe>().label = "later";
    });
    Registry::instance().addTemplate("Coin", [this](Runtime& r) {
        Object& o = r.create("Coin");
        probe(o, "coinBad", &journal).load = boom;
        probe(o, "coin", &journal);
        return &o;
    });
    Registry::instance().addScene("Broken", [](Runtime& r) {
        r.create("Before").add<Probe>();
        throw std::runtime_error("no layout");
    });
    ASSERT_TRUE(rt->loadScene("Level"));
    frames(1);
    EXPECT_EQ(rt->sceneName(), "Level");
    EXPECT_TRUE(has(journal, "good:load"));
    EXPECT_TRUE(logged("Controller Probe.onLoad: boom"));
    ASSERT_NE(rt->find("Later"), nullptr);
    EXPECT_TRUE(rt->find("Later")->get<Probe>()->loaded());
    frames(1);
    EXPECT_TRUE(has(journal, "good:start"));

    // No frame runs between this call and the checks: the copy's onLoad hooks run inside
    // instantiate, and the throwing one does not cost the caller the object.
    Object* coin = rt->instantiate("Coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_TRUE(has(journal, "coin:load"));
    EXPECT_TRUE(logged("Coin(Clone) Probe.onLoad: boom"));

    // The load is accepted although its builder will throw. What the builder made before the throw
    // stays, and its probe still gets started.
    ASSERT_TRUE(rt->loadScene("Broken"));
    EXPECT_NO_THROW(frames(2));
    EXPECT_EQ(rt->sceneName(), "Broken");
    EXPECT_TRUE(logged("scene 'Broken': its builder stopped: no layout"));
    ASSERT_NE(rt->find("Before"), nullptr);
    EXPECT_TRUE(rt->find("Before")->get<Probe>()->started());
}

// A behaviour that forgot its description would take its base's name and hooks.
class Based : public Behaviour {
public:
    TETHER_BEHAVIOUR_INLINE(Based)
    static void describe(Describe<Based>&) {}
    void onFrame() override {}
};
// Inherits a describe() from Based, so merely looking for one would find it; describesItself has
// to tell an inherited description from the class's own.
class Forgot : public Based {
public:
    void onPhysicsStep() override {}
};
class Remembered : public Based {
public:
    TETHER_BEHAVIOUR_INLINE(Remembered)
    static void describe(Describe<Remembered>& d) { d.base<Based>(); }
    void onPhysicsStep() override {}
};
static_assert(detail::describesItself<Based>() && detail::describesItself<Remembered>());
static_assert(!detail::describesItself<Forgot>(), "Object::add<Forgot> does not compile");
static_assert(detail::describesItself<Collider>(), "built-in components need no description");

TEST(Assert, AFailedCheckIsLoggedWithItsPlaceAndTheCallerFallsBack) {
    EXPECT_TRUE(TETHER_ASSERT(1 + 1 == 2));
    if (assertsAbort()) {
        EXPECT_DEATH(TETHER_ASSERT(1 + 1 == 3), "FenceTest.cpp:[0-9]+: assertion failed: 1 \\+ 1 == 3");
        // Where failed checks abort, the fallback below would end the test program, so only the
        // death test, which runs in a child process, is possible.
        return;
    }
    Runtime rt(RuntimeConfig{.echoLog = false});
    int width = -1;
    // The macro gives back the condition's value, so the caller can test it and recover: -1 fails
    // the check and becomes 0.
    if (!TETHER_ASSERT(width >= 0)) width = 0;
    EXPECT_EQ(width, 0);
    ASSERT_EQ(rt.log().recent().size(), 1u);
    EXPECT_NE(rt.log().recent()[0].find("FenceTest.cpp:"), std::string::npos);
    EXPECT_NE(rt.log().recent()[0].find(": assertion failed: width >= 0"), std::string::npos);
}

} // namespace
} // namespace tether::test
