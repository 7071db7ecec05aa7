// Turns SDL's events into the runtime's input events: fingers and the left
// mouse button become touches on the logical screen, keys become key events.
#pragma once

#include "app/Viewport.h"
#include "platform/Input.h"

#include <SDL.h>

#include <map>
#include <set>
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

    Vec2 pointToLogical(float x, float y) const;  // window points
    Vec2 fingerToLogical(float nx, float ny) const;  // 0..1 across the window

private:
    int windowW_ = 1280, windowH_ = 720;
    Viewport vp_;
    std::map<SDL_FingerID, int> fingers_;
    int nextFinger_ = 1;  // 0 is the mouse
    bool mouseDown_ = false;
    std::set<std::string> keys_;
};

} // namespace tether::app
