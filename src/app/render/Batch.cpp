#include "app/render/Batch.h"

#include "app/Shapes.h"
#include "app/shapes/ShapeBuilder.h"

#include <cstring>

namespace tether::app::detail {

void Batch::note(const void* data, size_t bytes) {
    // FNV-1a, eight bytes at a time: a frame's vertices are a few hundred kilobytes.
    const auto* p = static_cast<const unsigned char*>(data);
    uint64_t h = signature_;
    size_t i = 0;
    for (; i + 8 <= bytes; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 1099511628211ull;
    }
    for (; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;
    signature_ = h;
}

void Batch::flush() {
    if (!indices_.empty()) {
        note(vertices_.data(), vertices_.size() * sizeof(SDL_Vertex));
        note(indices_.data(), indices_.size() * sizeof(int));
    }
    if (submit && !indices_.empty()) send();
    vertices_.clear();
    indices_.clear();
}

// Mesa's draw module sends a whole draw through its clipping stages, several
// times the work per vertex on software GL, as soon as one of its vertices lies
// past an edge of the screen (however little is drawn there). So the batch goes
// out in runs, in its order: triangles wholly on the screen in draws of their
// own, those that reach past an edge in others. A short run on the screen goes
// with its neighbours: a draw has a cost of its own.
void Batch::send() {
    constexpr size_t kShortRun = 64; // triangles
    const size_t triangles = indices_.size() / 3;
    onScreen_.resize(vertices_.size());
    for (size_t i = 0; i < vertices_.size(); ++i) {
        const SDL_FPoint p = vertices_[i].position;
        onScreen_[i] = p.x >= 0 && p.y >= 0 && p.x <= screenW_ && p.y <= screenH_;
    }
    runs_.clear();
    for (size_t t = 0; t < triangles; ++t) {
        const int* v = &indices_[3 * t];
        const bool on = onScreen_[size_t(v[0])] && onScreen_[size_t(v[1])] && onScreen_[size_t(v[2])];
        if (runs_.empty() || runs_.back().onScreen != on) runs_.push_back({t, 0, on});
        runs_.back().count++;
    }
    size_t kept = 0;
    for (const Run& run : runs_) {
        const bool on = run.onScreen && run.count >= kShortRun;
        if (kept > 0 && runs_[kept - 1].onScreen == on) {
            runs_[kept - 1].count += run.count;
        } else {
            runs_[kept++] = {run.first, run.count, on};
        }
    }
    runs_.resize(kept);
    for (size_t i = 0; i < runs_.size(); ++i) {
        // SDL joins geometry calls in a row into one draw; sent, they stay apart.
        if (i > 0) SDL_RenderFlush(r_);
        SDL_RenderGeometry(r_, nullptr, vertices_.data(), int(vertices_.size()), indices_.data() + 3 * runs_[i].first,
                           int(3 * runs_[i].count));
    }
}

void Batch::setBlend(bool on) {
    if (on == blend_) return;
    flush();
    blend_ = on;
    note(&blend_, sizeof blend_);
    if (submit) SDL_SetRenderDrawBlendMode(r_, on ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
}

void Batch::fillPart(const ShapePart& part, const Affine& m, Color tint, float feather) {
    Color c = mul(part.color, tint);
    if (c.a <= 0 || part.points.empty()) return;
    SDL_Color sc = sdl(c), edge = sdl(withAlpha(c, 0));
    int base = int(vertices_.size());
    for (Vec2 p : part.points) vertex(m.apply(p), sc);
    for (int i : part.triangles) indices_.push_back(base + i);
    if (feather <= 0) return;
    // A one-pixel fade outside every edge stands in for anti-aliasing.
    bool flip = m.det() < 0;
    for (const std::vector<int>& loop : part.outlines) {
        size_t n = loop.size();
        if (n < 3) continue;
        int outer = int(vertices_.size());
        for (size_t i = 0; i < n; ++i) {
            Vec2 p = m.apply(part.points[size_t(loop[i])]);
            Vec2 prev = m.apply(part.points[size_t(loop[(i + n - 1) % n])]);
            Vec2 next = m.apply(part.points[size_t(loop[(i + 1) % n])]);
            auto outward = [&](Vec2 d) {
                Vec2 nrm = flip ? Vec2{-d.y, d.x} : Vec2{d.y, -d.x};
                return normalized(nrm);
            };
            Vec2 n1 = outward(p - prev), n2 = outward(next - p);
            Vec2 dir = normalized(n1 + n2);
            float cosHalf = dir.x * n1.x + dir.y * n1.y;
            float len = feather / std::max(cosHalf, 0.5f);
            vertex(p + dir * len, edge);
        }
        for (size_t i = 0; i < n; ++i) {
            int a = base + loop[i], b = base + loop[(i + 1) % n];
            int oa = outer + int(i), ob = outer + int((i + 1) % n);
            indices({a, b, ob, a, ob, oa});
        }
    }
}

void Batch::roundedRectPoints(float x, float y, float w, float h, float radius, std::vector<Vec2>& out) {
    out.clear();
    radius = std::clamp(radius, 0.0f, std::min(w, h) / 2);
    const int steps = radius < 3 ? 1 : 6;
    // Clockwise on the screen (y down), from the top-right corner.
    const Vec2 centres[4] = {{x + w - radius, y + radius},
                             {x + w - radius, y + h - radius},
                             {x + radius, y + h - radius},
                             {x + radius, y + radius}};
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= steps; ++i) {
            float a = (-90.0f + 90.0f * float(c) + 90.0f * float(i) / float(steps)) * kDegToRad;
            out.push_back(centres[c] + Vec2{std::cos(a), std::sin(a)} * radius);
        }
}

void Batch::fillRoundedRect(float x, float y, float w, float h, float radius, Color c) {
    if (c.a <= 0 || w <= 0 || h <= 0) return;
    radius = std::clamp(radius, 0.0f, std::min(w, h) / 2);
    roundedRectPoints(x, y, w, h, radius, scratch_);
    SDL_Color sc = sdl(c), edge = sdl(withAlpha(c, 0));
    int n = int(scratch_.size());
    int per = n / 4; // points per corner
    int base = int(vertices_.size());
    for (Vec2 p : scratch_) vertex(p, sc);
    // Corner centres, in the order of the corners (top-right, bottom-right, bottom-left, top-left).
    int cc = vertex({x + w - radius, y + radius}, sc);
    vertex({x + w - radius, y + h - radius}, sc);
    vertex({x + radius, y + h - radius}, sc);
    vertex({x + radius, y + radius}, sc);
    // Software rasterisers pay for each triangle's bounding box: a fan from the
    // middle would make long slivers, so the body is three boxes and the
    // corners are small fans.
    auto quad = [&](int a, int b, int c2, int d) { indices({a, b, c2, a, c2, d}); };
    quad(base + n - 1, base + 0, base + 2 * per - 1, base + 2 * per); // the middle, top to bottom
    quad(cc + 0, base + per - 1, base + per, cc + 1);                 // the right strip
    quad(cc + 3, cc + 2, base + 3 * per - 1, base + 3 * per);         // the left strip
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i + 1 < per; ++i) indices({cc + k, base + k * per + i, base + k * per + i + 1});
    Vec2 mid{x + w / 2, y + h / 2};
    int outer = int(vertices_.size());
    for (Vec2 p : scratch_) {
        // Out from the centre of the nearest corner circle (or straight out on a side).
        Vec2 ctr{std::clamp(p.x, x + radius, x + w - radius), std::clamp(p.y, y + radius, y + h - radius)};
        Vec2 d = normalized(p - ctr);
        if (d == Vec2{}) d = normalized(p - mid);
        vertex(p + d, edge);
    }
    for (int i = 0; i < n; ++i) {
        int a = base + i, b = base + (i + 1) % n;
        int oa = outer + i, ob = outer + (i + 1) % n;
        indices({a, b, ob, a, ob, oa});
    }
}

void Batch::strokeRoundedRect(float x, float y, float w, float h, float radius, float width, Color c) {
    if (c.a <= 0) return;
    roundedRectPoints(x, y, w, h, radius, scratch_);
    roundedRectPoints(x + width, y + width, w - 2 * width, h - 2 * width, std::max(0.0f, radius - width), scratch2_);
    if (scratch_.size() != scratch2_.size()) { // a corner too small for arcs: draw straight edges
        polyline(scratch_, true, width, c);
        return;
    }
    SDL_Color sc = sdl(c);
    int n = int(scratch_.size());
    int base = int(vertices_.size());
    for (Vec2 p : scratch_) vertex(p, sc);
    for (Vec2 p : scratch2_) vertex(p, sc);
    for (int i = 0; i < n; ++i) {
        int a = base + i, b = base + (i + 1) % n, ia = base + n + i, ib = base + n + (i + 1) % n;
        indices({a, b, ib, a, ib, ia});
    }
}

void Batch::line(Vec2 a, Vec2 b, float width, Color c) {
    Vec2 d = normalized(b - a);
    if (d == Vec2{}) return;
    Vec2 n{-d.y * width / 2, d.x * width / 2};
    SDL_Color sc = sdl(c);
    int i = vertex(a + n, sc);
    vertex(b + n, sc);
    vertex(b - n, sc);
    vertex(a - n, sc);
    indices({i, i + 1, i + 2, i, i + 2, i + 3});
}

void Batch::disc(Vec2 centre, float radius, Color inner, Color outer, int segments) {
    segments = std::clamp(segments, 3, 64);
    // Stars and particles make hundreds of discs a frame: the circle's points
    // are worked out once per number of segments.
    std::vector<Vec2>& circle = circles_[size_t(segments)];
    if (circle.empty())
        for (int i = 0; i < segments; ++i) {
            float a = 2 * kPi * float(i) / float(segments);
            circle.push_back({std::cos(a), std::sin(a)});
        }
    SDL_Color ci = sdl(inner), co = sdl(outer);
    int c = vertex(centre, ci);
    for (Vec2 u : circle) vertex(centre + u * radius, co);
    for (int i = 0; i < segments; ++i) indices({c, c + 1 + i, c + 1 + (i + 1) % segments});
}

void Batch::polyline(const std::vector<Vec2>& pts, bool closed, float width, Color c) {
    size_t n = pts.size();
    for (size_t i = 0; i + 1 < n; ++i) line(pts[i], pts[i + 1], width, c);
    if (closed && n > 2) line(pts[n - 1], pts[0], width, c);
    if (width > 3) // round joints so thick lines do not crack at corners
        for (size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i) disc(pts[i], width / 2, c, c, 10);
}

void Batch::fillShape(std::string_view name, const Affine& m, Color tint) {
    if (const Shape* shape = findShape(name)) {
        for (const ShapePart& part : shape->parts) fillPart(part, m, tint);
        return;
    }
    if (name.empty()) { // no shape asked for: a box in the sprite's colour
        static const ShapePart plain = [] {
            ShapePart p;
            p.points = {{-.5f, -.5f}, {.5f, -.5f}, {.5f, .5f}, {-.5f, .5f}};
            p.triangles = {0, 1, 2, 0, 2, 3};
            p.outlines = {{0, 1, 2, 3}};
            p.color = Color::white();
            return p;
        }();
        fillPart(plain, m, tint);
        return;
    }
    // A crossed magenta box that no palette uses, so a misspelt name shows at once.
    static const Shape placeholder = [] {
        ShapeBuilder b;
        b.rect({0, 0}, {.5f, .5f}, rgb(1, 0, 1));
        b.poly({{-.5f, -.5f}, {-.4f, -.5f}, {.5f, .4f}, {.5f, .5f}, {.4f, .5f}, {-.5f, -.4f}}, rgb(0.2f, 0, 0.2f));
        b.poly({{.5f, -.5f}, {.5f, -.4f}, {-.4f, .5f}, {-.5f, .5f}, {-.5f, .4f}, {.4f, -.5f}}, rgb(0.2f, 0, 0.2f));
        return b.shape;
    }();
    if (unknownShapes_.find(name) == unknownShapes_.end()) {
        unknownShapes_.emplace(name);
        SDL_Log("tether: no shape named '%.*s'; a placeholder is drawn", int(name.size()), name.data());
    }
    for (const ShapePart& part : placeholder.parts) fillPart(part, m, {1, 1, 1, tint.a});
}

} // namespace tether::app::detail
