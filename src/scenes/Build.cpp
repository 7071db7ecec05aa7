/*
 * Builds the basic objects that scenes are put together from. The interface helpers stack up: a
 * button is an image with a label inside, and both of those start as a plain widget. The world
 * helpers start from a bare object, and the hit flash is a sprite hung under its owner. Each
 * returns the new object, so the caller can go on to place, tag or extend it.
 */
#include "scenes/Build.h"

namespace tether::build {

Object& canvas(Runtime& rt) {
    Object& c = rt.create("Canvas");
    // HealthShield::onStart finds the canvas by this tag and then takes its bar by child number.
    c.setTag("canvas");
    c.add<Canvas>();
    Widget& w = c.add<Widget>();
    w.stretch = true;
    return c;
}

Object& widget(Runtime& rt, Object& parent, std::string name, RectSpec rect) {
    Object& o = rt.create(std::move(name));
    o.setParent(&parent, false);
    Widget& w = o.add<Widget>();
    // The rect is copied field by field, so a new RectSpec member has no effect until it is copied
    // here as well.
    w.anchor = rect.anchor;
    w.pivot = rect.pivot;
    w.anchoredPosition = rect.position;
    w.size = rect.size;
    w.stretch = rect.stretch;
    w.flowCell = rect.flowCell;
    w.belowFlow = rect.belowFlow;
    w.fitMargin = rect.fit;
    w.uprightPosition = rect.upright;
    w.uprightSize = rect.uprightSize;
    w.fill = rect.fill;
    w.uprightFill = rect.uprightFill;
    return o;
}

Object& image(Runtime& rt, Object& parent, std::string name, RectSpec rect, Color color, std::string sprite) {
    Object& o = widget(rt, parent, std::move(name), rect);
    Image& i = o.add<Image>();
    i.color = color;
    i.sprite = std::move(sprite);
    return o;
}

Object& label(Runtime& rt, Object& parent, std::string name, RectSpec rect, std::string text, float fontSize,
              Color color, TextAlign align) {
    Object& o = widget(rt, parent, std::move(name), rect);
    Text& t = o.add<Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.color = color;
    t.align = align;
    return o;
}

Object& button(Runtime& rt, Object& parent, std::string name, RectSpec rect, Color color, std::string text,
               float fontSize) {
    Object& o = image(rt, parent, std::move(name), rect, color);
    o.add<Button>();
    // Centred and as large as the button's rect; with empty text no "Text" child is made.
    if (!text.empty()) label(rt, o, "Text", {.anchor = {0.5f, 0.5f}, .size = rect.size}, std::move(text), fontSize);
    return o;
}

Object& sprite(Runtime& rt, std::string name, std::string shape, Vec2 size, Color color) {
    Object& o = rt.create(std::move(name));
    SpriteRenderer& s = o.add<SpriteRenderer>();
    s.shape = std::move(shape);
    s.size = size;
    s.color = color;
    return o;
}

Object& hitFlash(Runtime& rt, Object& owner, std::string shape, Vec2 size, int order) {
    // The alpha of 0.6 lets the owner show through the red.
    Object& f = sprite(rt, "HitFlash", std::move(shape), size, Color{1, 0.12f, 0.1f, 0.6f});
    f.get<SpriteRenderer>()->order = order;
    f.setParent(&owner, false);
    f.setActive(false);
    return f;
}

Object& camera(Runtime& rt, float viewHeight) {
    Object& o = rt.create("MainCamera");
    o.setTag("MainCamera");
    o.add<Camera>().viewHeight = viewHeight;
    // Ten units off the z 0 plane on which ships are placed.
    o.setPosition(Vec3{0, 0, -10});
    return o;
}

} // namespace tether::build
