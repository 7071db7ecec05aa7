// Internals of the renderer: the frame every pass reads, and the batch of
// triangles (in output pixels) that goes to SDL in one call until a texture
// has to be drawn between them.
#pragma once

#include "app/Renderer.h"
#include "app/Viewport.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tether::app {
struct ShapePart;
}

namespace tether::app::detail {

constexpr float kPi = 3.14159265358979323846f;

inline SDL_Color sdl(Color c) {
    auto u = [](float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {u(c.r), u(c.g), u(c.b), u(c.a)};
}
inline Color mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
inline Color withAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }
inline Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
inline Vec2 normalized(Vec2 v) {
    float l = v.length();
    return l > 1e-9f ? v * (1 / l) : Vec2{0, 0};
}

class PoseHistory;

/// What every pass reads about the frame being drawn; valid during one draw.
struct Frame {
    SDL_Renderer* sdl = nullptr;
    Viewport vp;
    Affine world;            // world units to output pixels, set by the world pass
    float pixelsPerUnit = 1; // the same, as one number
    uint64_t number = 0;     // counts draws: caches keep what was used lately
    double time = 0;         // the runtime's real seconds, for twinkles
    float alpha = 0;         // between the last two physics steps
    float fraction = 1;      // between the last two runtime frames (the frame clock's)
    uint64_t runtimeFrame = 0;
    PoseHistory* history = nullptr;
};

/// Where `o` is shown in this drawing: between its physics steps and between frames.
Pose shownPose(const Frame& f, const Object& o);

class Batch {
public:
    explicit Batch(SDL_Renderer* r) : r_(r) {}
    void setRenderer(SDL_Renderer* r) { r_ = r; }

    int vertex(Vec2 p, SDL_Color c) {
        vertices_.push_back({{p.x, p.y}, c, {0, 0}});
        return int(vertices_.size()) - 1;
    }
    void index(int i) { indices_.push_back(i); }
    void indices(std::initializer_list<int> ix) { indices_.insert(indices_.end(), ix); }
    int vertexCount() const { return int(vertices_.size()); }
    /// Sends what is batched to SDL (or drops it while `submit` is off).
    void flush();
    /// The output's size in pixels, set before each frame is drawn: what lies
    /// wholly on it goes to GL apart from what reaches past its edges.
    void setScreen(int w, int h) { screenW_ = float(w), screenH_ = float(h); }
    /// Off: nothing reaches SDL (a frame worked out but never shown).
    bool submit = true;
    /// Blending on (the default) or off for what is batched from here on. Software
    /// GL shades a pixel of opaque geometry for much less with blending off, so
    /// large opaque layers are drawn that way; the batch is sent first when it changes.
    void setBlend(bool on);
    /// Mixes what goes to the screen, sent or not, into the frame's signature:
    /// two frames with one signature look the same.
    void note(const void* data, size_t bytes);
    uint64_t signature() const { return signature_; }
    void restartSignature() { signature_ = kSignatureStart; }

    void fillPart(const ShapePart& part, const Affine& m, Color tint, float feather = 1);
    /// A shape of the library; "" is a plain box in the tint, and a name the
    /// library does not know a placeholder (logged once per name).
    void fillShape(std::string_view name, const Affine& m, Color tint);
    void fillRoundedRect(float x, float y, float w, float h, float radius, Color c);
    void strokeRoundedRect(float x, float y, float w, float h, float radius, float width, Color c);
    void line(Vec2 a, Vec2 b, float width, Color c);
    void disc(Vec2 centre, float radius, Color inner, Color outer, int segments = 10);
    void polyline(const std::vector<Vec2>& pts, bool closed, float width, Color c);

private:
    static constexpr uint64_t kSignatureStart = 14695981039346656037ull;
    void roundedRectPoints(float x, float y, float w, float h, float radius, std::vector<Vec2>& out);
    void send();

    SDL_Renderer* r_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Vec2> scratch_, scratch2_;
    std::set<std::string, std::less<>> unknownShapes_;
    std::array<std::vector<Vec2>, 65> circles_; // unit circles by number of segments
    uint64_t signature_ = kSignatureStart;
    bool blend_ = true;
    float screenW_ = 0, screenH_ = 0;
    std::vector<bool> onScreen_; // by vertex, while a batch is sent
    struct Run {
        size_t first, count; // triangles
        bool onScreen;
    };
    std::vector<Run> runs_;
};

} // namespace tether::app::detail
