// SDL events in, the runtime's touches and keys out.
#include "app/Events.h"
#include "platform/Runtime.h"

#include <gtest/gtest.h>

using namespace tether;
using namespace tether::app;

namespace {

// Hand-made SDL events go through EventTranslator into the runtime's Input, and the tests read
// back keys and touches. send() passes on one event and returns the Action left to the caller,
// such as Quit; frame() must follow before the input is read, since presses, releases and touch
// phases hold for one frame. The mouse is touch 0, fingers get other ids, and y is turned over
// because SDL counts from the top and the game from the bottom.
SDL_Event key(Uint32 type, SDL_Keycode k, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    e.key.repeat = repeat;
    return e;
}

// Motion and button events use different members of the SDL_Event union, so the fields must be set
// in the one that fits the type. A `which` of SDL_TOUCH_MOUSEID marks a mouse event that SDL made
// from a finger.
SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
    }
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1 from the top left, not in points
// as for the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

class Translate : public ::testing::Test {
protected:
    Translate() {
        RuntimeConfig cfg;
        cfg.echoLog = false;
        rt = std::make_unique<Runtime>(cfg);
        // Window points, pixels and logical screen are the same size here, so a mouse position
        // changes only by the turned y: 20 from the top becomes 700.
        t.setGeometry(1280, 720, Viewport::fit(1280, 720));
    }
    EventTranslator::Action send(const SDL_Event& e) { return t.translate(e, rt->input()); }
    void frame() { rt->frame(1.0 / 60); }
    const Input& in() { return rt->input(); }
    // Gives null when no touch has this id in the current frame. It is looked up anew after each
    // frame, as the touches change.
    const Touch* touch(int id) {
        for (const Touch& x : in().touches())
            if (x.fingerId == id) return &x;
        return nullptr;
    }

    std::unique_ptr<Runtime> rt;
    EventTranslator t;
};

} // namespace

TEST(KeyName, GameKeysByName) {
    struct Case {
        SDL_Keycode key;
        const char* name;
    };
    // An empty name means the translator passes no key on. Each name that is not empty must also
    // be known to Input, which keeps the two lists of names in step.
    for (Case c :
         {Case{SDLK_ESCAPE, "Escape"}, Case{SDLK_UP, "Up"}, Case{SDLK_DOWN, "Down"}, Case{SDLK_LEFT, "Left"},
          Case{SDLK_RIGHT, "Right"}, Case{SDLK_SPACE, "Space"}, Case{SDLK_RETURN, "Return"}, Case{SDLK_a, "A"},
          Case{SDLK_z, "Z"}, Case{SDLK_F3, "F3"}, Case{SDLK_F11, "F11"}, Case{SDLK_F1, ""}, Case{SDLK_1, ""}}) {
        EXPECT_EQ(keyName(c.key), c.name) << c.key;
        if (*c.name) {
            EXPECT_TRUE(Input::isKnownKey(c.name)) << c.name;
        }
    }
}

TEST_F(Translate, KeyRepeatIsNotASecondPress) {
    send(key(SDL_KEYDOWN, SDLK_LEFT));
    frame();
    EXPECT_TRUE(in().keyDown("Left"));
    send(key(SDL_KEYDOWN, SDLK_LEFT, true));
    // This event has no repeat flag, so the flag alone can't reject it: it must also count that
    // Left is already held.
    send(key(SDL_KEYDOWN, SDLK_LEFT)); // a lost key-up would look like this
    frame();
    EXPECT_FALSE(in().keyDown("Left"));
    EXPECT_TRUE(in().key("Left"));
    send(key(SDL_KEYUP, SDLK_LEFT));
    frame();
    EXPECT_TRUE(in().keyUp("Left"));
    EXPECT_FALSE(in().key("Left"));
}

TEST_F(Translate, WindowKeysAreActions) {
    EXPECT_EQ(send(key(SDL_KEYDOWN, SDLK_F11)), EventTranslator::Action::ToggleFullscreen);
    EXPECT_EQ(send(key(SDL_KEYDOWN, SDLK_F3)), EventTranslator::Action::ToggleDebug);
    // A held F3 must not switch the debug view back and forth, so repeats give no action.
    EXPECT_EQ(send(key(SDL_KEYDOWN, SDLK_F3, true)), EventTranslator::Action::None);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(send(quit), EventTranslator::Action::Quit);
}

