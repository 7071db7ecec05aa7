// Keyboard use of the menus: arrows (by direction) or Tab (in reading order) move a visible focus over the
// controls a finger could reach now (those not covered by a panel), Return or
// Space presses the focused one, Escape presses the back control of the panel
// on top; with nothing to go back to, Escape asks "Quit?" where the program
// can be left. A touch or a click hides the focus again. When a panel closes,
// the focus goes back to the control that opened it.
#pragma once

#include "platform/Behaviour.h"

#include <string>
#include <vector>

class MenuFocus : public tether::Behaviour {
public:
    tether::Ref<tether::Object> ring;                  // drawn around the focused control
    std::vector<tether::Ref<tether::Object>> defaults; // focused first when they can be reached
    std::vector<std::string> backNames{"NoButton", "BackButton", "PreviousButton", "MenuButton"};
    tether::Ref<tether::Object> focused;
    /// When set, only controls under this object take the focus (a play
    /// scene's pause panel, not the flight controls).
    tether::Ref<tether::Object> within;
    bool keyboard = false; // the focus shows after a key, until the next touch
    /// Shown by Escape when nothing goes back, if the program may be left; optional.
    tether::Ref<tether::Object> quitPanel;
    /// Controls that lost the focus to a panel over them (or their own panel
    /// closing), latest last: the focus goes back to the latest one in reach.
    std::vector<tether::Ref<tether::Object>> cameFrom;

    /// The controls a finger could press now, in reading order.
    std::vector<tether::Object*> reachable() const;
    /// Tab order: `by` places on in reading order (0: only make sure something is focused).
    void moveFocus(int by);
    /// Arrows: the nearest control in that screen direction.
    void moveFocusToward(tether::Vec2 dir);
    void pressFocused();
    void goBack();

    void onFrame() override;
    /// The back control goes back as Escape does, when there is something to go
    /// back to (taken then); otherwise the program around the game decides.
    bool onAppEvent(tether::AppEvent e) override;
    TETHER_BEHAVIOUR(MenuFocus)

private:
    /// The focus is out of reach: back to where it came from, or the panel's default.
    void refocus(const std::vector<tether::Object*>& list);
};
