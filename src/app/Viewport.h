// Where the logical screen sits in the window: scaled to fit and centred. The
// logical screen follows the window's shape (Screen::fitting), so it fills the
// window edge to edge; only shapes beyond 4:3 .. 22:9 leave thin bands. Pixels
// are the renderer's output pixels (physical on high-DPI screens), origin
// top-left, y down; logical points have their origin bottom-left, y up.
#pragma once

#include "platform/Math.h"
#include "platform/Ui.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tether::app {

struct Viewport {
    float scale = 1;                                  // output pixels per logical unit
    float x = 0, y = 0;                               // top-left corner of the logical screen, in pixels
    float w = kDefaultScreen.x, h = kDefaultScreen.y; // the logical screen, in units
    int outW = int(kDefaultScreen.x), outH = int(kDefaultScreen.y);

    /// The logical screen of `screen` units fitted into `outW` x `outH` pixels.
    static Viewport fit(int outW, int outH, Vec2 screen) {
        Viewport v;
        v.outW = std::max(outW, 1);
        v.outH = std::max(outH, 1);
        v.w = std::max(screen.x, 1.0f);
        v.h = std::max(screen.y, 1.0f);
        v.scale = std::min(float(v.outW) / v.w, float(v.outH) / v.h);
        v.x = (float(v.outW) - v.w * v.scale) / 2;
        v.y = (float(v.outH) - v.h * v.scale) / 2;
        return v;
    }
    /// A window's own logical screen fitted into it.
    static Viewport fit(int outW, int outH) { return fit(outW, outH, Screen::fitting(float(outW), float(outH))); }
    /// The logical screen's width and height in pixels.
    float pixelW() const { return w * scale; }
    float pixelH() const { return h * scale; }
    Vec2 toLogical(Vec2 pixel) const { return {(pixel.x - x) / scale, h - (pixel.y - y) / scale}; }
    Vec2 toPixel(Vec2 logical) const { return {x + logical.x * scale, y + (h - logical.y) * scale}; }
};

/// The desktop's margin at every edge, in logical units: room for a window's
/// rounded corners and a little air between the controls and the frame.
constexpr float kDesktopMargin = 8;

/// The dots per inch that are believed: a display reporting less or more has
/// its figure replaced by kFallbackDpi (a projector's missing size, a wrong EDID).
constexpr float kLeastDpi = 50, kMostDpi = 800, kFallbackDpi = 96;

/// The DPI the sizes are worked out at: `reported` when it is believable, else
/// kFallbackDpi, with `why` saying what was wrong with it (empty when nothing).
inline float believedDpi(float reported, std::string& why) {
    why.clear();
    if (reported >= kLeastDpi && reported <= kMostDpi) return reported;
    if (!(reported > 0)) why = "no DPI reported";
    else
        why = std::to_string(int(std::lround(reported))) + " DPI is beyond " + std::to_string(int(kLeastDpi)) + " to " +
              std::to_string(int(kMostDpi));
    why += "; sizes are worked out at " + std::to_string(int(kFallbackDpi));
    return kFallbackDpi;
}

/// The logical screen of a window `windowW` points wide drawn in `outW` x
/// `outH` pixels; `insetPoints` (a page's safe-area insets, in points)
/// widen the `margin` that every edge keeps.
inline Screen screenForWindow(int windowW, int outW, int outH, Insets insetPoints, float margin) {
    Screen s;
    s.size = Screen::fitting(float(std::max(outW, 1)), float(std::max(outH, 1)));
    Viewport vp = Viewport::fit(outW, outH, s.size);
    // Points to units: points to pixels, then pixels to units.
    float unitsPerPoint = float(vp.outW) / float(std::max(windowW, 1)) / vp.scale;
    s.safe = {margin + insetPoints.left * unitsPerPoint, margin + insetPoints.right * unitsPerPoint,
              margin + insetPoints.bottom * unitsPerPoint, margin + insetPoints.top * unitsPerPoint};
    return s;
}

/// The least short side of a window, in points at `dpi` dots per point, on
/// which kTouchTarget units are kTouchMillimetres: the screen's short side
/// holds kScreenShortSide units. (Every menu fills those 720 units, so the
/// controls cannot grow instead: a window stops shrinking here.) A squarer
/// window than 4:3 is fitted by its long side, which then needs
/// kMinScreenAspect times as much.
inline int leastWindowSide(float dpi) {
    const float mm = kScreenShortSide * kTouchMillimetres / kTouchTarget;
    return int(std::ceil(mm / 25.4f * dpi));
}

} // namespace tether::app
