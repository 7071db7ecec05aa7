#include "app/Events.h"

namespace tether::app {

std::string keyName(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, char('A' + (key - SDLK_a)));
    switch (key) {
    case SDLK_ESCAPE: return "Escape";
    case SDLK_AC_BACK: return "Escape";  // a phone's back button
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
    windowW_ = std::max(windowW, 1);
    windowH_ = std::max(windowH, 1);
    vp_ = vp;
}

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
        if (e.key.repeat) return Action::None;  // held keys are held, not pressed again
        std::string name = keyName(e.key.keysym.sym);
        if (name.empty()) return Action::None;
        bool down = e.type == SDL_KEYDOWN;
        if (down) {
            if (!keys_.insert(name).second) return Action::None;
        } else if (!keys_.erase(name)) {
            return Action::None;
        }
        in.push({down ? K::KeyDown : K::KeyUp, 0, {}, name});
        if (down && name == "F11") return Action::ToggleFullscreen;
        if (down && name == "F3") return Action::ToggleDebug;
        return Action::None;
    }
    case SDL_FINGERDOWN: {
        int& id = fingers_[e.tfinger.fingerId];
        if (id == 0) id = nextFinger_++;
        in.push({K::TouchDown, id, fingerToLogical(e.tfinger.x, e.tfinger.y), {}});
        return Action::None;
    }
    case SDL_FINGERMOTION: {
        auto it = fingers_.find(e.tfinger.fingerId);
        if (it != fingers_.end()) in.push({K::TouchMove, it->second, fingerToLogical(e.tfinger.x, e.tfinger.y), {}});
        return Action::None;
    }
    case SDL_FINGERUP: {
        auto it = fingers_.find(e.tfinger.fingerId);
        if (it == fingers_.end()) return Action::None;
        in.push({K::TouchUp, it->second, fingerToLogical(e.tfinger.x, e.tfinger.y), {}});
        fingers_.erase(it);
        if (fingers_.empty()) nextFinger_ = 1;
        return Action::None;
    }
    case SDL_MOUSEBUTTONDOWN:
        // Touch screens also report their fingers as a mouse; those are handled above.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return Action::None;
        if (!fingers_.empty() || mouseDown_) return Action::None;
        mouseDown_ = true;
        in.push({K::TouchDown, 0, pointToLogical(float(e.button.x), float(e.button.y)), {}});
        return Action::None;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return Action::None;
        in.push({K::TouchMove, 0, pointToLogical(float(e.motion.x), float(e.motion.y)), {}});
        return Action::None;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) return Action::None;
        mouseDown_ = false;
        in.push({K::TouchUp, 0, pointToLogical(float(e.button.x), float(e.button.y)), {}});
        return Action::None;
    default: return Action::None;
    }
}

void EventTranslator::releaseAll(Input& in) {
    using K = InputEvent::Kind;
    for (const std::string& k : keys_) in.push({K::KeyUp, 0, {}, k});
    keys_.clear();
    for (auto& [finger, id] : fingers_) in.push({K::TouchUp, id, {}, {}});
    fingers_.clear();
    nextFinger_ = 1;
    if (mouseDown_) in.push({K::TouchUp, 0, {}, {}});
    mouseDown_ = false;
}

} // namespace tether::app
