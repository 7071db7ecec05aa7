// A level's first view: where on the screen the camera's position is drawn,
// chosen when the level starts so that no enemy, the goal, the ball or the ship
// itself starts hidden under a touch control. The camera still stands on the
// ship; only its drawing moves, and the level's places stay as its row prints
// them.
#pragma once

#include "platform/Components.h"
#include "platform/Runtime.h"
#include "platform/Ui.h"

#include <vector>

namespace tether {

/// Something that must be seen at the start: its world position and the radius it covers.
struct ViewThing {
    Vec2 at;
    float radius = 3;
};

/// The screen rectangles of the active buttons under the canvas (the touch controls and pause).
std::vector<Rect> controlRects(const Runtime& rt);
/// The level's enemies (`enemies`, the active ones), the goal, the ball and the ship.
std::vector<ViewThing> startThings(const Runtime& rt, const std::vector<Ref<Object>>& enemies);
/// The smallest offset (screen units) of the point `eye` from the screen's centre
/// for which every one of `things` is clear of every one of `controls` by
/// kTouchGap / 2; zero when no offset within reach clears them all, or when none is needed.
Vec2 clearViewOffset(const Camera& camera, Vec2 eye, const Screen& screen, const std::vector<ViewThing>& things,
                     const std::vector<Rect>& controls);
/// Frames the scene's camera for the level's start (see above).
void frameFirstView(Runtime& rt, const std::vector<Ref<Object>>& enemies);

} // namespace tether
