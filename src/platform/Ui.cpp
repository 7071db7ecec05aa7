#include "platform/Ui.h"

#include "platform/Object.h"
#include "platform/Runtime.h"

#include <nlohmann/json.hpp>

namespace tether {

namespace {
Json colorJson(Color c) { return {c.r, c.g, c.b, c.a}; }

const Widget* parentWidget(const Widget& w) {
    for (Object* p = w.object().parent(); p; p = p->parent())
        if (auto* pw = p->get<Widget>()) return pw;
    return nullptr;
}
} // namespace

Vec2 Widget::screenScale() const {
    Vec3 s = object().localScale();
    Vec2 own{s.x, s.y};
    const Widget* p = parentWidget(*this);
    if (!p) return own;
    Vec2 ps = p->screenScale();
    return {own.x * ps.x, own.y * ps.y};
}

Rect Widget::screenRect() const {
    const Widget* p = parentWidget(*this);
    Rect parent = p ? p->screenRect() : Rect{0, 0, kScreenWidth, kScreenHeight};
    Vec2 ps = p ? p->screenScale() : Vec2{1, 1};
    Vec3 ls = object().localScale();
    Vec2 scale{ps.x * ls.x, ps.y * ls.y};
    Vec2 pivotAt{parent.x + anchor.x * parent.w + anchoredPosition.x * ps.x,
                 parent.y + anchor.y * parent.h + anchoredPosition.y * ps.y};
    float w = size.x * scale.x, h = size.y * scale.y;
    Rect r{pivotAt.x - pivot.x * w, pivotAt.y - pivot.y * h, w, h};
    if (r.w < 0) {
        r.x += r.w;
        r.w = -r.w;
    }
    if (r.h < 0) {
        r.y += r.h;
        r.h = -r.h;
    }
    return r;
}

void Widget::inspect(Json& out) const {
    out["size"] = {size.x, size.y};
    out["anchoredPosition"] = {anchoredPosition.x, anchoredPosition.y};
    Rect r = screenRect();
    out["screenRect"] = {r.x, r.y, r.w, r.h};
}

void Image::inspect(Json& out) const {
    out["color"] = colorJson(this->color);
    if (!sprite.empty()) out["sprite"] = sprite;
}

void Text::inspect(Json& out) const {
    out["text"] = text;
    out["color"] = colorJson(this->color);
    out["fontSize"] = fontSize;
}

void Button::click() {
    auto listeners = onClick; // a listener may change the list
    for (auto& l : listeners)
        if (l && !hooksOff()) runtime().fenced(*this, "click", l);
}

Color Button::currentColor() const {
    if (!interactable) return colors.disabled;
    return pressed_ ? colors.pressed : colors.normal;
}

void Button::inspect(Json& out) const {
    out["interactable"] = interactable;
    out["pressed"] = pressed_;
}

void Toggle::set(bool on) {
    if (on == isOn) return;
    isOn = on;
    if (Object* c = checkmark.get()) c->setActive(on);
    auto listeners = onValueChanged;
    for (auto& l : listeners)
        if (l && !hooksOff()) runtime().fenced(*this, "valueChanged", [&] { l(on); });
}

void Toggle::inspect(Json& out) const {
    out["isOn"] = isOn;
    out["interactable"] = interactable;
}

} // namespace tether
