/*
 * Turns widget settings into rectangles on the logical screen and runs the listeners of buttons
 * and toggles. Nothing is cached: screenRect asks the parent's contentRect, which asks that
 * parent's screenRect, and so on up to the canvas or the screen. Flow works in the unscaled units
 * of its own widget, so screenRect converts the parent's width before asking it and scales the
 * answer back.
 */
#include "platform/Ui.h"

#include "platform/Object.h"
#include "platform/Runtime.h"

#include "platform/Runtime.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace tether {

namespace {
Json uiColorJson(Color c) { return {c.r, c.g, c.b, c.a}; }

// Objects without a Widget are skipped, so their scale and position play no part in the layout.
const Widget* parentWidget(const Widget& w) {
    for (Object* p = w.object().parent(); p; p = p->parent())
        if (auto* pw = p->get<Widget>()) return pw;
    return nullptr;
}
} // namespace

Rect Rect::intersect(const Rect& o) const {
    float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    float x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Screen::safeRect() const {
    Rect r{safe.left, safe.bottom, size.x - safe.left - safe.right, size.y - safe.bottom - safe.top};
    if (r.w <= 0 || r.h <= 0) return rect(); // margins that eat the screen are not margins
    return r;
}

Vec2 Screen::fitting(float w, float h) {
    if (!(w > 0) || !(h > 0)) return kDefaultScreen;
    const bool upright = h > w;
    // A 390 x 844 window is upright with aspect 2.164, giving 720 x 1558; a square one is raised
    // to 4:3, giving 960 x 720.
    float aspect = std::clamp(upright ? h / w : w / h, kMinScreenAspect, kMaxScreenAspect);
    // Whole units, so that edges land on whole pixels at 1:1.
    float longSide = std::round(kScreenShortSide * aspect);
    return upright ? Vec2{kScreenShortSide, longSide} : Vec2{longSide, kScreenShortSide};
}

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
    const Screen& screen = object().runtime().screen();
    // Takes the parent's screenRect, not its contentRect, so a full-screen panel also covers the
    // area outside the safe margins.
    if (stretch || (!p && object().get<Canvas>())) return p ? p->screenRect() : screen.rect();
    Rect parent = p ? p->contentRect() : screen.rect();
    Vec2 ps = p ? p->screenScale() : Vec2{1, 1};
    Vec3 ls = object().localScale();
    Vec2 scale{ps.x * ls.x, ps.y * ls.y};
    const bool upright = screen.size.y > screen.size.x;
    // Upright without uprightFill falls back to fill; either one returns before anchor, flow and
    // fitMargin are looked at.
    if (const std::optional<Insets>& f = upright && uprightFill ? uprightFill : fill) {
        const float w = parent.w - (f->left + f->right) * std::fabs(ps.x);
        const float h = parent.h - (f->bottom + f->top) * std::fabs(ps.y);
        return {parent.x + f->left * std::fabs(ps.x), parent.y + f->bottom * std::fabs(ps.y), std::max(w, 1.0f),
                std::max(h, 1.0f)};
    }
    Vec2 at = anchoredPosition;
    if (uprightPosition && upright) at = *uprightPosition;
    const Vec2 sizeNow = uprightSize && upright ? *uprightSize : size;
    Vec2 pivotAt{parent.x + anchor.x * parent.w + at.x * ps.x, parent.y + anchor.y * parent.h + at.y * ps.y};
    bool sized = true;
    if (const Flow* flow = p ? p->object().get<Flow>() : nullptr) {
        float width = ps.x != 0 ? parent.w / std::fabs(ps.x) : parent.w;
        if (flowCell >= 0) {
            Vec2 c = flow->cellCentre(flowCell, width, &sized);
            pivotAt = parent.center() + Vec2{(c.x + at.x) * ps.x, (c.y + at.y) * ps.y};
        } else if (belowFlow) {
            // y points up, so extra rows subtract: at scale 1, three rows 120 apart move it down
            // 240, one row not at all.
            pivotAt.y -= float(flow->rows(width) - 1) * flow->currentRows().rowStep * ps.y;
        }
    }
    float w = sizeNow.x * scale.x, h = sizeNow.y * scale.y;
    // copysign keeps the sign of a mirrored width, which the pivot offset and the flip below still
    // need.
    if (fitMargin > 0) w = std::copysign(std::min(std::fabs(w), std::max(parent.w - 2 * fitMargin, 1.0f)), w);
    if (!sized) w = h = 0;
    Rect r{pivotAt.x - pivot.x * w, pivotAt.y - pivot.y * h, w, h};
    // A negative scale gives a negative size: with the pivot at x 100, pivot.x 0 and w -50, the
    // result is x 50, w 50.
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

void Widget::setScreenRect(const Rect& r) {
    const Widget* p = parentWidget(*this);
    const Rect parent = p ? p->contentRect() : object().runtime().screen().rect();
    const Vec2 ps = p ? p->screenScale() : Vec2{1, 1};
    // screenRect consults these before or in place of anchor and position, so they are cleared for
    // the new values to count.
    stretch = false;
    flowCell = -1;
    belowFlow = false;
    uprightPosition.reset();
    uprightSize.reset();
    fill.reset();
    uprightFill.reset();
    anchor = {0, 0};
    pivot = {0, 0};
    // The reverse of screenRect's pivot sum with anchor and pivot at zero: r.x 300 in a parent at
    // 100 scaled by 2 is stored as 100.
    anchoredPosition = {(r.x - parent.x) / (ps.x != 0 ? ps.x : 1), (r.y - parent.y) / (ps.y != 0 ? ps.y : 1)};
    size = {r.w, r.h};
}

bool Widget::shownFor(InputDevice last) const {
    switch (shownTo) {
    case ShownTo::Everyone: return true;
    case ShownTo::KeyboardUsers: return last == InputDevice::Keyboard;
    case ShownTo::ControllerUsers: return last == InputDevice::Controller;
    }
    return true;
}

Rect Widget::contentRect() const {
    Rect r = screenRect();
    if (!stretch && !object().get<Canvas>()) return r;
    Rect safe = r.intersect(object().runtime().screen().safeRect());
    // When the safe area misses the rectangle, the children get the whole of it rather than no
    // room.
    return safe.w > 0 && safe.h > 0 ? safe : r;
}

Flow::Shape Flow::shapeFor(float width) const {
    const int n = std::max(cells, 1);
    const float room = std::max(width - 2 * margin, cellSize.x);
    auto rowWidth = [&](int k, float step) { return cellSize.x + float(k - 1) * step; };
    const float tightest = cellSize.x + minGap;
    for (int k = std::min(n, std::max(maxPerRow, 1)); k > 1; --k) {
        // As even as can be: the rows this many per row needs, shared out.
        int rowsNeeded = (n + k - 1) / k;
        int perRow = (n + rowsNeeded - 1) / rowsNeeded;
        // Skips counts that would leave uneven rows: 7 cells at 6 or 5 per row need two rows,
        // which share out as 4, so 4 is the next one tried.
        if (perRow != k) continue;
        if (rowWidth(k, tightest) > room) continue;
        // With cells 100 wide, spacing 120, minGap 16 and room 570, five per row need at least
        // 564, and the step closes up to 470 / 4 = 117.5.
        float step = std::min(spacing, (room - cellSize.x) / float(k - 1));
        return {k, std::max(step, tightest)};
    }
    return {1, spacing};
}

int Flow::rows(float width) const {
    Shape s = shapeFor(width);
    return (std::max(cells, 1) + s.perRow - 1) / s.perRow;
}

Flow::Rows Flow::currentRows() const {
    const Vec2 screen = object().runtime().screen().size;
    if (upright && screen.y > screen.x) return *upright;
    return {origin, rowStep, centred};
}

Vec2 Flow::cellCentre(float index, float width, bool* ok) const {
    Shape s = shapeFor(width);
    const Rows rs = currentRows();
    const int rowCount = (std::max(cells, 1) + s.perRow - 1) / s.perRow;
    auto centre = [&](int i) {
        int row = i / s.perRow, col = i % s.perRow;
        // A short last row is centred on its own: 7 cells at 4 per row and step 120 put the second
        // row at -120, 0 and 120.
        int inRow = std::min(s.perRow, cells - row * s.perRow);
        float x = (float(col) - float(inRow - 1) / 2) * s.step;
        float top = rs.centred ? rs.origin.y + float(rowCount - 1) * rs.rowStep / 2 : rs.origin.y;
        return Vec2{rs.origin.x + x, top - float(row) * rs.rowStep};
    };
    if (ok) *ok = true;
    int lo = int(std::floor(index));
    // A whole index stops here, since the last cell has no next one to blend with.
    if (float(lo) == index) return centre(lo);
    int hi = lo + 1;
    if (lo / s.perRow != hi / s.perRow) {
        if (ok) *ok = false;
        return centre(lo);
    }
    float t = index - float(lo);
    Vec2 a = centre(lo), b = centre(hi);
    return a + (b - a) * t;
}

void Widget::inspect(Json& out) const {
    out["size"] = {size.x, size.y};
    out["anchoredPosition"] = {anchoredPosition.x, anchoredPosition.y};
    Rect r = screenRect();
    out["screenRect"] = {r.x, r.y, r.w, r.h};
    if (shownTo != ShownTo::Everyone) out["shown"] = shownFor(object().runtime().input().lastDevice());
}

void Image::inspect(Json& out) const {
    out["color"] = uiColorJson(this->color);
    if (!sprite.empty()) out["sprite"] = sprite;
}

void Text::inspect(Json& out) const {
    out["text"] = text;
    out["color"] = uiColorJson(this->color);
    out["fontSize"] = fontSize;
}

void Button::click() {
    auto listeners = onClick; // a listener may change the list
    // Calling an empty std::function would throw, and hooksOff is asked afresh before each
    // listener.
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
    // Set before the listeners run, so they read the new value, and one that sets the same value
    // again returns at the check above.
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
