// The window's one decision about a frame: draw it for the screen and present
// it, or leave the picture the window already shows. A window loop calls it
// once per shown frame (the desktop's does; the browser's can, in the same way).
#pragma once

namespace tether {
class Runtime;
}

namespace tether::app {

class Renderer;

/// Draws the runtime's frame; true when the caller should present it, false when it looks the
/// same as the frame the window shows. With `direct` (the last frame changed, or the window
/// lost its picture) the frame is drawn for the screen at once, so a moving scene draws once;
/// otherwise it is first worked out without sending anything to SDL and drawn again only when
/// it changed. Particles move on either way. Pass `r.changed() || windowNeedsPicture`.
/// `fraction` is the frame clock's (Renderer::draw).
bool present(Renderer& r, Runtime& rt, bool direct, float fraction = 1);

} // namespace tether::app
