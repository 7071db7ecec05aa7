// Internals of the renderer: what is drawn over the world. The widgets under
// the canvas, in scene order, but none that an opaque widget drawn after it
// covers whole; and the debug view (colliders, joints, the runtime's debug
// lines and what the frame costs).
#pragma once

#include "app/render/TextCache.h"

#include <vector>

namespace tether {
class Object;
class Runtime;
} // namespace tether

namespace tether::app::detail {

/// Arrows at the screen's edge towards the goal and the loose ball when they are out of view.
void drawPointers(Runtime& rt, const Frame& f, Batch& batch);

struct PixelRect {
    float x0, y0, x1, y1;
    bool contains(const PixelRect& o) const;
};

/// The widgets a frame shows. Covered ones stay active (the start menu's
/// carousel under the start menu keeps its state); they are only not drawn.
struct WidgetPlan {
    std::vector<Object*> shown;
    /// An opaque widget covers the whole screen: the world under it is not drawn.
    bool screenCovered = false;
    void make(Runtime& rt, const Frame& f);
};

void drawWidgets(const WidgetPlan& plan, const Frame& f, Batch& batch, TextCache& texts);

/// `frameMs`: the smoothed time between draws, in milliseconds.
void drawDebugOverlay(Runtime& rt, const Frame& f, Batch& batch, TextCache& texts, double frameMs);

} // namespace tether::app::detail
