/*
 * Lets a menu be played from the keyboard: it keeps one control in focus, moves that focus with
 * Tab and the arrows, presses it, and draws a ring around it. Each operation asks reachable()
 * afresh for the controls that can be pressed now, so panels may open, close or cover each other
 * between calls. When the focused control drops out of reach, refocus goes back through cameFrom,
 * a short history of lost focuses, before it falls back to a default.
 */
#include "menus/MenuFocus.h"

#include "platform/Runtime.h"
#include "platform/Ui.h"

#include <algorithm>
#include <cmath>

using namespace tether;

namespace {
// An object counts as under itself. A null root matches nothing, so callers test for "no limit"
// first.
bool under(const Object& o, const Object* root) {
    for (const Object* p = &o; p; p = p->parent())
        if (p == root) return true;
    return false;
}

// On an object with both, the Button alone decides and the Toggle is not asked.
bool pressable(const Object& o) {
    if (const Button* b = o.get<Button>()) return b->interactable;
    if (const Toggle* t = o.get<Toggle>()) return t->interactable;
    return false;
}
} // namespace

std::vector<Object*> MenuFocus::reachable() const {
    std::vector<Object*> out;
    const Runtime& rt = runtime();
    const Object* root = within.get();
    // An unset `within` means no limit, while one that was set and no longer resolves means
    // nothing can be reached.
    if (!within.id().isNull() && !root) return out; // its panel is gone
    for (Component* c : rt.listed(Runtime::Listed::Widgets)) {
        Object* o = &c->object();
        if (!o->activeInHierarchy() || o->isDestroying() || !pressable(*o)) continue;
        if (root && !under(*o, root)) continue;
        const Widget* w = static_cast<const Widget*>(c);
        // A hit at the control's centre must find the control itself; one covered there by another
        // object is left out.
        if (rt.hitTest(w->screenRect().center()) != o) continue;
        out.push_back(o);
    }
    // Rows from the top, left to right within a row.
    std::stable_sort(out.begin(), out.end(), [](Object* a, Object* b) {
        // Centres at y 300 and 290 compare as one row, so x decides; 300 and 270 compare as two
        // rows, the higher first.
        Vec2 pa = a->get<Widget>()->screenRect().center(), pb = b->get<Widget>()->screenRect().center();
        if (std::abs(pa.y - pb.y) > 24) return pa.y > pb.y;
        return pa.x < pb.x;
    });
    return out;
}

void MenuFocus::moveFocus(int by) {
    auto list = reachable();
    if (list.empty()) return;
    auto at = std::find(list.begin(), list.end(), focused.get());
    if (at == list.end()) {
        // With no reachable focus, `by` is ignored and the first reachable default is taken, else
        // the first control. That is why other methods call moveFocus(0) to get a focus without a
        // step.
        for (auto& d : defaults)
            if (std::find(list.begin(), list.end(), d.get()) != list.end()) {
                focused = d.get();
                return;
            }
        focused = list.front();
        return;
    }
    int n = int(list.size());
    // Adding n before the second remainder keeps the index from going negative: with 4 controls, a
    // step of -1 from index 0 gives 3.
    int i = ((int(at - list.begin()) + by) % n + n) % n;
    focused = list[size_t(i)];
}

void MenuFocus::moveFocusToward(Vec2 dir) {
    auto list = reachable();
    Object* cur = focused.get();
    if (std::find(list.begin(), list.end(), cur) == list.end()) {
        moveFocus(0);
        return;
    }
    Vec2 from = cur->get<Widget>()->screenRect().center();
    Object* best = nullptr;
    float bestCost = 0;
    for (Object* o : list) {
        if (o == cur) continue;
        Vec2 d = o->get<Widget>()->screenRect().center() - from;
        float along = d.x * dir.x + d.y * dir.y;
        // Skips controls beside or behind the current one; the distance along `dir` must exceed 1.
        if (along <= 1) continue;
        float across = std::abs(d.x * dir.y - d.y * dir.x);
        // A control 100 ahead and level costs 100; one 60 ahead but 30 aside costs 120 and loses.
        float cost = along + 2 * across; // the nearest in that direction, straight ahead first
        if (!best || cost < bestCost) best = o, bestCost = cost;
    }
    if (best) focused = best;
}

void MenuFocus::pressFocused() {
    auto list = reachable();
    Object* o = focused.get();
    if (!o || std::find(list.begin(), list.end(), o) == list.end()) {
        // Nothing in focus yet: the panel's default control is what Return means.
        moveFocus(0);
        o = focused.get();
        if (!o) return;
    }
    if (Button* b = o->get<Button>()) b->click();
    else if (Toggle* t = o->get<Toggle>()) t->set(!t->isOn);
}

