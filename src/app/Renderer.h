// Draws the runtime's scene with an SDL renderer: the camera's view of the
// world (meshes, sprites, particles, lines), then the widgets, then the debug
// view. Everything is placed in output pixels, so shapes and text stay sharp at
// any window size. The passes and their caches live in app/render/.
#pragma once

#include "app/Viewport.h"
#include "platform/Math.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>

struct SDL_Renderer;

namespace tether {
class Camera;
class Object;
class Runtime;
} // namespace tether

namespace tether::app {

/// A 2-D affine map: p' = (a p.x + b p.y + tx, c p.x + d p.y + ty).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    Vec2 applyVector(Vec2 v) const { return {a * v.x + b * v.y, c * v.x + d * v.y}; }
    float det() const { return a * d - b * c; }
    /// The map back; nothing when it flattens the plane (or nearly so).
    std::optional<Affine> inverse() const {
        float det = this->det();
        if (std::fabs(det) < 1e-12f) return std::nullopt;
        Affine inv{d / det, -b / det, -c / det, a / det, 0, 0};
        Vec2 t = inv.applyVector({tx, ty});
        inv.tx = -t.x;
        inv.ty = -t.y;
        return inv;
    }
    friend Affine operator*(const Affine& m, const Affine& n) { // m after n
        return {m.a * n.a + m.b * n.c, m.a * n.b + m.b * n.d,          m.c * n.a + m.d * n.c,
                m.c * n.b + m.d * n.d, m.a * n.tx + m.b * n.ty + m.tx, m.c * n.tx + m.d * n.ty + m.ty};
    }
    static Affine translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine rotate(float degrees);
    static Affine scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
};

/// Where an object is drawn: between its last two physics steps when it (or an
/// ancestor) has a body, so motion is smooth at any refresh rate.
struct Pose {
    Vec2 position;
    float degrees = 0;
    Vec2 scale{1, 1};
};
Pose drawPose(const Object& o, float alpha);

/// The camera the scene is seen through: the active one tagged "MainCamera",
/// else the first active camera; nullptr when there is none.
const Camera* sceneCamera(const Runtime& rt);

class Renderer {
public:
    /// `fontDir` holds DejaVuSans.ttf and DejaVuSans-Bold.ttf. `r` may be null
    /// until attach() gives it (texts can be prepared meanwhile).
    explicit Renderer(SDL_Renderer* r, std::string fontDir = "/usr/share/fonts/truetype/dejavu");
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// False when the font could not be opened (text is then not drawn).
    bool hasFont() const;
    /// Draws the current state into the back buffer; the caller presents it.
    /// `fraction`: how far the display is from the last runtime frame towards
    /// the next (the frame clock's); moving things are shown that far from
    /// the frame before the last. 1 shows the last frame as it is.
    void draw(Runtime& rt, float fraction = 1);
    /// Makes the texts that drawing the current state at `outW` x `outH` output
    /// pixels shows, without drawing anything: on a software GL, laying out and
    /// rasterising them is most of the first frame's own work, and it can be
    /// done while the GL driver is still being loaded. They go to the renderer
    /// when first drawn; the texts a later frame no longer shows are dropped as
    /// any other.
    void prepareTexts(Runtime& rt, int outW, int outH);
    /// The SDL renderer to draw into, for a Renderer made without one.
    void attach(SDL_Renderer* r);
    /// Writes what was drawn last (before presenting) as a PNG.
    bool savePng(const std::string& file, std::string& error);

    const Viewport& viewport() const;
    /// The affine map from world units to output pixels for the last frame.
    const Affine& worldToPixel() const;
    bool debugView = false;
    /// Off: draw again without moving the particles on (a second look at one frame).
    bool simulate = true;
    /// Off: the frame is worked out (particles move, caches fill) but nothing
    /// goes to SDL, for frames nobody will see.
    bool submit = true;
    /// Whether the last draw, sent or not, looks different from the frame sent
    /// to SDL before it: a window showing the same picture need not show it again.
    bool changed() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tether::app
