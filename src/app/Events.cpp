/*
 * Turns each SDL event into queued key and touch events, or into an Action that the caller has to
 * carry out itself. Keyboard keys, pad buttons, sticks and the trigger all meet in hold(), which
 * keeps one bit mask of holders per key name, so two devices on one key look like a single press.
 * Touch positions depend on the geometry last given to setGeometry(), which must be current before
 * translate() runs. Held keys, fingers and open controllers are remembered between calls;
 * releaseAll() and setPlayMapping() queue the matching releases when held state has to be dropped.
 */
#include "app/Events.h"

namespace tether::app {

std::string keyName(SDL_Keycode key) {
    // SDL's letter keycodes are consecutive, so the distance from SDLK_a picks the capital: SDLK_c
    // is 2 further on and gives "C".
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, char('A' + (key - SDLK_a)));
    switch (key) {
    case SDLK_ESCAPE: return "Escape";
    case SDLK_AC_BACK: return "Escape"; // a phone's back button
    case SDLK_UP: return "Up";
    case SDLK_DOWN: return "Down";
    case SDLK_LEFT: return "Left";
    case SDLK_RIGHT: return "Right";
    case SDLK_SPACE: return "Space";
    case SDLK_TAB: return "Tab";
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return "Return";
    case SDLK_F3: return "F3";
    case SDLK_F11: return "F11";
    default: return {};
    }
}

void EventTranslator::setGeometry(int windowW, int windowH, const Viewport& vp) {
    // At least 1, because pointToLogical() divides by both sizes.
    windowW_ = std::max(windowW, 1);
    windowH_ = std::max(windowH, 1);
    vp_ = vp;
}

// With a 1280 point window and 2560 pixels of output, sx is 2 and a mouse x of 100 becomes pixel
// 200.
Vec2 EventTranslator::pointToLogical(float x, float y) const {
    // Points to pixels first: on high-DPI screens they differ.
    float sx = float(vp_.outW) / float(windowW_), sy = float(vp_.outH) / float(windowH_);
    return vp_.toLogical({x * sx, y * sy});
}

Vec2 EventTranslator::fingerToLogical(float nx, float ny) const {
    return vp_.toLogical({nx * float(vp_.outW), ny * float(vp_.outH)});
}

EventTranslator::Action EventTranslator::translate(const SDL_Event& e, Input& in) {
    using K = InputEvent::Kind;
    switch (e.type) {
    case SDL_QUIT: return Action::Quit;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        // Everything is lifted before the caller hears of it. A key-up that still arrives later
        // finds no holder and is dropped in the key case below.
        case SDL_WINDOWEVENT_FOCUS_LOST: releaseAll(in); return Action::FocusLost;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: releaseAll(in); return Action::Minimized;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: return Action::Restored;
        case SDL_WINDOWEVENT_SIZE_CHANGED: return Action::Resized;
        default: return Action::None;
        }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (e.key.repeat) return Action::None; // held keys are held, not pressed again
        std::string name = keyName(e.key.keysym.sym);
        if (name.empty()) return Action::None;
        bool down = e.type == SDL_KEYDOWN;
        auto it = holders_.find(name);
        // Only the keyboard's own bit counts: a key the pad already holds must still take the
        // keyboard as a second holder.
        bool wasHeld = it != holders_.end() && (it->second & kKeyboard);
        if (down == wasHeld) return Action::None;
        hold(name, kKeyboard, down, in);
        // The key event has been queued by now as well; the action comes with the press only, so
        // letting go does not toggle back.
        if (down && name == "F11") return Action::ToggleFullscreen;
        if (down && name == "F3") return Action::ToggleDebug;
        return Action::None;
    }
    case SDL_CONTROLLERDEVICEADDED: {
        // Here `which` is a device index, while the removal event carries an instance id. The map
        // is keyed by the instance id so that removal can find its entry.
        SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
        if (!pad) return Action::None;
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        if (controllers_.count(id)) SDL_GameControllerClose(pad); // already open: SDL counts opens
        else controllers_[id] = pad;
        return Action::None;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = controllers_.find(e.cdevice.which);
        if (it == controllers_.end()) return Action::None;
        SDL_GameControllerClose(it->second);
        controllers_.erase(it);
        // What the pad held goes with it.
        for (auto h = holders_.begin(); h != holders_.end();) {
            // Taken before hold(), which erases the entry once its last holder is gone.
            auto next = std::next(h);
            // Clears every pad bit at once and leaves the keyboard's: a key held by both stays
            // down and queues no KeyUp. The bits do not tell one controller from another.
            if (h->second & ~kKeyboard) hold(h->first, h->second & ~kKeyboard, false, in);
            h = next;
        }
        return Action::None;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        std::string name = padButtonKey(e.cbutton.button);
        // The name follows the mapping now in force. If A went down as "Return" and comes up in
        // play as "Up", hold() finds no holder of "Up" and queues nothing; setPlayMapping()
        // already released "Return".
        if (!name.empty()) hold(name, buttonSource(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN, in);
        return Action::None;
    }
    case SDL_CONTROLLERAXISMOTION:
        switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: stickAxis("Left", "Right", kStickX, e.caxis.value, in); break;
        case SDL_CONTROLLER_AXIS_LEFTY: // down is positive
            if (!playMapping_) stickAxis("Up", "Down", kStickY, e.caxis.value, in);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            if (playMapping_) hold("Up", kTrigger, e.caxis.value > 12000, in);
            break;
        default: break;
        }
        return Action::None;
    case SDL_FINGERDOWN: {
        int& id = fingers_[e.tfinger.fingerId];
        // A finger new to the map starts at 0, which is the mouse's id and so can mean "not
        // numbered yet".
        if (id == 0) id = nextFinger_++;
        in.push({K::TouchDown, id, fingerToLogical(e.tfinger.x, e.tfinger.y), {}});
        return Action::None;
    }
    case SDL_FINGERMOTION: {
        // A finger that releaseAll() has lifted is no longer known, so its further movement is
        // ignored until it touches down again.
        auto it = fingers_.find(e.tfinger.fingerId);
        if (it != fingers_.end()) in.push({K::TouchMove, it->second, fingerToLogical(e.tfinger.x, e.tfinger.y), {}});
        return Action::None;
    }
    case SDL_FINGERUP: {
        auto it = fingers_.find(e.tfinger.fingerId);
        if (it == fingers_.end()) return Action::None;
        in.push({K::TouchUp, it->second, fingerToLogical(e.tfinger.x, e.tfinger.y), {}});
        fingers_.erase(it);
        // Numbers restart only when no finger is down, so two fingers cannot share one: if 1 and 2
        // are down and 1 lifts, the next touch is 3.
        if (fingers_.empty()) nextFinger_ = 1;
        return Action::None;
    }
    case SDL_MOUSEBUTTONDOWN:
        // Touch screens also report their fingers as a mouse; those are handled above.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return Action::None;
        // The mouse cannot begin a touch while a finger is down.
        if (!fingers_.empty() || mouseDown_) return Action::None;
        mouseDown_ = true;
        in.push({K::TouchDown, 0, pointToLogical(float(e.button.x), float(e.button.y)), {}});
        return Action::None;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return Action::None;
        in.push({K::TouchMove, 0, pointToLogical(float(e.motion.x), float(e.motion.y)), {}});
        return Action::None;
    case SDL_MOUSEBUTTONUP:
        // A release counts only after a press that was taken, so none follows the lift
        // releaseAll() has already queued.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_)
            return Action::None;
        mouseDown_ = false;
        in.push({K::TouchUp, 0, pointToLogical(float(e.button.x), float(e.button.y)), {}});
        return Action::None;
    default: return Action::None;
    }
}

