/*
 * Queues raw input events, runs frames and checks what game code then sees: touch phases, key
 * states, axes, pointer hooks and button clicks. A pushed event waits for the next frame, so the
 * tests push, run a frame and read. States such as Began or a fresh key press last for one frame,
 * which makes the number of frames between push and check matter. In the pointer tests a Probe on
 * a widget writes its hooks to the fixture's journal, which gives their order. A scene's first
 * frame is the exception, as events stay queued through it. The log test at the end needs no
 * runtime.
 */
#include "Probe.h"

namespace tether::test {
namespace {

using InputFrames = RuntimeTest;
using K = InputEvent::Kind;

TEST_F(InputFrames, TouchPhasesAcrossFrames) {
    Input& in = rt->input();
    // Looks a finger up by id, since its index in the list shifts when another finger leaves. An
    // empty result means that the finger is not listed in this frame.
    auto phaseOf = [&](int finger) -> std::optional<TouchPhase> {
        for (const Touch& t : in.touches())
            if (t.fingerId == finger) return t.phase;
        return std::nullopt;
    };
    in.push({K::TouchDown, 3, {10, 10}, {}});
    frames(1);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(phaseOf(3), TouchPhase::Began);
    EXPECT_EQ(in.touch(0).position, (Vec2{10, 10}));
    frames(1);
    EXPECT_EQ(phaseOf(3), TouchPhase::Stationary);
    in.push({K::TouchMove, 3, {15, 12}, {}});
    in.push({K::TouchMove, 3, {20, 14}, {}});
    in.push({K::TouchDown, 4, {500, 500}, {}});
    frames(1);
    EXPECT_EQ(phaseOf(3), TouchPhase::Moved);
    EXPECT_EQ(in.touch(0).deltaPosition, (Vec2{10, 4})); // both moves of the frame
    EXPECT_EQ(phaseOf(4), TouchPhase::Began);
    frames(1);
    EXPECT_EQ(phaseOf(3), TouchPhase::Stationary);
    EXPECT_EQ(in.touch(0).deltaPosition, (Vec2{0, 0}));
    // The trailing false says that the event carries no position, so the empty braces are not
    // taken as (0, 0).
    in.push({K::TouchUp, 3, {}, {}, false});
    frames(1);
    EXPECT_EQ(phaseOf(3), TouchPhase::Ended);
    EXPECT_EQ(in.touch(0).position, (Vec2{20, 14})); // an up without a place keeps the last one
    // An ended touch is listed for one frame, so that its end can be seen, and is gone in the
    // next.
    frames(1);
    EXPECT_EQ(phaseOf(3), std::nullopt);
    EXPECT_EQ(in.touchCount(), 1);
    EXPECT_EQ(phaseOf(4), TouchPhase::Stationary);

    in.push({K::TouchMove, 9, {1, 1}, {}}); // a finger never put down is ignored
    in.push({K::TouchUp, 9, {}, {}, false});
    frames(1);
    EXPECT_EQ(phaseOf(9), std::nullopt);
}

TEST_F(InputFrames, PointerLeavingAWidgetExitsAndDoesNotClick) {
    Object& canvas = makeCanvas(*rt);
    Object& widget = makeWidget(*rt, canvas, "Fire", {100, 100});
    Button& button = widget.add<Button>();
    int clicks = 0;
    button.onClick.push_back([&] { ++clicks; });
    probe(widget, "w", &journal);

    rt->input().push({K::TouchDown, 1, {100, 100}, {}});
    frames(1);
    EXPECT_TRUE(button.isPressed());
    rt->input().push({K::TouchMove, 1, {120, 110}, {}}); // still on it
    frames(1);
    EXPECT_EQ(only(journal, "pointer"), (Journal{"w:pointerDown"}));
    rt->input().push({K::TouchMove, 1, {400, 400}, {}});
    frames(1);
    EXPECT_EQ(only(journal, "pointer"), (Journal{"w:pointerDown", "w:pointerExit"}));
    EXPECT_FALSE(button.isPressed());
    rt->input().push({K::TouchUp, 1, {400, 400}, {}});
    frames(1);
    // The up still goes to the widget that took the down, although the finger lifts at (400, 400).
    // Leaving had already cleared the pressed state, and no click follows.
    EXPECT_EQ(only(journal, "pointer"), (Journal{"w:pointerDown", "w:pointerExit", "w:pointerUp"}));
    EXPECT_EQ(clicks, 0);

    journal.clear();
    rt->input().push({K::TouchDown, 2, {100, 100}, {}});
    frames(1);
    rt->input().push({K::TouchUp, 2, {100, 100}, {}});
    frames(1);
    EXPECT_EQ(clicks, 1);
    // When the finger lifts on the widget, the exit comes after the up; in the drag above it came
    // before.
    EXPECT_EQ(only(journal, "pointer"), (Journal{"w:pointerDown", "w:pointerUp", "w:pointerExit"}));
}

TEST_F(InputFrames, TopmostWidgetTakesThePointer) {
    Object& canvas = makeCanvas(*rt);
    Object& under = makeWidget(*rt, canvas, "Under", {100, 100});
    probe(under, "under", &journal);
    Object& over = makeWidget(*rt, canvas, "Over", {120, 100});
    probe(over, "over", &journal);
    Object& label = makeWidget(*rt, over, "Label", {0, 0}, {40, 40});
    label.get<Image>()->raycastTarget = false;                           // decoration does not block
    Object& icon = makeWidget(*rt, canvas, "Icon", {60, 100}, {20, 20}); // on top, handles nothing
    // (110, 100) lies on both widgets, and the later sibling Over is the one on top. Label, a
    // child of Over, is no raycast target and lets the test through.
    EXPECT_EQ(rt->hitTest({110, 100}), &over);
    EXPECT_EQ(rt->hitTest({60, 100}), &icon);
    EXPECT_EQ(rt->hitTest({500, 500}), nullptr);
    over.setActive(false);
    EXPECT_EQ(rt->hitTest({110, 100}), &under);
}

TEST_F(InputFrames, KeysDownHeldUp) {
    Input& in = rt->input();
    in.push({K::KeyDown, 0, {}, "a"});
    in.push({K::KeyDown, 0, {}, "Space"});
    frames(1);
    // Pushed as "a" and asked for as "A": the case of a letter does not matter. keyDown holds for
    // one frame, key for as long as the key is held.
    EXPECT_TRUE(in.keyDown("A"));
    EXPECT_TRUE(in.key("a"));
    EXPECT_TRUE(in.keyDown("Space"));
    EXPECT_FALSE(in.keyUp("A"));
    in.push({K::KeyDown, 0, {}, "A"}); // repeat while held is not a new press
    frames(1);
    EXPECT_FALSE(in.keyDown("A"));
    EXPECT_TRUE(in.key("A"));
    in.push({K::KeyUp, 0, {}, "A"});
    frames(1);
    EXPECT_TRUE(in.keyUp("A"));
    EXPECT_FALSE(in.key("A"));
    EXPECT_TRUE(in.key("Space"));
    frames(1);
    EXPECT_FALSE(in.keyUp("A"));
    in.push({K::KeyUp, 0, {}, "Z"}); // never down
    frames(1);
    EXPECT_FALSE(in.keyUp("Z"));
}

struct AxisCase {
    const char* name;
    std::vector<std::string> held;
    float horizontal, vertical;
};

class Axes : public RuntimeTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(Axes, FromHeldKeys) {
    for (auto& k : GetParam().held) rt->input().push({K::KeyDown, 0, {}, k});
    frames(1);
    EXPECT_EQ(rt->input().axis("Horizontal"), GetParam().horizontal);
    EXPECT_EQ(rt->input().axis("Vertical"), GetParam().vertical);
    EXPECT_EQ(rt->input().axis("Sideways"), 0);
}

// Two keys of one direction do not add up: Up and W give 1, not 2. Opposite keys cancel: Left and
// D give -1 + 1 = 0. The last argument supplies the test names, which googletest requires to be
// unique within the suite.
INSTANTIATE_TEST_SUITE_P(, Axes,
                         ::testing::Values(AxisCase{"None", {}, 0, 0}, AxisCase{"Right", {"Right"}, 1, 0},
                                           AxisCase{"LetterA", {"a"}, -1, 0}, AxisCase{"UpAndW", {"Up", "W"}, 0, 1},
                                           AxisCase{"Down", {"S"}, 0, -1},
                                           AxisCase{"LeftAndRightCancel", {"Left", "D"}, 0, 0},
                                           AxisCase{"Diagonal", {"Left", "Up"}, -1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputFrames, KeyBoundToWidgetPressesIt) {
    Object& canvas = makeCanvas(*rt);
    Object& widget = makeWidget(*rt, canvas, "Pause", {300, 300});
    widget.get<Widget>()->keys = {"Escape"};
    int clicks = 0;
    widget.add<Button>().onClick.push_back([&] { ++clicks; });
    rt->input().push({K::KeyDown, 0, {}, "Escape"});
    frames(1);
    EXPECT_TRUE(widget.get<Button>()->isPressed());
    EXPECT_FALSE(rt->input().key("Escape")); // taken by the widget
    rt->input().push({K::KeyUp, 0, {}, "Escape"});
    frames(1);
    EXPECT_EQ(clicks, 1);
}

// A scene's first frame is the runner's `load` frame, which never has input: what a front end
// queued meanwhile (a finger still down from the menu's tap) reaches the scene's second frame.
// The random source's place at the load is noted, for the replay of the level.
TEST_F(InputFrames, AScenesFirstFrameTakesNoInputAndItWaitsForTheSecond) {
    Registry::instance().addScene("Menu", [](Runtime&) {});
    Registry::instance().addScene("Level", [](Runtime& r) { r.random().range(0, 10); });
    ASSERT_TRUE(rt->loadScene("Menu"));
    rt->applyPendingSceneLoad();
    frames(1);
    rt->random().seed(7);
    rt->random().range(0, 10);
    ASSERT_TRUE(rt->loadScene("Level"));
    // The draw above leaves the source at seed 7 with 1 draw. This frame applies the load at its
    // end, and the place is noted before Level's builder draws again.
    frames(1);
    EXPECT_TRUE(rt->sceneStarting());
    EXPECT_EQ(rt->sceneRandomStart().seed, 7u);
    EXPECT_EQ(rt->sceneRandomStart().draws, 1u); // the builder's draw comes after

    Input& in = rt->input();
    in.push({K::TouchDown, 3, {10, 10}, {}});
    in.push({K::KeyDown, 0, {}, "Space"});
    frames(1);
    EXPECT_FALSE(rt->sceneStarting());
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_EQ(in.queued().size(), 2u);
    // The down at (10, 10) is still queued, so it and this move reach the same frame: the touch is
    // Began but already at (12, 10).
    in.push({K::TouchMove, 3, {12, 10}, {}});
    frames(1);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.touch(0).position, (Vec2{12, 10}));
    EXPECT_TRUE(in.key("Space"));
}

// (0, 0) is a place like any other: a lift there clicks the widget in the corner. Only
// a lift that says nothing of where ends where the finger is.
TEST_F(InputFrames, ALiftAtTheCornerClicksAndOneWithoutAPlaceEndsWhereTheFingerIs) {
    Object& canvas = makeCanvas(*rt);
    Object& corner = makeWidget(*rt, canvas, "Corner", {50, 50});
    Object& other = makeWidget(*rt, canvas, "Other", {400, 400});
    int cornerClicks = 0, otherClicks = 0;
    corner.add<Button>().onClick.push_back([&] { ++cornerClicks; });
    other.add<Button>().onClick.push_back([&] { ++otherClicks; });
    rt->input().push({K::TouchDown, 1, {0, 0}, {}});
    rt->input().push({K::TouchUp, 1, {0, 0}, {}});
    frames(1);
    EXPECT_EQ(cornerClicks, 1);
    rt->input().push({K::TouchDown, 2, {400, 400}, {}});
    frames(1);
    rt->input().push({K::TouchUp, 2, {}, {}, false});
    frames(1);
    // The lift ended at (400, 400). Had the missing position been read as (0, 0), Other would not
    // have been clicked.
    EXPECT_EQ(otherClicks, 1);
    EXPECT_EQ(cornerClicks, 1);
}

TEST(LogRing, OnlyTheLastLinesAreKeptAndTheDumpSaysHowManyWent) {
    Log log;
    log.echo = false;
    for (size_t i = 0; i < Log::kKept + 5; ++i) log.line("line " + std::to_string(i));
    EXPECT_EQ(log.recent().size(), Log::kKept);
    EXPECT_EQ(log.dropped(), 5u);
    const std::vector<std::string> taken = log.takeRecent();
    ASSERT_EQ(taken.size(), Log::kKept + 1);
    EXPECT_EQ(taken[0], "(5 earlier lines dropped)");
    EXPECT_EQ(taken[1], "line 5");
    EXPECT_EQ(taken.back(), "line " + std::to_string(Log::kKept + 4));
    log.line("after");
    // Taking the lines resets the dropped count too, or this dump would start with a notice again.
    EXPECT_EQ(log.takeRecent(), std::vector<std::string>{"after"});
}

} // namespace
} // namespace tether::test