TEST_F(Translate, MouseIsTouchZeroWithOriginBottomLeft) {
    send(mouse(SDL_MOUSEBUTTONDOWN, 100, 20));
    frame();
    ASSERT_NE(touch(0), nullptr);
    EXPECT_EQ(touch(0)->position, (Vec2{100, 700}));
    EXPECT_EQ(touch(0)->phase, TouchPhase::Began);
    send(mouse(SDL_MOUSEMOTION, 110, 30));
    frame();
    EXPECT_EQ(touch(0)->phase, TouchPhase::Moved);
    // Window y goes from 20 to 30, which is 700 to 690 on the logical screen, hence -10.
    EXPECT_EQ(touch(0)->deltaPosition, (Vec2{10, -10}));
    send(mouse(SDL_MOUSEBUTTONUP, 110, 30));
    frame();
    EXPECT_EQ(touch(0)->phase, TouchPhase::Ended);
    // Moving with the button up is no touch at all.
    send(mouse(SDL_MOUSEMOTION, 300, 300));
    frame();
    EXPECT_EQ(in().touchCount(), 0);
}

TEST_F(Translate, FingersAreSeparateTouchesAndHideTheMouse) {
    send(finger(SDL_FINGERDOWN, 7001, 0.25f, 0.5f));
    send(finger(SDL_FINGERDOWN, 7002, 0.75f, 0.25f));
    // The mouse that a touch screen makes of a finger is not a third touch.
    send(mouse(SDL_MOUSEBUTTONDOWN, 320, 360, SDL_TOUCH_MOUSEID));
    // This is an ordinary mouse event, without the touch mark, and it too is ignored while fingers
    // are down.
    send(mouse(SDL_MOUSEBUTTONDOWN, 320, 360));
    frame();
    ASSERT_EQ(in().touchCount(), 2);
    const Touch& a = in().touch(0);
    const Touch& b = in().touch(1);
    EXPECT_NE(a.fingerId, b.fingerId);
    // Id 0 belongs to the mouse, so no finger may get it.
    EXPECT_NE(a.fingerId, 0);
    EXPECT_EQ(a.position, (Vec2{320, 360}));
    // 0.75 of 1280 is 960; 0.25 of 720 is 180 from the top, so 540 from the bottom.
    EXPECT_EQ(b.position, (Vec2{960, 540}));
    send(finger(SDL_FINGERUP, 7001, 0.25f, 0.5f));
    frame();
    EXPECT_EQ(touch(a.fingerId)->phase, TouchPhase::Ended);
    // The second finger sent nothing after its press, so it stays down without moving when the
    // first one lifts.
    EXPECT_EQ(touch(b.fingerId)->phase, TouchPhase::Stationary);
}

TEST_F(Translate, LetterboxedAndHighDpiPointsLandOnTheLogicalScreen) {
    // A 1000 x 1000 point window drawn at 2000 x 2000 pixels: the 1280 x 720
    // screen is 1000 x 562.5 points, centred.
    t.setGeometry(1000, 1000, Viewport::fit(2000, 2000, kDefaultScreen));
    // The bar above the picture is (1000 - 562.5) / 2 = 218.75 points high, so this point is the
    // screen's top left corner, where logical y is 720.
    Vec2 topLeft = t.pointToLogical(0, 218.75f);
    EXPECT_NEAR(topLeft.x, 0, 1e-3);
    EXPECT_NEAR(topLeft.y, 720, 1e-3);
    Vec2 centre = t.pointToLogical(500, 500);
    EXPECT_NEAR(centre.x, 640, 1e-3);
    EXPECT_NEAR(centre.y, 360, 1e-3);
    // Finger fractions are of the whole window, bars included. There are no bars at the sides, so
    // 1 is the right edge.
    Vec2 f = t.fingerToLogical(1, 0.5f);
    EXPECT_NEAR(f.x, 1280, 1e-3);
    EXPECT_NEAR(f.y, 360, 1e-3);
}

TEST_F(Translate, LosingTheFocusLetsGoOfEverything) {
    send(key(SDL_KEYDOWN, SDLK_UP));
    send(mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
    frame();
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // The key and the button were never released by events of their own; the loss of focus alone
    // has to end both.
    EXPECT_EQ(send(lost), EventTranslator::Action::FocusLost);
    frame();
    EXPECT_FALSE(in().key("Up"));
    EXPECT_EQ(touch(0)->phase, TouchPhase::Ended);
    // Coming back, the key is pressed afresh rather than ignored as a repeat.
    send(key(SDL_KEYDOWN, SDLK_UP));
    frame();
    EXPECT_TRUE(in().keyDown("Up"));
}
