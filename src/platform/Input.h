// Input state for the current frame: touches with their phases, keys, axes.
// The front end (or the script runner) queues raw events; the runtime applies
// them at the start of each frame.
#pragma once

#include "platform/Math.h"

#include <set>
#include <string>
#include <vector>

namespace tether {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{}; // logical screen pixels, origin bottom left
    Vec2 deltaPosition{};
    TouchPhase phase = TouchPhase::Began;
};

struct InputEvent {
    enum class Kind { TouchDown, TouchMove, TouchUp, KeyDown, KeyUp } kind;
    int id = 0;
    Vec2 position{};
    std::string key;
    /// False for a lift that says nothing of where (the runner's `touch up ID`, a
    /// focus loss): it ends where the finger is. (0, 0) is a real place, a corner.
    bool hasPosition = true;
};

class Input {
public:
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& touch(int i) const { return touches_.at(i); }
    const std::vector<Touch>& touches() const { return touches_; }

    /// Keys by name: "Escape", "Up", "Down", "Left", "Right", "Space", letters "A".."Z".
    bool key(const std::string& name) const { return held_.count(normalizeKey(name)) > 0; }
    bool keyDown(const std::string& name) const { return down_.count(normalizeKey(name)) > 0; }
    bool keyUp(const std::string& name) const { return up_.count(normalizeKey(name)) > 0; }
    /// -1, 0 or 1 from Left/Right or A/D ("Horizontal") and Down/Up or S/W ("Vertical").
    float axis(const std::string& name) const;

    /// Queues an event for the next frame.
    void push(InputEvent e) { queue_.push_back(std::move(e)); }
    /// The events queued for the next frame, in order (a recorder reads them).
    const std::vector<InputEvent>& queued() const { return queue_; }
    static std::string normalizeKey(const std::string& name);
    static bool isKnownKey(const std::string& name);

private:
    friend class Runtime;
    /// Ages last frame's touches and applies the queued events; returns them.
    std::vector<InputEvent> beginFrame();
    std::vector<Touch> touches_;
    std::set<std::string> held_, down_, up_;
    std::vector<InputEvent> queue_;
};

} // namespace tether
