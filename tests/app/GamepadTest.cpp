// A game controller, through SDL's virtual joystick: plugged in while the game
// runs, its buttons and axes press the game's keys, play and menus each their own.
#include "app/Events.h"
#include "platform/Runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tether;
using namespace tether::app;

namespace {

class Gamepad : public ::testing::Test {
protected:
    void SetUp() override {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        index_ = SDL_JoystickAttachVirtualEx(&desc);
        if (index_ < 0) GTEST_SKIP() << "no virtual joysticks: " << SDL_GetError();
        RuntimeConfig cfg;
        cfg.echoLog = false;
        rt_ = std::make_unique<Runtime>(cfg);
        pump(); // the "device added" event: the pad is opened now, as during play
        ASSERT_EQ(t_.controllerCount(), 1);
        joystick_ = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index_));
        ASSERT_NE(joystick_, nullptr);
    }
    void TearDown() override {
        if (index_ >= 0) {
            t_.releaseAll(rt_->input());
            SDL_JoystickDetachVirtual(index_);
            pump();
        }
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    void pump() {
        SDL_JoystickUpdate();
        SDL_GameControllerUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (rt_) t_.translate(e, rt_->input());
    }
    // What the game sees after one frame: keys held, in order of their names.
    std::vector<std::string> held() {
        rt_->frame(1.0 / 60);
        std::vector<std::string> out;
        for (const char* k : {"Down", "Escape", "Left", "Return", "Right", "Space", "Up"})
            if (rt_->input().key(k)) out.push_back(k);
        return out;
    }
    void button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
        pump();
    }
    void axis(SDL_GameControllerAxis a, int value) {
        SDL_JoystickSetVirtualAxis(joystick_, a, Sint16(value));
        pump();
    }

    int index_ = -1;
    SDL_Joystick* joystick_ = nullptr;
    std::unique_ptr<Runtime> rt_;
    EventTranslator t_;
};

using Keys = std::vector<std::string>;

} // namespace

TEST_F(Gamepad, InPlayButtonsAndAxesPressTheShipsKeys) {
    t_.setPlayMapping(true, rt_->input());
    struct Case {
        SDL_GameControllerButton button;
        Keys keys;
    };
    for (const Case& c : {Case{SDL_CONTROLLER_BUTTON_A, {"Up"}}, Case{SDL_CONTROLLER_BUTTON_X, {"Space"}},
                          Case{SDL_CONTROLLER_BUTTON_B, {"Space"}}, Case{SDL_CONTROLLER_BUTTON_START, {"Escape"}},
                          Case{SDL_CONTROLLER_BUTTON_DPAD_LEFT, {"Left"}},
                          Case{SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {"Right"}}, Case{SDL_CONTROLLER_BUTTON_Y, {}}}) {
        button(c.button, true);
        EXPECT_EQ(held(), c.keys) << "button " << c.button;
        button(c.button, false);
        EXPECT_EQ(held(), Keys{}) << "button " << c.button;
    }
    axis(SDL_CONTROLLER_AXIS_LEFTX, -30000);
    EXPECT_EQ(held(), Keys{"Left"});
    axis(SDL_CONTROLLER_AXIS_LEFTX, 30000);
    EXPECT_EQ(held(), Keys{"Right"});
    axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    EXPECT_EQ(held(), Keys{"Up"});
    // The trigger and A both thrust: letting go of one keeps the thrust.
    button(SDL_CONTROLLER_BUTTON_A, true);
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768); // a virtual trigger's raw rest
    EXPECT_EQ(held(), Keys{"Up"});
    button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_EQ(held(), Keys{});
}

TEST_F(Gamepad, MenusTakeArrowsReturnAndEscapeAndAChangeLetsGo) {
    t_.setPlayMapping(false, rt_->input());
    button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(held(), Keys{"Return"});
    button(SDL_CONTROLLER_BUTTON_A, false);
    button(SDL_CONTROLLER_BUTTON_B, true);
    EXPECT_EQ(held(), Keys{"Escape"});
    button(SDL_CONTROLLER_BUTTON_B, false);
    button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    EXPECT_EQ(held(), Keys{"Down"});
    button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    axis(SDL_CONTROLLER_AXIS_LEFTY, -30000); // stick up
    EXPECT_EQ(held(), Keys{"Up"});
    axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    EXPECT_EQ(held(), Keys{});

    // The level starts with A held: it lets go, and the next press thrusts.
    button(SDL_CONTROLLER_BUTTON_A, true);
    t_.setPlayMapping(true, rt_->input());
    EXPECT_EQ(held(), Keys{});
    button(SDL_CONTROLLER_BUTTON_A, false);
    button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(held(), Keys{"Up"});

    // Unplugged while held: the thrust stops.
    SDL_JoystickDetachVirtual(index_);
    index_ = -1;
    pump();
    EXPECT_EQ(t_.controllerCount(), 0);
    EXPECT_EQ(held(), Keys{});
}
