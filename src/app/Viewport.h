// Where the 1280 x 720 logical screen sits in the window: scaled to fit,
// centred, the rest letterboxed. Pixels are the renderer's output pixels
// (physical on high-DPI screens), origin top-left, y down; logical points have
// their origin bottom-left, y up.
#pragma once

#include "platform/Math.h"
#include "platform/Ui.h"

#include <algorithm>

namespace tether::app {

struct Viewport {
    float scale = 1;    // output pixels per logical pixel
    float x = 0, y = 0; // top-left corner of the logical screen, in pixels
    int outW = int(kScreenWidth), outH = int(kScreenHeight);

    static Viewport fit(int outW, int outH) {
        Viewport v;
        v.outW = std::max(outW, 1);
        v.outH = std::max(outH, 1);
        v.scale = std::min(float(v.outW) / kScreenWidth, float(v.outH) / kScreenHeight);
        v.x = (float(v.outW) - kScreenWidth * v.scale) / 2;
        v.y = (float(v.outH) - kScreenHeight * v.scale) / 2;
        return v;
    }
    Vec2 toLogical(Vec2 pixel) const { return {(pixel.x - x) / scale, kScreenHeight - (pixel.y - y) / scale}; }
    Vec2 toPixel(Vec2 logical) const { return {x + logical.x * scale, y + (kScreenHeight - logical.y) * scale}; }
};

} // namespace tether::app