EventTranslator::~EventTranslator() {
    for (auto& [id, pad] : controllers_) SDL_GameControllerClose(pad);
}

// Example: the keyboard holds "Left" (mask 1) and the stick joins in, which queues nothing. The
// keyboard lets go and the stick's bit remains, still nothing. When the stick lets go the mask
// reaches 0 and KeyUp is queued.
void EventTranslator::hold(const std::string& name, uint32_t source, bool down, Input& in) {
    using K = InputEvent::Kind;
    uint32_t& holders = holders_[name];
    uint32_t before = holders;
    holders = down ? holders | source : holders & ~source;
    if (!before && holders) in.push({K::KeyDown, 0, {}, name});
    if (before && !holders) in.push({K::KeyUp, 0, {}, name});
    // Only held keys may stay in the map, since releaseAll() queues a KeyUp for each entry.
    if (!holders) holders_.erase(name);
}

std::string EventTranslator::padButtonKey(int button) const {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_START: return "Escape";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "Left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "Right";
    default: break;
    }
    if (playMapping_) {
        switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return "Up";
        // Each button has its own source bit, so with both pressed "Space" lifts only when the
        // second is let go.
        case SDL_CONTROLLER_BUTTON_X:
        case SDL_CONTROLLER_BUTTON_B: return "Space";
        default: return {};
        }
    }
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "Up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "Down";
    case SDL_CONTROLLER_BUTTON_A: return "Return";
    case SDL_CONTROLLER_BUTTON_B: return "Escape";
    default: return {};
    }
}

// Half way out counts as pushed; a little less lets go, so a stick held near
// the threshold does not flicker.
void EventTranslator::stickAxis(const std::string& negative, const std::string& positive, uint32_t source, int value,
                                Input& in) {
    // Looks at this axis's bit alone; a key held by another device does not lower the threshold.
    auto held = [&](const std::string& k) {
        auto it = holders_.find(k);
        return it != holders_.end() && (it->second & source);
    };
    // Going right, 15000 does not press, 17000 does, 13000 afterwards still holds and 11000 lets
    // go.
    bool neg = held(negative) ? value < -12000 : value < -16000;
    bool pos = held(positive) ? value > 12000 : value > 16000;
    // Both sides are updated on each report, so a stick flung from left to right releases "Left"
    // before it presses "Right".
    hold(negative, source, neg, in);
    hold(positive, source, pos, in);
}

// A stick still pushed presses again at its next axis event, under the new mapping; a button has
// to be pressed anew.
void EventTranslator::setPlayMapping(bool play, Input& in) {
    if (play == playMapping_) return;
    playMapping_ = play;
    for (auto h = holders_.begin(); h != holders_.end();) {
        auto next = std::next(h);
        if (h->second & ~kKeyboard) hold(h->first, h->second & ~kKeyboard, false, in);
        h = next;
    }
}

void EventTranslator::releaseAll(Input& in) {
    using K = InputEvent::Kind;
    for (const auto& [k, holders] : holders_) in.push({K::KeyUp, 0, {}, k});
    holders_.clear();
    // These lifts have no position to report, so they pass an empty one, and false as the last
    // field, unlike the lifts in translate().
    for (auto& [finger, id] : fingers_) in.push({K::TouchUp, id, {}, {}, false});
    fingers_.clear();
    nextFinger_ = 1;
    if (mouseDown_) in.push({K::TouchUp, 0, {}, {}, false});
    mouseDown_ = false;
}

} // namespace tether::app
