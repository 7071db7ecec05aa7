// Turns SDL's events into the runtime's input events: fingers and the left
// mouse button become touches on the logical screen, keys become key events,
// and game controllers press the same keys: in play the stick or D-pad turns
// (Left/Right), A or the right trigger thrusts (Up), X or B shoots (Space);
// elsewhere (menus, a paused game) the D-pad and stick are the arrows, A is
// Return and B is Escape. Start is Escape everywhere.
#pragma once

#include "app/Viewport.h"
#include "platform/Input.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <string>

namespace tether::app {

/// The runtime's name of a key ("Escape", "Left", "A", ...); empty for keys the game ignores.
std::string keyName(SDL_Keycode key);

class EventTranslator {
public:
    enum class Action { None, Quit, ToggleFullscreen, ToggleDebug, FocusLost, Minimized, Restored, Resized };

    /// The window's size in points (mouse coordinates) and the viewport in pixels.
    void setGeometry(int windowW, int windowH, const Viewport& vp);
    /// Queues what `e` means for the game into `in`; window-level meanings are returned.
    Action translate(const SDL_Event& e, Input& in);
    /// Lifts every held key, finger and mouse button (the window lost the focus).
    void releaseAll(Input& in);
    /// Whether the pad's buttons mean play (a ship flying) or menus; a change
    /// lets go of what the pad held, so no key sticks across it.
    void setPlayMapping(bool play, Input& in);
    /// Controllers opened so far (plugged in before the start or during play).
    int controllerCount() const { return int(controllers_.size()); }
    ~EventTranslator();

    Vec2 pointToLogical(float x, float y) const;    // window points
    Vec2 fingerToLogical(float nx, float ny) const; // 0..1 across the window

private:
    // Who holds a key: the keyboard, or one of the pad's buttons or axes.
    enum : uint32_t { kKeyboard = 1u, kStickX = 1u << 28, kStickY = 1u << 29, kTrigger = 1u << 30 };
    static uint32_t buttonSource(int button) { return 1u << (1 + std::clamp(button, 0, 26)); }
    /// `source` presses or lets go of `name`; the game sees a key event only
    /// when the first holder presses it or the last lets go.
    void hold(const std::string& name, uint32_t source, bool down, Input& in);
    std::string padButtonKey(int button) const;
    void stickAxis(const std::string& negative, const std::string& positive, uint32_t source, int value, Input& in);

    int windowW_ = 1280, windowH_ = 720;
    Viewport vp_;
    std::map<SDL_FingerID, int> fingers_;
    int nextFinger_ = 1; // 0 is the mouse
    bool mouseDown_ = false;
    std::map<std::string, uint32_t> holders_; // held keys and who holds them
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    bool playMapping_ = false;
};

} // namespace tether::app
