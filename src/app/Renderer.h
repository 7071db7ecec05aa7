// Draws the runtime's scene with an SDL renderer: the camera's view of the
// world (meshes, sprites, particles, lines), then the widgets, then the debug
// view. Everything is placed in output pixels, so shapes and text stay sharp at
// any window size.
#pragma once

#include "app/Viewport.h"
#include "platform/Components.h"
#include "platform/Runtime.h"

#include <SDL.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace tether::app {

struct ShapePart;

/// A 2-D affine map: p' = (a p.x + b p.y + tx, c p.x + d p.y + ty).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    Vec2 applyVector(Vec2 v) const { return {a * v.x + b * v.y, c * v.x + d * v.y}; }
    float det() const { return a * d - b * c; }
    friend Affine operator*(const Affine& m, const Affine& n) {  // m after n
        return {m.a * n.a + m.b * n.c, m.a * n.b + m.b * n.d, m.c * n.a + m.d * n.c,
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
    /// `fontDir` holds DejaVuSans.ttf and DejaVuSans-Bold.ttf.
    explicit Renderer(SDL_Renderer* r, std::string fontDir = "/usr/share/fonts/truetype/dejavu");
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// False when the font could not be opened (text is then not drawn).
    bool hasFont() const { return regular_ != nullptr; }
    /// Draws the current state into the back buffer; the caller presents it.
    void draw(Runtime& rt);
    /// Writes what was drawn last (before presenting) as a PNG.
    bool savePng(const std::string& file, std::string& error);

    const Viewport& viewport() const { return vp_; }
    /// The affine map from world units to output pixels for the last frame.
    const Affine& worldToPixel() const { return world_; }
    bool debugView = false;
    /// Off: draw again without moving the particles on (a second look at one frame).
    bool simulate = true;

private:
    struct TextTexture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        uint64_t lastUsed = 0;
    };
    struct Particle {
        Vec2 position, velocity;
        float age, life;
    };
    struct Emitter {
        std::vector<Particle> particles;
        float pending = 0;  // particles owed from earlier frames
        uint64_t lastUsed = 0;
    };
    struct MeshLook {
        std::vector<SDL_Color> colors;
        std::vector<int> triangles;            // only valid ones
        std::vector<std::pair<int, int>> rim;  // edges of one triangle only: the outline
        size_t vertexCount = 0, triangleCount = 0;
        Color color, secondary;
        uint64_t lastUsed = 0;
    };

    void drawWorld(Runtime& rt);
    void drawWidgets(Runtime& rt);
    void drawDebug(Runtime& rt);
    void drawSprite(const Object& o, const SpriteRenderer& s, float alpha);
    void drawMesh(const Object& o, const MeshHolder& h, const MeshRenderer& mr, float alpha);
    void drawParticles(Runtime& rt, const Object& o, const ParticleSystem& ps, float alpha);
    void drawTether(const Object& o, const SpringJoint& j, float alpha);
    void drawLine(const LineRenderer& l);
    void drawStarField(const Affine& m, Color tint);
    void drawWidget(const Object& o);
    void drawText(const Text& t, const Rect& r, Vec2 scale);
    void beforeGeometry(float x, float y, float w, float h);
    void flushTexts();

    // Geometry, in output pixels; batched until a texture is drawn.
    void fillPart(const ShapePart& part, const Affine& m, Color tint, float feather = 1);
    void fillShape(std::string_view name, const Affine& m, Color tint);
    void fillRoundedRect(float x, float y, float w, float h, float radius, Color c);
    void strokeRoundedRect(float x, float y, float w, float h, float radius, float width, Color c);
    void line(Vec2 a, Vec2 b, float width, Color c);
    void disc(Vec2 centre, float radius, Color inner, Color outer, int segments = 10);
    void polyline(const std::vector<Vec2>& pts, bool closed, float width, Color c);
    void flush();
    int vertex(Vec2 p, SDL_Color c);
    void roundedRectPoints(float x, float y, float w, float h, float radius, std::vector<Vec2>& out);

    TTF_Font* font(int pixels, bool bold);
    TextTexture* textTexture(const std::string& text, int pixels, bool bold, int wrap);
    void evictCaches();

    SDL_Renderer* r_;
    Viewport vp_;
    Affine world_;
    float pixelsPerUnit_ = 1;
    std::string fontDir_;
    TTF_Font* regular_ = nullptr;
    std::map<int, TTF_Font*> fonts_;  // by pixel size, bold ones negative
    std::map<std::string, TextTexture> texts_;
    std::map<std::pair<const void*, uint64_t>, Emitter> emitters_;
    std::map<const Mesh*, MeshLook> meshes_;
    struct PendingText {
        SDL_Texture* texture;
        SDL_Rect dst, shadow;
        SDL_Color color;
        Uint8 shadowAlpha;
    };
    std::vector<PendingText> pendingTexts_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Vec2> scratch_, scratch2_;
    std::minstd_rand particleRandom_{20240601u};  // not the game's: drawing must not change play
    uint64_t frame_ = 0;
    double time_ = 0;
    uint64_t lastCounter_ = 0;
    double frameMs_ = 16.7;
};

} // namespace tether::app
