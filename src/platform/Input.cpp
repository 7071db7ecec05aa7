/*
 * Turns queued raw events into the touch and key state one frame sees. beginFrame() first ages
 * what the last frame left, then applies the queue in order; the queries only read the result, so
 * an event pushed later shows after the next call. Key names are capitalized both when stored and
 * when asked for, so "a" and "A" are one key.
 */
#include "platform/Input.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace tether {

std::string Input::normalizeKey(const std::string& name) {
    if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0])))
        return std::string(1, char(std::toupper(static_cast<unsigned char>(name[0]))));
    return name;
}

// beginFrame() does not ask this: a name outside the list is still held and reported like the
// others. A digit such as "7" is not known.
bool Input::isKnownKey(const std::string& name) {
    static const char* named[] = {"Escape", "Up", "Down", "Left", "Right", "Space", "Return", "Tab", "F3", "F11"};
    std::string k = normalizeKey(name);
    if (k.size() == 1 && std::isupper(static_cast<unsigned char>(k[0]))) return true;
    return std::any_of(std::begin(named), std::end(named), [&](const char* n) { return k == n; });
}

bool Input::has(const Keys& keys, std::string_view name) {
    // One letter is looked up as its capital, as normalizeKey() stores it.
    if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0]))) {
        const char upper = char(std::toupper(static_cast<unsigned char>(name[0])));
        // The view points at a local char, which is enough for a lookup: Keys compares with
        // std::less<>, so no string is built.
        return keys.find(std::string_view(&upper, 1)) != keys.end();
    }
    return keys.find(name) != keys.end();
}

float Input::axis(std::string_view name) const {
    auto held = [&](std::string_view k) { return key(k); };
    // Opposite sides cancel: Right with A gives 1 - 1 = 0. Right with D is still 1, since ||
    // yields a single bool.
    if (name == "Horizontal") return float((held("Right") || held("D")) - (held("Left") || held("A")));
    if (name == "Vertical") return float((held("Up") || held("W")) - (held("Down") || held("S")));
    return 0;
}

std::vector<InputEvent> Input::beginFrame() {
    // A lifted touch stays for the frame that reports its end and goes here, at the start of the
    // next.
    std::erase_if(touches_,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    down_.clear();
    up_.clear();
    auto events = std::exchange(queue_, {});
    for (auto& e : events) {
        auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.id; });
        switch (e.kind) {
        case InputEvent::Kind::TouchDown: {
            Touch t;
            t.fingerId = e.id;
            t.position = e.position;
            t.phase = TouchPhase::Began;
            lastDevice_ = InputDevice::Touch;
            if (it == touches_.end()) touches_.push_back(t);
            else *it = t;
        } break;
        case InputEvent::Kind::TouchMove:
            if (it != touches_.end()) {
                // Moves within one frame add up: from x 10 to 14 to 20 gives a delta of 10.
                it->deltaPosition = it->deltaPosition + (e.position - it->position);
                it->position = e.position;
                // A finger that lands and moves in the same frame stays Began, so the press is
                // still seen.
                if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
            }
            break;
        case InputEvent::Kind::TouchUp:
            if (it != touches_.end()) {
                if (e.hasPosition) it->position = e.position;
                it->phase = TouchPhase::Ended;
            }
            break;
        case InputEvent::Kind::KeyDown: {
            std::string k = normalizeKey(e.key);
            // A repeated KeyDown for a held key inserts nothing, so keyDown() reports a press
            // once.
            if (held_.insert(k).second) down_.insert(k);
            lastDevice_ = e.id == InputEvent::kFromController ? InputDevice::Controller : InputDevice::Keyboard;
            break;
        }
        case InputEvent::Kind::KeyUp: {
            std::string k = normalizeKey(e.key);
            // Releasing a key that was not held reports nothing.
            if (held_.erase(k)) up_.insert(k);
            break;
        }
        }
    }
    return events;
}

} // namespace tether
