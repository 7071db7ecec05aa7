#include "Probe.h"

namespace tether::test {
namespace {

using FrameOrder = RuntimeTest;

// One frame that exercises every phase, in the order Runtime.h documents.
TEST_F(FrameOrder, EveryPhaseInDocumentedOrder) {
    Registry::instance().addScene("First", [](Runtime&) {});
    Registry::instance().addScene("Next", [this](Runtime&) { journal.push_back("scene:build"); });

    Object& canvas = makeCanvas(*rt);
    Object& widget = makeWidget(*rt, canvas, "Button", {200, 200});
    auto& button = widget.add<Button>();
    button.onClick.push_back([this] {
        journal.push_back("click");
        rt->loadScene("Next"); // requested in the first phase, applied in the last
    });
    probe(widget, "w", &journal);

    Object& zone = rt->create("Zone");
    zone.add<Collider>(ColliderDef{.shape = ShapeType::Box, .size = {4, 4}, .isTrigger = true});
    frames(1, 0); // widget and zone start now; the ball below starts in the test frame

    Object& ball = rt->create("Ball");
    ball.add<Body>();
    ball.add<Collider>(ColliderDef{.shape = ShapeType::Circle, .radius = 0.5f});
    Probe& a = probe(ball, "a", &journal);
    a.table = {{"call", [this, &a] {
                    a.note("call");
                    rt->destroy(a.object()); // after this a dying object gets nothing more
                }}};
    a.startSequence(noteAfter(&journal, 0.01f, "a:seq"));
    a.invoke("call", 0.01f);
    a.triggerEnter = [this](Probe&, const Contact& c) { EXPECT_EQ(&c.other, rt->find("Zone")); };

    rt->input().push({InputEvent::Kind::TouchDown, 1, {200, 200}, {}});
    rt->input().push({InputEvent::Kind::TouchUp, 1, {200, 200}, {}});
    journal.clear();
    rt->frame(Runtime::kPhysicsStep); // exactly one physics step

    const Journal expected = {
        "w:pointerDown", "w:pointerUp", "click",          "w:pointerExit", // 1 input
        "a:start",                                                         // 3 before the step reaches it
        "w:step",        "a:step",      "a:triggerEnter", "a:triggerStay", // 2 physics step
        "w:frame",       "a:frame",                                        // 4 frame hooks
        "a:seq",         "a:call",                                         // 5 sequences, then calls
        "a:detach",                                                        // 7 deferred destroy ...
        "w:detach",      "scene:build",                                    // ... then the scene load
    };
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(rt->sceneName(), "Next");
}

// The frame's scaled length and the step length, as hooks read them.
TEST_F(FrameOrder, HooksReadFrameAndStepTimes) {
    Object& o = rt->create("o");
    Probe& p = probe(o, "p");
    std::vector<float> stepDt, frameDt;
    std::vector<double> stepTimes;
    p.step = [&](Probe&) {
        stepDt.push_back(rt->deltaTime());
        stepTimes.push_back(rt->time());
    };
    p.frame = [&](Probe&) { frameDt.push_back(rt->deltaTime()); };
    rt->setTimeScale(0.5f);
    frames(6, 1.0 / 30); // 0.1 s of game time: 5 steps
    ASSERT_EQ(stepDt.size(), 5u);
    for (float dt : stepDt) EXPECT_FLOAT_EQ(dt, 0.02f);
    for (size_t i = 0; i < stepTimes.size(); ++i) EXPECT_NEAR(stepTimes[i], 0.02 * double(i + 1), 1e-9);
    for (float dt : frameDt) EXPECT_FLOAT_EQ(dt, 1.0f / 60);
    EXPECT_NEAR(rt->time(), 0.1, 1e-9);
    EXPECT_NEAR(rt->realTime(), 0.2, 1e-9);
}

// A long frame runs a few steps, not an unbounded catch-up.
TEST_F(FrameOrder, StepsPerFrameAreCapped) {
    Object& o = rt->create("o");
    int steps = 0;
    probe(o, "p").step = [&](Probe&) { ++steps; };
    rt->frame(5.0);
    EXPECT_EQ(steps, Runtime::kMaxStepsPerFrame);
    steps = 0;
    rt->frame(Runtime::kPhysicsStep);
    EXPECT_EQ(steps, 1); // the backlog was dropped
}

} // namespace
} // namespace tether::test
