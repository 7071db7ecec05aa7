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

// A widget's rectangle in output pixels.
PixelRect pixelRect(const Rect& r, const Frame& f) {
    Vec2 tl = f.vp.toPixel({r.x, r.y + r.h});
    return {tl.x, tl.y, tl.x + r.w * f.vp.scale, tl.y + r.h * f.vp.scale};
}

// A panel as large as the screen has square corners: it is the screen, not an
// object on it, and so it hides everything under it.
bool fillsScreen(const PixelRect& p, const Frame& f) {
    return p.x0 <= f.vp.x + 0.5f && p.y0 <= f.vp.y + 0.5f && p.x1 >= f.vp.x + f.vp.pixelW() - 0.5f &&
           p.y1 >= f.vp.y + f.vp.pixelH() - 0.5f;
}

float cornerRadius(const Rect& r, const PixelRect& p, const Frame& f) {
    if (fillsScreen(p, f)) return 0;
    return std::min(12.0f, 0.3f * std::min(r.w, r.h)) * f.vp.scale;
}

Color imageColor(const Object& o, const Image& img) {
    const Button* button = o.get<Button>();
    return button ? mul(img.color, button->currentColor()) : img.color;
}

void drawWidget(const Object& o, const Frame& f, Batch& batch, TextCache& texts) {
    const Widget& w = *o.get<Widget>();
    Rect r = w.screenRect();
    Vec2 scale = w.screenScale();
    Vec2 tl = f.vp.toPixel({r.x, r.y + r.h});
    float pw = r.w * f.vp.scale, ph = r.h * f.vp.scale;

    const Button* button = o.get<Button>();
    if (o.get<Image>() || o.get<Toggle>()) texts.beforeGeometry(tl.x - 2, tl.y - 2, pw + 4, ph + 4);
    if (const Image* img = o.get<Image>()) {
        Color c = imageColor(o, *img);
        if (c.a > 0) {
            if (!img->sprite.empty()) {
                Affine m = Affine::translate({tl.x + pw / 2, tl.y + ph / 2}) * Affine::scale({pw, -ph});
                batch.fillShape(img->sprite, m, c);
            } else {
                float radius = cornerRadius(r, pixelRect(r, f), f);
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

bool PixelRect::contains(const PixelRect& o) const { return o.x0 >= x0 && o.y0 >= y0 && o.x1 <= x1 && o.y1 <= y1; }

void WidgetPlan::make(Runtime& rt, const Frame& f) {
    shown.clear();
    screenCovered = false;
    struct Item {
        Object* object;
        PixelRect reach;    // what its drawing may touch
        PixelRect cover[2]; // where it is wholly opaque: its rectangle without the corners
        bool opaque = false;
    };
    std::vector<Item> items;
    for (const Component* w : rt.listed(Runtime::Listed::Widgets)) {
        Object* o = &w->object();
        if (!o->activeInHierarchy() || o->isDestroying()) continue;
        if (o->get<Canvas>()) continue; // the root only holds the others
        if (!underCanvas(*o)) continue;
        // A hint for keys or a pad is not drawn for a player who uses neither.
        bool shown = true;
        for (const Object* a = o; a && shown; a = a->parent())
            if (const Widget* aw = a->get<Widget>(); aw && !aw->shownFor(rt.input().lastDevice())) shown = false;
        if (!shown) continue;
        Rect r = o->get<Widget>()->screenRect();
        if (r.w <= 0 || r.h <= 0) continue;
        Item it{o, pixelRect(r, f), {}, false};
        // The fade at the edges, and text that runs past its box (a line's height
        // above and below, a little at the sides).
        float margin = 3;
        if (const Text* t = o->get<Text>(); t && !t->text.empty())
            margin = std::max(margin, t->fontSize * std::fabs(o->get<Widget>()->screenScale().y) * f.vp.scale);
        PixelRect rect = it.reach;
        it.reach = {rect.x0 - margin, rect.y0 - margin, rect.x1 + margin, rect.y1 + margin};
        if (const Image* img = o->get<Image>(); img && img->sprite.empty() && imageColor(*o, *img).a >= 0.999f) {
            float radius = cornerRadius(r, rect, f);
            it.opaque = true;
            it.cover[0] = {rect.x0 + radius, rect.y0, rect.x1 - radius, rect.y1};
            it.cover[1] = {rect.x0, rect.y0 + radius, rect.x1, rect.y1 - radius};
        }
        items.push_back(it);
    }
    // From the top down: what an opaque widget drawn later covers whole is not drawn.
    std::vector<PixelRect> covers;
    std::vector<bool> hidden(items.size(), false);
    const PixelRect screen{f.vp.x, f.vp.y, f.vp.x + f.vp.pixelW(), f.vp.y + f.vp.pixelH()};
    for (size_t i = items.size(); i-- > 0;) {
        const Item& it = items[i];
        for (const PixelRect& c : covers)
            if (c.contains(it.reach)) {
                hidden[i] = true;
                break;
            }
        if (hidden[i] || !it.opaque) continue;
        for (const PixelRect& c : it.cover) {
            covers.push_back(c);
            if (c.contains(screen)) screenCovered = true;
        }
    }
    for (size_t i = 0; i < items.size(); ++i)
        if (!hidden[i]) shown.push_back(items[i].object);
}

void drawWidgets(const WidgetPlan& plan, const Frame& f, Batch& batch, TextCache& texts) {
    for (const Object* o : plan.shown) drawWidget(*o, f, batch, texts);
    texts.flush();
}

} // namespace tether::app::detail