void MenuFocus::goBack() {
    Object* back = nullptr;
    for (Object* o : reachable()) // the last one reached is the one on top
        if (std::find(backNames.begin(), backNames.end(), o->name()) != backNames.end()) back = o;
    if (back) {
        if (Button* b = back->get<Button>()) b->click();
        // Returns even when the back control has no Button, so the quit panel opens only if no
        // back control is in reach.
        return;
    }
    if (Object* q = quitPanel.get(); q && runtime().quitAllowed()) q->setActive(true);
}

bool MenuFocus::onAppEvent(AppEvent e) {
    if (e != AppEvent::Back) return false;
    for (Object* o : reachable())
        if (std::find(backNames.begin(), backNames.end(), o->name()) != backNames.end()) {
            goBack();
            return true;
        }
    // Not handled here: with no back control in reach the event is left to the caller, and the
    // quit panel stays closed.
    return false;
}

void MenuFocus::refocus(const std::vector<Object*>& list) {
    if (Object* lost = focused.get()) {
        // The lost control is remembered even though it is out of reach now, since it may be
        // uncovered later. Past 16 entries the oldest goes.
        cameFrom.push_back(lost);
        if (cameFrom.size() > 16) cameFrom.erase(cameFrom.begin());
    }
    for (size_t i = cameFrom.size(); i-- > 0;) {
        Object* o = cameFrom[i].get();
        if (!o || std::find(list.begin(), list.end(), o) == list.end()) continue;
        focused = o;
        // Drops the entry used and all newer ones: with A, B, C stored and B in reach again, only
        // A remains.
        cameFrom.resize(i);
        return;
    }
    focused = Ref<Object>();
    moveFocus(0);
}

void MenuFocus::onFrame() {
    Input& in = runtime().input();
    // A touch ends keyboard mode, but a key handled in the same frame turns it on again below.
    if (in.touchCount() > 0) keyboard = false;
    bool used = true;
    if (in.keyDown("Tab")) moveFocus(1);
    else if (in.keyDown("Down")) moveFocusToward({0, -1});
    else if (in.keyDown("Up")) moveFocusToward({0, 1});
    else if (in.keyDown("Right")) moveFocusToward({1, 0});
    else if (in.keyDown("Left")) moveFocusToward({-1, 0});
    else if (in.keyDown("Return") || in.keyDown("Space")) pressFocused();
    else if (in.keyDown("Escape")) goBack();
    else used = false;
    if (used) keyboard = true;

    Object* r = ring.get();
    if (!keyboard) { // touch and mouse players see no focus, and pay nothing for it
        if (r) r->setActive(false);
        return;
    }
    // A focus whose control was covered or closed moves to one still in reach:
    // back to the control it came from when that is in reach again.
    auto list = reachable();
    // Checked after the keys, because a press may just have opened or closed a panel.
    if (std::find(list.begin(), list.end(), focused.get()) == list.end()) refocus(list);
    if (!r) return;
    Object* f = focused.get();
    bool visible = f && std::find(list.begin(), list.end(), f) != list.end();
    r->setActive(visible);
    if (!visible) return;
    Rect box = f->get<Widget>()->screenRect();
    Widget* w = r->get<Widget>();
    // The ring stands 6 units outside the control on each side, hence 12 more in width and height.
    w->setScreenRect({box.x - 6, box.y - 6, box.w + 12, box.h + 12});
    // Four bars of a fixed width, whatever the control's size.
    constexpr float t = 4;
    // Offsets from the ring's lower left corner, in the order bottom, top, left, right.
    const Vec2 place[4][2] = {{{0, 0}, {w->size.x, t}},
                              {{0, w->size.y - t}, {w->size.x, t}},
                              {{0, 0}, {t, w->size.y}},
                              {{w->size.x - t, 0}, {t, w->size.y}}};
    for (int i = 0; i < 4 && i < r->childCount(); ++i)
        if (Widget* bar = r->child(i)->get<Widget>()) {
            // Anchor and pivot at the corner make the offsets above hold, however the bars were
            // set up in the scene.
            bar->anchor = {0, 0};
            bar->pivot = {0, 0};
            bar->anchoredPosition = place[i][0];
            bar->size = place[i][1];
        }
}

TETHER_DESCRIBE(MenuFocus, d) {
    d.field("ring", &MenuFocus::ring)
        .field("defaults", &MenuFocus::defaults)
        .field("focused", &MenuFocus::focused)
        .field("within", &MenuFocus::within)
        .field("keyboard", &MenuFocus::keyboard)
        .field("quitPanel", &MenuFocus::quitPanel)
        .field("cameFrom", &MenuFocus::cameFrom)
        .method("moveFocus", &MenuFocus::moveFocus)
        .method("pressFocused", &MenuFocus::pressFocused)
        .method("goBack", &MenuFocus::goBack);
}
