// Internals of the renderer: what is drawn over the world. The widgets under
// the canvas, in scene order, but none that an opaque widget drawn after it
// covers whole; and the debug view (colliders, joints, the runtime's debug
// lines and what the frame costs).
#pragma once

#include "app/render/TextCache.h"
#include "platform/Ui.h"

#include <array>
#include <vector>

#include <vector>

namespace tether {
class Object;
class Runtime;
} // namespace tether

namespace tether::app::detail {

/// Arrows at the screen's edge towards the goal and the loose ball when they are out of view.
void drawPointers(Runtime& rt, const Frame& f, Batch& batch);
/// Which way an arrow at `from` points for a target at `target` (unit length; zero when they meet).
Vec2 pointerDirection(Vec2 from, Vec2 target);
/// Where an edge arrow sits: where the line from `centre` along `dir` meets the
/// edge of `edge`, slid along that edge until a square of `reach` around it is
/// clear of every one of `zones` (pixels, y down).
Vec2 placeEdgeArrow(const Rect& edge, Vec2 centre, Vec2 dir, const std::vector<Rect>& zones, float reach);
/// The tip and the two back corners of an arrow centred at `at`.
std::array<Vec2, 3> arrowCorners(Vec2 at, Vec2 dir, float length, float halfWidth);
/// The rectangles of the active buttons, in pixels, with half a gap around each.
std::vector<Rect> controlZones(Runtime& rt, const Viewport& vp);
/// The arrow's size in logical units: longer than wide, so that a diagonal
/// reads at a glance; the pulse grows it by up to kArrowPulse.
constexpr float kArrowLength = 46, kArrowHalfWidth = 14, kArrowPulse = 0.12f, kArrowOutline = 3;
/// The rectangle (pixels) whose edge the arrows run along.
Rect arrowEdge(const Runtime& rt, const Viewport& vp);
/// Half the side of the square an arrow, pulsing and outlined, stays within (pixels).
float arrowReach(const Viewport& vp);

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
