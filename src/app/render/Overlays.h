// Internals of the renderer: what is drawn over the world. The widgets under
// the canvas, in scene order; and the debug view (colliders, joints, the
// runtime's debug lines and what the frame costs).
#pragma once

#include "app/render/TextCache.h"

namespace tether {
class Runtime;
}

namespace tether::app::detail {

/// Arrows at the screen's edge towards the goal and the loose ball when they are out of view.
void drawPointers(Runtime& rt, const Frame& f, Batch& batch);

void drawWidgets(Runtime& rt, const Frame& f, Batch& batch, TextCache& texts);

/// `frameMs`: the smoothed time between draws, in milliseconds.
void drawDebugOverlay(Runtime& rt, const Frame& f, Batch& batch, TextCache& texts, double frameMs);

} // namespace tether::app::detail
