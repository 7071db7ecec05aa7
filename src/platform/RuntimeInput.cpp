// The runtime's input phase: keys bound to widgets become touches, and
// pointer down, up and exit are routed to the topmost widget hit.
#include "platform/Runtime.h"

#include "platform/Ui.h"

#include <algorithm>

namespace tether {

// ------------------------------------------------------------------ input

// Keys bound to an active widget become a touch on its centre, so the keyboard
// goes through the same code as a finger.
void Runtime::keysToTouches() {
    // The queue is rebuilt in order: each event is swapped for a touch, dropped, or moved across
    // unchanged, so touches made from keys keep their place among real ones.
    std::vector<InputEvent> out;
    for (InputEvent& e : input_.queue_) {
        bool isKey = e.kind == InputEvent::Kind::KeyDown || e.kind == InputEvent::Kind::KeyUp;
        std::string key = isKey ? Input::normalizeKey(e.key) : std::string();
        auto held = isKey ? keyTouches_.find(key) : keyTouches_.end();
        // The release reuses the id and point stored at key down, so it matches its press even if
        // the widget has since moved or been hidden. A key that holds no touch passes through as a
        // plain key event.
        if (isKey && e.kind == InputEvent::Kind::KeyUp && held != keyTouches_.end()) {
            out.push_back({InputEvent::Kind::TouchUp, held->second.first, held->second.second, {}});
            keyTouches_.erase(held);
            continue;
        }
        if (isKey && e.kind == InputEvent::Kind::KeyDown) {
            if (held != keyTouches_.end()) continue; // already down
            Object* bound = nullptr;
            // The first match in hierarchy order wins when several active widgets share a key.
            for (Component* c : listed(Listed::Widgets)) {
                Object* o = &c->object();
                Widget* w = static_cast<Widget*>(c);
                if (!w->keys.empty() && o->activeInHierarchy() && !o->isDestroying() &&
                    std::find(w->keys.begin(), w->keys.end(), key) != w->keys.end()) {
                    bound = o;
                    break;
                }
            }
            if (bound) {
                // Ids count up from 1 << 20, so the first key press gets 1048576 and the next
                // 1048577, far above small finger ids.
                int id = kKeyTouchBase + nextKeyTouch_++;
                // Only the point is passed on, not the widget: hitTest decides again who gets the
                // press, so a widget drawn over this centre takes it.
                Vec2 at = bound->get<Widget>()->screenRect().center();
                keyTouches_[key] = {id, at};
                out.push_back({InputEvent::Kind::TouchDown, id, at, {}});
                continue;
            }
        }
        out.push_back(std::move(e));
    }
    input_.queue_ = std::move(out);
}

void Runtime::processInput() {
    // Must come before beginFrame, which hands out the queue this call rewrites.
    keysToTouches();
    for (auto& e : input_.beginFrame()) {
        switch (e.kind) {
        case InputEvent::Kind::TouchDown: pointerDown(e); break;
        case InputEvent::Kind::TouchMove: pointerMove(e); break;
        case InputEvent::Kind::TouchUp: pointerUp(e); break;
        default: break;
        }
    }
}

static bool takesPointer(const Object& o) {
    if (auto* i = o.get<Image>(); i && i->raycastTarget) return true;
    if (auto* t = o.get<Text>(); t && t->raycastTarget) return true;
    return o.get<Button>() || o.get<Toggle>();
}

// Any behaviour still attached counts, even one whose class has no pointer hook.
static bool handlesPointer(const Object& o) {
    if (o.get<Button>() || o.get<Toggle>()) return true;
    for (auto& c : o.components())
        if (c->asBehaviour() && !c->isRemoved()) return true;
    return false;
}

// Finds the topmost widget hit, then climbs to the nearest object that handles pointers: a press
// on a Text label inside a Button yields the Button. If no ancestor handles it, the widget itself
// is returned and still blocks those beneath.
Object* Runtime::hitTest(Vec2 screen) const {
    Object* top = nullptr;
    for (Component* c : listed(Listed::Widgets)) { // drawing order: later is on top
        Object* o = &c->object();
        if (!o->activeInHierarchy() || o->isDestroying()) continue;
        Widget* w = static_cast<Widget*>(c);
        if (!takesPointer(*o)) continue;
        if (w->screenRect().contains(screen)) top = o;
    }
    for (Object* o = top; o; o = o->parent())
        if (handlesPointer(*o)) return o;
    return top;
}

void Runtime::deliverPointer(Object* target, PointerKind kind) {
    if (!target) return;
    if (Button* b = target->get<Button>()) b->pressed_ = (kind == PointerKind::Down);
    Hook hook = kind == PointerKind::Down ? HookPointerDown : kind == PointerKind::Up ? HookPointerUp : HookPointerExit;
    // Gathered before any hook runs, since a hook may change the component list; hookable is asked
    // again before each call, so a hook that deactivates the object silences the rest.
    std::vector<BRef> bs;
    for (auto& c : target->components_)
        if (Behaviour* b = c->asBehaviour(); b && b->behaviourClass().has(hook)) bs.push_back({b, target->id()});
    for (auto& r : bs) {
        if (!hookable(r)) continue;
        switch (kind) {
        case PointerKind::Down: fenced(*r.b, "onPointerDown", [&] { r.b->onPointerDown(); }); break;
        case PointerKind::Up: fenced(*r.b, "onPointerUp", [&] { r.b->onPointerUp(); }); break;
        case PointerKind::Exit: fenced(*r.b, "onPointerExit", [&] { r.b->onPointerExit(); }); break;
        }
    }
}

void Runtime::pointerDown(const InputEvent& e) {
    // Keeps one entry per pointer id; a repeated down replaces the old press without sending it an
    // up or exit.
    std::erase_if(pointers_, [&](const PointerState& p) { return p.id == e.id; });
    Object* target = hitTest(e.position);
    PointerState ps{e.id, target ? target->id() : ObjectId{}, target ? target->id() : ObjectId{}};
    pointers_.push_back(ps);
    deliverPointer(target, PointerKind::Down);
}

void Runtime::pointerMove(const InputEvent& e) {
    for (auto& p : pointers_) {
        if (p.id != e.id) continue;
        Object* now = hitTest(e.position);
        ObjectId nowId = now ? now->id() : ObjectId{};
        if (nowId == p.hover) return;
        Object* old = resolve(p.hover);
        p.hover = nowId;
        if (old) deliverPointer(old, PointerKind::Exit);
        // Sliding back onto the pressed widget restores the button's pressed state without a
        // second onPointerDown.
        if (now && nowId == p.pressed)
            if (Button* b = now->get<Button>()) b->pressed_ = true;
        return;
    }
}

void Runtime::pointerUp(const InputEvent& e) {
    auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](const PointerState& p) { return p.id == e.id; });
    if (it == pointers_.end()) return;
    PointerState p = *it;
    pointers_.erase(it);
    Object* pressed = resolve(p.pressed);
    // An up without a position (the runner's `touch up ID`) ends where the finger is, as the
    // input state already takes it.
    Vec2 at = e.position;
    if (!e.hasPosition)
        for (const Touch& t : input_.touches())
            if (t.fingerId == e.id) at = t.position;
    // Taken before the up hooks run, so what they move or hide does not alter what the release
    // hit.
    Object* under = hitTest(at);
    Ref<Object> hover(resolve(p.hover));
    if (pressed) deliverPointer(pressed, PointerKind::Up);
    // A click needs the release over the object that took the press. Press A, slide to B and let
    // go: A gets its exit on the way, then the up, nothing is clicked, and B gets an exit.
    if (pressed && under == pressed && pressed->activeInHierarchy()) {
        if (Button* b = pressed->get<Button>(); b && b->interactable) b->click();
        if (Toggle* t = pressed->get<Toggle>(); t && t->interactable) t->set(!t->isOn);
    }
    if (Object* h = hover.get()) deliverPointer(h, PointerKind::Exit);
}

} // namespace tether
