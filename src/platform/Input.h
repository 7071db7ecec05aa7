// Input state for the current frame: touches with their phases, keys, axes.
// The front end (or the script runner) queues raw events; the runtime applies
// them at the start of each frame.
#pragma once

#include "platform/Math.h"

#include <set>
#include <string>
#include <string_view>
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
    /// The finger; for a key, kFromController when a game controller pressed it.
    int id = 0;
    static constexpr int kFromController = 1;
    Vec2 position{};
    std::string key;
    /// False for a lift that says nothing of where (the runner's `touch up ID`, a
    /// focus loss): it ends where the finger is. (0, 0) is a real place, a corner.
    bool hasPosition = true;
};

/// What the player last pressed with: hints for keys or a controller show only
/// to a player who uses them.
enum class InputDevice { Touch, Keyboard, Controller };

class Input {
public:
    InputDevice lastDevice() const { return lastDevice_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& touch(int i) const { return touches_.at(i); }
    const std::vector<Touch>& touches() const { return touches_; }

    /// Keys by name: "Escape", "Up", "Down", "Left", "Right", "Space", letters "A".."Z".
    /// Asked by every menu and ship every frame: with no key in the set nothing is looked up.
    bool key(std::string_view name) const { return !held_.empty() && has(held_, name); }
    bool keyDown(std::string_view name) const { return !down_.empty() && has(down_, name); }
    bool keyUp(std::string_view name) const { return !up_.empty() && has(up_, name); }
    /// -1, 0 or 1 from Left/Right or A/D ("Horizontal") and Down/Up or S/W ("Vertical").
    float axis(std::string_view name) const;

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
    using Keys = std::set<std::string, std::less<>>;
    static bool has(const Keys& keys, std::string_view name);
    std::vector<Touch> touches_;
    Keys held_, down_, up_;
    std::vector<InputEvent> queue_;
    InputDevice lastDevice_ = InputDevice::Touch;
};

} // namespace tether
