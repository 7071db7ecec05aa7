/*
 * Pins down how game time drives physics steps, delayed and repeating calls, sequences and delayed
 * destruction. A test hangs counters or a journal on a Probe, schedules work, advances the runtime
 * by seconds or frames, and compares the counts. Calls and sequences belong to the behaviour that
 * started them, so the later tests destroy, remove or deactivate the owner and then run on to see
 * that nothing fires.
 */
#include "Probe.h"

namespace tether::test {
namespace {

using Time = RuntimeTest;

TEST_F(Time, ScaleZeroFreezesStepsWaitsAndCalls) {
    Object& o = rt->create("o");
    Body& body = o.add<Body>();
    o.add<Collider>(ColliderDef{.shape = ShapeType::Circle});
    o.setPosition(Vec2{0, 10});
    Probe& p = probe(o, "p");
    int steps = 0, ticks = 0, seqTicks = 0;
    std::vector<float> frameDt;
    p.step = [&](Probe&) { ++steps; };
    p.frame = [&](Probe&) { frameDt.push_back(rt->deltaTime()); };
    p.table = {{"once", [this] { journal.push_back("once"); }}, {"tick", [&] { ++ticks; }}};
    p.invoke("once", 0.5f);
    p.invokeRepeating("tick", 0.1f, 0.1f);
    p.startSequence(noteAfter(&journal, 0.5f, "waited"));
    p.startSequence(ticker(&seqTicks, 0.25f));

    // All the work is scheduled before time stops, so calls due at 0.1 s and 0.5 s would show up
    // during the next two seconds if they followed real time.
    rt->setTimeScale(0);
    run(2.0);
    EXPECT_EQ(steps, 0);
    for (float dt : frameDt) EXPECT_EQ(dt, 0);
    EXPECT_EQ(rt->time(), 0);
    EXPECT_EQ(o.position().y, 10);
    EXPECT_EQ(body.velocity().y, 0);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(seqTicks, 0);
    EXPECT_TRUE(journal.empty());

    rt->setTimeScale(1);
    run(0.55);
    // Physics runs 50 steps a second, so 0.55 s holds 27.5 of them and at least 27 must have run.
    EXPECT_GE(steps, 27);
    EXPECT_LT(o.position().y, 10);
    // Ticks fall due at 0.1, 0.2, 0.3, 0.4 and 0.5 s; the sixth would come at 0.6. The sequence
    // ticks at 0.25 and 0.5 s.
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(seqTicks, 2);
    EXPECT_EQ(journal, (Journal{"waited", "once"})); // sequences before calls
}

TEST_F(Time, TimeSinceLevelLoadRestartsWithTheScene) {
    Registry::instance().addScene("A", [](Runtime&) {});
    rt->loadScene("A");
    // Carries out the requested load at once, without a frame, so the clock has not moved when the
    // one-second run begins.
    rt->applyPendingSceneLoad();
    run(1.0);
    rt->loadScene(0);
    frames(1);
    // The total clock runs on through the load and counts the loading frame, while the time since
    // the level load starts again from zero.
    EXPECT_NEAR(rt->time(), 1.0 + 1.0 / 60, 1e-6);
    EXPECT_NEAR(rt->timeSinceLevelLoad(), 0, 1e-6);
    run(0.5);
    EXPECT_NEAR(rt->timeSinceLevelLoad(), 0.5, 1e-6);
}

TEST_F(Time, DelayedAndRepeatingCallsCancelledByName) {
    Object& o = rt->create("o");
    Probe& p = probe(o, "p");
    int ticks = 0, once = 0, other = 0;
    p.table = {{"tick", [&] { ++ticks; }}, {"once", [&] { ++once; }}, {"other", [&] { ++other; }}};
    p.invokeRepeating("tick", 0.1f, 0.1f);
    p.invokeRepeating("other", 0.1f, 0.1f);
    p.invoke("once", 0.25f);
    EXPECT_TRUE(p.isInvoking("tick"));
    EXPECT_TRUE(p.isInvoking("once"));

    // Stopping a little after 0.3 s keeps the third tick clear of rounding: ticks at 0.1, 0.2 and
    // 0.3, and the single call at 0.25.
    run(0.31);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(p.isInvoking("once")); // a delayed call is over once it ran

    p.cancelInvoke("tick");
    EXPECT_FALSE(p.isInvoking("tick"));
    EXPECT_TRUE(p.isInvoking("other"));
    // Cancelling a name that was not scheduled must leave the other calls alone.
    p.cancelInvoke("never-scheduled");
    run(0.5);
    EXPECT_EQ(ticks, 3);
    // The clock is now at 0.81 s, so "other" has run eight times, unaffected by the cancelling of
    // "tick".
    EXPECT_EQ(other, 8);

    p.invoke("once", 0.1f);
    p.cancelInvoke(); // all of them
    run(0.5);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(other, 8);
}

TEST_F(Time, CallToUnknownMethodIsReportedAndDropped) {
    Object& o = rt->create("Ship");
    Probe& p = probe(o, "p");
    p.invoke("noSuchMethod", 0.05f);
    // The repeating call must be dropped as well, or it would come due again every 0.1 s.
    p.invokeRepeating("noSuchMethod", 0, 0.1f);
    run(0.5);
    EXPECT_FALSE(p.isInvoking("noSuchMethod"));
    EXPECT_TRUE(logged("'Ship' has no method 'noSuchMethod'"));
    EXPECT_FALSE(rt->sendMessage(o, "noSuchMethod"));
}

TEST_F(Time, CallsOfDestroyedBehaviourNeverRun) {
    Object& o = rt->create("o");
    Probe& p = probe(o, "p");
    int ticks = 0;
    p.table = {{"tick", [&] { ++ticks; }}};
    p.invokeRepeating("tick", 0.1f, 0.1f);
    // Destroyed before the first tick is due at 0.1 s, so even one tick is a failure.
    rt->destroy(o);
    run(0.5);
    EXPECT_EQ(ticks, 0);
}

// A sequence ends with its object, whoever destroys or deactivates it.
struct StopCase {
    const char* name;
    bool destroy;
    bool fromInside; // the sequence does it to its own object
};

// RuntimeTest is already a gtest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class SequenceStop : public RuntimeTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(SequenceStop, EndsWithItsObject) {
    const StopCase& c = GetParam();
    Object& o = rt->create("o");
    Probe& p = probe(o, "p");
    Ref<Object> ref(o);
    int ticks = 0;
    // Goes through the Ref and not through o, which dangles once the object is destroyed.
    auto stop = [&] {
        if (c.destroy) rt->destroy(*ref);
        else ref->setActive(false);
    };
    // The inside cases hand over 2, so the sequence calls stop itself at its second tick. The
    // outside cases hand over -1 and the test calls stop after 0.25 s. Both must end at two ticks.
    p.startSequence(ticker(&ticks, 0.1f, c.fromInside ? 2 : -1, stop));
    run(0.25);
    ASSERT_EQ(ticks, 2);
    if (!c.fromInside) stop();
    run(0.5);
    EXPECT_EQ(ticks, 2);
    // The Ref turns false for a destroyed object but still holds for one that was only
    // deactivated.
    EXPECT_EQ(bool(ref), !c.destroy);
    if (!c.destroy) {
        ref->setActive(true); // reactivating does not bring it back
        run(0.5);
        EXPECT_EQ(ticks, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(, SequenceStop,
                         ::testing::Values(StopCase{"DestroyedOutside", true, false},
                                           StopCase{"DeactivatedOutside", false, false},
                                           StopCase{"DestroysItself", true, true},
                                           StopCase{"DeactivatesItself", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Time, RemovedBehaviourStopsItsSequencesAndCalls) {
    Object& o = rt->create("o");
    Probe& p = probe(o, "p");
    int ticks = 0, calls = 0;
    p.table = {{"tick", [&] { ++calls; }}};
    p.invokeRepeating("tick", 0.1f, 0.1f);
    p.startSequence(ticker(&ticks, 0.1f));
    run(0.25);
    ASSERT_EQ(ticks, 2);
    ASSERT_EQ(calls, 2);
    // The object itself lives on; removing the behaviour alone must end its work, and p must not
    // be used afterwards.
    o.remove(p);
    run(0.5);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(calls, 2);
}

TEST_F(Time, SequenceOfInactiveObjectDoesNotStart) {
    Object& o = rt->create("o");
    Probe& p = probe(o, "p");
    o.setActive(false);
    int ticks = 0;
    // Starting on an inactive object is refused with a log line, not put off until the object is
    // active again.
    p.startSequence(ticker(&ticks, 0.1f));
    o.setActive(true);
    run(0.5);
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(logged("sequence not started"));
}

TEST_F(Time, NextFrameResumesInTheFollowingFrame) {
    Object& o = rt->create("o");
    Probe& p = probe(o, "p");
    std::vector<uint64_t> seen;
    // The pointers are parameters because a coroutine copies its parameters into its own frame,
    // while captures would stay in the lambda object.
    auto seq = [](std::vector<uint64_t>* out, Runtime* r) -> Sequence {
        out->push_back(r->frameCount());
        co_await nextFrame();
        out->push_back(r->frameCount());
        co_await nextFrame();
        out->push_back(r->frameCount());
    };
    frames(1);
    p.startSequence(seq(&seen, &*rt));
    frames(3);
    // Three marks exactly one frame apart: no wait ends in the frame it began in, and none skips a
    // frame.
    EXPECT_EQ(seen, (std::vector<uint64_t>{1, 2, 3}));
}

TEST_F(Time, DelayedDestroyWaitsForGameTime) {
    Object& o = rt->create("o");
    Ref<Object> ref(o);
    rt->destroy(o, 0.5f);
    // The checks at 0.45 s and 0.55 s lie on either side of the 0.5 s delay.
    run(0.45);
    EXPECT_TRUE(ref);
    run(0.1);
    EXPECT_FALSE(ref);
}

} // namespace
} // namespace tether::test
