#include "app/render/Overlays.h"

#include "platform/Components.h"
#include "platform/Runtime.h"
#include "platform/Ui.h"

namespace tether::app::detail {

namespace {

bool underCanvas(const Object& o) {
    for (const Object* p = &o; p; p = p->parent())
        if (p->get<Canvas>()) return true;
    return false;
}

void drawWidget(const Object& o, const Frame& f, Batch& batch, TextCache& texts, InputDevice last) {
    const Widget& w = *o.get<Widget>();
    if (o.get<Canvas>()) return; // the root only holds the others
    for (const Object* a = &o; a; a = a->parent())
        if (const Widget* aw = a->get<Widget>(); aw && !aw->shownFor(last)) return;
    Rect r = w.screenRect();
    if (r.w <= 0 || r.h <= 0) return;
    Vec2 scale = w.screenScale();
    Vec2 tl = f.vp.toPixel({r.x, r.y + r.h});
    float pw = r.w * f.vp.scale, ph = r.h * f.vp.scale;

    const Button* button = o.get<Button>();
    if (o.get<Image>() || o.get<Toggle>()) texts.beforeGeometry(tl.x - 2, tl.y - 2, pw + 4, ph + 4);
    if (const Image* img = o.get<Image>()) {
        Color c = img->color;
        if (button) c = mul(c, button->currentColor());
        if (c.a > 0) {
            if (!img->sprite.empty()) {
                Affine m = Affine::translate({tl.x + pw / 2, tl.y + ph / 2}) * Affine::scale({pw, -ph});
                batch.fillShape(img->sprite, m, c);
            } else {
                float radius = std::min(12.0f, 0.3f * std::min(r.w, r.h)) * f.vp.scale;
                batch.fillRoundedRect(tl.x, tl.y, pw, ph, radius, c);
                // A thin light edge makes panels and buttons read as objects.
                float edge = button ? std::max(1.0f, 1.5f * f.vp.scale) : std::max(1.0f, f.vp.scale);
                Color line{1, 1, 1, (button ? 0.45f : 0.14f) * std::min(1.0f, c.a * (button ? 2.5f : 1.5f))};
                if (std::min(pw, ph) > 4 * edge) batch.strokeRoundedRect(tl.x, tl.y, pw, ph, radius, edge, line);
            }
        }
    } else if (const Toggle* t = o.get<Toggle>()) {
        // A toggle without an image of its own: a plain box at its left.
        float side = std::min(pw, ph);
        float radius = side * 0.2f;
        batch.fillRoundedRect(tl.x, tl.y, side, side, radius, {0.1f, 0.12f, 0.18f, 0.85f});
        batch.strokeRoundedRect(tl.x, tl.y, side, side, radius, std::max(1.0f, 1.5f * f.vp.scale), {1, 1, 1, 0.6f});
        if (t->isOn && !t->checkmark.get())
            batch.fillRoundedRect(tl.x + side * 0.25f, tl.y + side * 0.25f, side * 0.5f, side * 0.5f, radius * 0.5f,
                                  {0.4f, 0.85f, 0.5f, 1});
    }
    if (const Text* text = o.get<Text>()) texts.draw(*text, r, scale, f);
}

} // namespace

void drawWidgets(Runtime& rt, const Frame& f, Batch& batch, TextCache& texts) {
    for (Object* o : rt.allObjects()) {
        if (!o->activeInHierarchy() || o->isDestroying() || !o->get<Widget>()) continue;
        if (!underCanvas(*o)) continue;
        drawWidget(*o, f, batch, texts, rt.input().lastDevice());
    }
    texts.flush();
}

} // namespace tether::app::detail
