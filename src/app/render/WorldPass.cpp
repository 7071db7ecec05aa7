#include "app/render/WorldPass.h"

#include "app/render/Particles.h"
#include "platform/Components.h"
#include "platform/Physics.h"
#include "platform/Runtime.h"

#include <array>
#include <typeinfo>
#include <unordered_map>

namespace tether::app::detail {

namespace {

// Smooth value noise, for the speckle of cave walls.
float hash(int x, int y) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float(h & 0xffffff) / float(0xffffff);
}
float noise(float x, float y) {
    int xi = int(std::floor(x)), yi = int(std::floor(y));
    float fx = x - float(xi), fy = y - float(yi);
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float a = hash(xi, yi), b = hash(xi + 1, yi), c = hash(xi, yi + 1), d = hash(xi + 1, yi + 1);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Matched by exact type: the drawable components are the runtime's own, and
// nothing derives from them. A table read beats a chain of casts for the many
// components (behaviours, bodies, colliders) that draw nothing.
struct KindOfType {
    const std::type_info* type;
    DrawableKind kind;
};
const KindOfType kKinds[] = {
    {&typeid(SpriteRenderer), DrawableKind::Sprite},    {&typeid(MeshRenderer), DrawableKind::Mesh},
    {&typeid(ParticleSystem), DrawableKind::Particles}, {&typeid(LineRenderer), DrawableKind::Line},
    {&typeid(SpringJoint), DrawableKind::Tether},
};

const KindOfType* kindOf(const Component& c) {
    const std::type_info& t = typeid(c);
    for (const KindOfType& k : kKinds)
        if (*k.type == t) return &k;
    return nullptr;
}

} // namespace

void joinStraightRuns(std::vector<std::pair<int, int>>& rim, const Mesh& mesh) {
    // A cave's outline runs straight for many squares at a time, and each piece
    // of rim is two triangles that software GL sets up one by one: pieces that
    // continue one another in a straight line become one, with the same pixels.
    std::unordered_map<int, std::array<int, 2>> at; // vertex -> up to two pieces that end there
    std::vector<bool> gone(rim.size(), false);
    at.reserve(rim.size() * 2);
    std::vector<int> shared; // vertices where exactly two pieces meet
    for (size_t i = 0; i < rim.size(); ++i)
        for (int v : {rim[i].first, rim[i].second}) {
            auto [it, added] = at.try_emplace(v, std::array{int(i), -1});
            if (added) continue;
            if (it->second[1] < 0) {
                it->second[1] = int(i);
                shared.push_back(v);
            } else {
                it->second = {-2, -2}; // three or more pieces: the outline touches itself here
            }
        }
    auto other = [&](int piece, int v) {
        return rim[size_t(piece)].first == v ? rim[size_t(piece)].second : rim[size_t(piece)].first;
    };
    for (int q : shared) {
        auto [a, b] = at[q];
        if (a < 0 || b < 0 || a == b) continue;
        const int p = other(a, q), r = other(b, q);
        if (p == r) continue;
        const Vec2 P = mesh.vertices[size_t(p)].xy(), Q = mesh.vertices[size_t(q)].xy(),
                   R = mesh.vertices[size_t(r)].xy();
        const Vec2 u = Q - P, w = R - Q;
        const float cross = u.x * w.y - u.y * w.x, dot = u.x * w.x + u.y * w.y;
        // Straight on, not doubling back: the points lie on a grid, so "straight" is exact up to rounding.
        if (dot <= 0 || std::fabs(cross) > 1e-5f * u.length() * w.length()) continue;
        // Only along an axis: software GL walks a triangle's whole bounding box,
        // and a long slanting piece's box is mostly empty.
        const float slant = std::min(std::fabs(u.x), std::fabs(u.y));
        if (slant > 1e-5f * u.length()) continue;
        // Piece a now runs from p to r; piece b is gone, and r's entry points at a.
        rim[size_t(a)] = {p, r};
        gone[size_t(b)] = true;
        auto& rEnds = at[r];
        for (int& e : rEnds)
            if (e == b) e = a;
        at[q] = {-2, -2};
    }
    size_t kept = 0;
    for (size_t i = 0; i < rim.size(); ++i)
        if (!gone[i]) rim[kept++] = rim[i];
    rim.resize(kept);
}

void WorldPass::draw(Runtime& rt, Frame& f, Batch& batch, Particles& particles, float dt, bool hidden) {
    f_ = &f;
    batch_ = &batch;
    const Camera* cam = sceneCamera(rt);
    Color bg = cam ? cam->background : Color{0.02f, 0.02f, 0.06f, 1};
    bg.a = 1;
    // A plain clear: the cheapest way to fill the screen, which matters on
    // software renderers (a full-screen gradient cost more than the rest).
    SDL_Color b = sdl(bg);
    batch.note(&b, sizeof b);
    SDL_SetRenderDrawColor(f.sdl, b.r, b.g, b.b, 255);
    const Viewport& vp = f.vp;
    SDL_Rect screen{int(std::floor(vp.x)), int(std::floor(vp.y)), int(std::ceil(vp.pixelW())),
                    int(std::ceil(vp.pixelH()))};
    if (!batch.submit) {
    } else if (screen.w >= vp.outW - 1 && screen.h >= vp.outH - 1) {
        SDL_RenderClear(f.sdl);
    } else {
        SDL_RenderFillRect(f.sdl, &screen);
    }

    Pose cp;
    float viewHeight = 60;
    Vec2 offset{};
    if (cam) {
        offset = cam->screenOffset;
        cp = shownPose(f, cam->object());
        // A camera that follows a body (it stands on it each frame) is drawn where
        // that body is drawn, between its steps; otherwise the body would judder.
        Vec2 at = cam->object().position().xy();
        for (const Component* c : rt.listed(Runtime::Listed::Bodies)) {
            Object* o = &c->object();
            const Body* body = static_cast<const Body*>(c);
            if (body->type() == BodyType::Static || !o->activeInHierarchy()) continue;
            if ((o->position().xy() - at).length() > 1e-4f) continue;
            cp.position = shownPose(f, *o).position;
            break;
        }
        viewHeight = cam->viewHeight > 0 ? cam->viewHeight : 60;
    }
    // The camera's view height spans the screen's short side: a wider phone sees
    // more cave to the sides, an upright window more above and below.
    float k = kScreenShortSide / viewHeight * vp.scale;
    f.pixelsPerUnit = k;
    f.world = Affine::translate(
                  {vp.x + vp.pixelW() / 2 + offset.x * vp.scale, vp.y + vp.pixelH() / 2 - offset.y * vp.scale}) *
              Affine::scale({k, -k}) * Affine::rotate(-cp.degrees) *
              Affine::translate({-cp.position.x, -cp.position.y});
    if (!cam || hidden) return; // a scene without a camera shows its widgets only

    collect(rt);
    findCovers();
    for (current_ = 0; current_ < items_.size(); ++current_) {
        const Drawable& d = items_[current_];
        switch (d.kind) {
        case DrawableKind::Sprite: drawSprite(*d.object, static_cast<const SpriteRenderer&>(*d.component)); break;
        case DrawableKind::Mesh:
            drawMesh(*d.object, *d.object->get<MeshHolder>(), static_cast<const MeshRenderer&>(*d.component));
            break;
        case DrawableKind::Particles:
            particles.draw(batch, f, *d.object, static_cast<const ParticleSystem&>(*d.component), dt);
            break;
        case DrawableKind::Line: drawLine(static_cast<const LineRenderer&>(*d.component)); break;
        case DrawableKind::Tether: drawTether(*d.object, static_cast<const SpringJoint&>(*d.component)); break;
        }
    }
}

// What is drawn this frame, lowest order first and in scene order among equals:
// sprites and meshes carry their own order, particles and lines draw at -1,
// the cord at 3.
void WorldPass::collect(Runtime& rt) {
    items_.clear();
    size_t seq = 0;
    for (const Component* comp : rt.listed(Runtime::Listed::Drawables)) {
        Object* o = &comp->object();
        if (!o->activeInHierarchy() || o->isDestroying()) continue;
        const Component& c = *comp;
        const KindOfType* k = kindOf(c);
        if (!k) continue;
        int order = 0;
        switch (k->kind) {
        case DrawableKind::Sprite: {
            auto& s = static_cast<const SpriteRenderer&>(c);
            if (!s.enabled) continue;
            order = s.order;
            break;
        }
        case DrawableKind::Mesh: {
            auto& m = static_cast<const MeshRenderer&>(c);
            if (!m.enabled || !o->get<MeshHolder>()) continue;
            order = m.order;
            break;
        }
        case DrawableKind::Particles: order = -1; break;
        case DrawableKind::Line:
            if (!static_cast<const LineRenderer&>(c).enabled) continue;
            order = -1;
            break;
        case DrawableKind::Tether: {
            auto& j = static_cast<const SpringJoint&>(c);
            if (!j.isActive() || !j.connectedBody()) continue;
            order = 3;
            break;
        }
        }
        items_.push_back({order, seq++, o, &c, k->kind});
    }
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Drawable& a, const Drawable& b) { return a.order < b.order; });
}

void WorldPass::drawSprite(const Object& o, const SpriteRenderer& s) {
    const Viewport& vp = f_->vp;
    Pose p = shownPose(*f_, o);
    Vec2 size{s.size.x * p.scale.x, s.size.y * p.scale.y};
    if (size.x == 0 || size.y == 0 || s.color.a <= 0) return;
    Affine m = f_->world * Affine::translate(p.position) * Affine::rotate(p.degrees) * Affine::scale(size);
    // Off screen: nothing to draw.
    Vec2 c = m.apply({0, 0});
    float reach = (std::fabs(m.a) + std::fabs(m.b) + std::fabs(m.c) + std::fabs(m.d)) * 0.5f + 2;
    if (c.x + reach < vp.x || c.y + reach < vp.y || c.x - reach > vp.x + vp.pixelW() ||
        c.y - reach > vp.y + vp.pixelH())
        return;
    if (s.shape == "star field") return drawStarField(m, s.color);
    batch_->fillShape(s.shape, m, s.color);
}

// Stars keep their size on screen however large the field is: a few per cell
// of world space, placed by a hash of the cell, only where the view is.
void WorldPass::drawStarField(const Affine& m, Color tint) {
    const Viewport& vp = f_->vp;
    // Pixels back to the field's unit box.
    std::optional<Affine> back = m.inverse();
    if (!back) return;
    const Affine& inv = *back;
    float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
    for (Vec2 corner : {Vec2{vp.x, vp.y}, Vec2{vp.x + vp.pixelW(), vp.y}, Vec2{vp.x, vp.y + vp.pixelH()},
                        Vec2{vp.x + vp.pixelW(), vp.y + vp.pixelH()}}) {
        Vec2 u = inv.apply(corner);
        lo[0] = std::min(lo[0], u.x), lo[1] = std::min(lo[1], u.y);
        hi[0] = std::max(hi[0], u.x), hi[1] = std::max(hi[1], u.y);
    }
    // Cells of about 70 pixels: a calm sky at any zoom.
    float unitPx = std::sqrt(std::fabs(m.det()));
    int cells = std::clamp(int(unitPx / (70 * vp.scale)), 1, 4000);
    float cell = 1.0f / float(cells);
    int x0 = std::max(0, int(std::floor((lo[0] + 0.5f) / cell))), x1 = std::min(cells - 1, int((hi[0] + 0.5f) / cell));
    int y0 = std::max(0, int(std::floor((lo[1] + 0.5f) / cell))), y1 = std::min(cells - 1, int((hi[1] + 0.5f) / cell));
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > 20000) return;
    for (int cy = y0; cy <= y1; ++cy)
        for (int cx = x0; cx <= x1; ++cx) {
            for (int k = 0; k < 2; ++k) {
                float h1 = hash(cx * 2 + k, cy), h2 = hash(cy * 2 + k + 7919, cx), h3 = hash(cx + 31 * k, cy + 977);
                if (k == 1 && h3 > 0.45f) continue;
                Vec2 u{-0.5f + (float(cx) + h1) * cell, -0.5f + (float(cy) + h2) * cell};
                float bright = 0.35f + 0.65f * h3 * h3;
                float twinkle = 0.8f + 0.2f * std::sin(float(f_->time) * (1 + 2 * h1) + 6.28f * h2);
                Color c{0.85f + 0.15f * h2, 0.9f, 1, bright * twinkle};
                c = mul(c, tint);
                float radius = (0.7f + 1.4f * h3 * h1) * vp.scale;
                Vec2 at = m.apply(u);
                if (hidden(at, radius + 0.6f)) continue;                // under rock drawn later
                batch_->disc(at, radius + 0.6f, c, withAlpha(c, 0), 4); // a few pixels: four sides are round enough
            }
        }
}

// Bins of this many units a side: a view of about 107 x 60 units touches a few
// dozen of them in a cave of hundreds.
constexpr float kBinSize = 24;

void WorldPass::buildLook(MeshLook& look, const Mesh& mesh, const MeshRenderer& mr) {
    look = MeshLook{};
    look.vertexCount = mesh.vertices.size();
    look.triangleCount = mesh.triangles.size();
    look.color = mr.color;
    look.secondary = mr.secondaryColor;
    const int n = int(mesh.vertices.size());
    std::vector<SDL_Color> colors;
    colors.reserve(size_t(n));
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const Vec3& v : mesh.vertices) {
        // The palette's accent as a soft speckle across the rock.
        float k = noise(v.x * 0.18f, v.y * 0.18f) * 0.7f + noise(v.x * 0.6f, v.y * 0.6f) * 0.3f;
        colors.push_back(sdl(mix(mr.color, withAlpha(mr.secondaryColor, mr.color.a), k * 0.45f)));
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y)};
    }
    if (n == 0) return;
    look.opaque = std::all_of(colors.begin(), colors.end(), [](SDL_Color c) { return c.a == 255; });
    const int cols = std::clamp(int((hi.x - lo.x) / kBinSize) + 1, 1, 256);
    const int rows = std::clamp(int((hi.y - lo.y) / kBinSize) + 1, 1, 256);
    auto binOf = [&](Vec2 p) {
        int cx = std::clamp(int((p.x - lo.x) / kBinSize), 0, cols - 1);
        int cy = std::clamp(int((p.y - lo.y) / kBinSize), 0, rows - 1);
        return size_t(cy * cols + cx);
    };
    // Valid triangles by bin, and the outline: edges of one triangle only.
    std::vector<std::vector<int>> binTriangles(size_t(cols * rows));
    std::map<std::pair<int, int>, int> edges;
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        int a = mesh.triangles[t], b = mesh.triangles[t + 1], c = mesh.triangles[t + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        Vec2 centre = (mesh.vertices[size_t(a)].xy() + mesh.vertices[size_t(b)].xy() + mesh.vertices[size_t(c)].xy()) *
                      (1.0f / 3);
        binTriangles[binOf(centre)].insert(binTriangles[binOf(centre)].end(), {a, b, c});
        for (auto [u, v] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}})
            edges[{std::min(u, v), std::max(u, v)}]++;
    }
    std::vector<std::vector<std::pair<int, int>>> binRims(binTriangles.size());
    for (auto& [e, count] : edges)
        if (count == 1)
            binRims[binOf((mesh.vertices[size_t(e.first)].xy() + mesh.vertices[size_t(e.second)].xy()) * 0.5f)]
                .push_back(e);
    for (auto& rim : binRims) joinStraightRuns(rim, mesh);

    remap_.assign(size_t(n), -1);
    for (size_t i = 0; i < binTriangles.size(); ++i) {
        if (binTriangles[i].empty() && binRims[i].empty()) continue;
        MeshBin bin;
        bin.lo = {1e30f, 1e30f};
        bin.hi = {-1e30f, -1e30f};
        auto point = [&](int v) {
            if (remap_[size_t(v)] < 0) {
                remap_[size_t(v)] = int(bin.points.size());
                Vec2 p = mesh.vertices[size_t(v)].xy();
                bin.points.push_back(p);
                bin.colors.push_back(colors[size_t(v)]);
                bin.lo = {std::min(bin.lo.x, p.x), std::min(bin.lo.y, p.y)};
                bin.hi = {std::max(bin.hi.x, p.x), std::max(bin.hi.y, p.y)};
            }
            return remap_[size_t(v)];
        };
        for (int v : binTriangles[i]) bin.triangles.push_back(point(v));
        for (auto [u, v] : binRims[i]) bin.rim.push_back({point(u), point(v)});
        for (int v : binTriangles[i]) remap_[size_t(v)] = -1;
        for (auto [u, v] : binRims[i]) remap_[size_t(u)] = remap_[size_t(v)] = -1;
        look.bins.push_back(std::move(bin));
    }
    if (!look.opaque) return;
    // Cells of about a triangle's size: a point finds the few triangles that may hold it.
    constexpr float kCell = 4;
    look.cellLo = lo;
    look.cellCols = std::clamp(int((hi.x - lo.x) / kCell) + 1, 1, 1024);
    look.cellRows = std::clamp(int((hi.y - lo.y) / kCell) + 1, 1, 1024);
    const float cw = look.cellW = (hi.x - lo.x) / float(look.cellCols) + 1e-3f;
    const float ch = look.cellH = (hi.y - lo.y) / float(look.cellRows) + 1e-3f;
    std::vector<std::vector<uint32_t>> cells(size_t(look.cellCols) * size_t(look.cellRows));
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        int a = mesh.triangles[t], b = mesh.triangles[t + 1], c = mesh.triangles[t + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        const uint32_t index = uint32_t(t / 3);
        Vec2 tlo{1e30f, 1e30f}, thi{-1e30f, -1e30f};
        for (int v : {a, b, c}) {
            Vec2 p = mesh.vertices[size_t(v)].xy();
            tlo = {std::min(tlo.x, p.x), std::min(tlo.y, p.y)};
            thi = {std::max(thi.x, p.x), std::max(thi.y, p.y)};
        }
        const int x0 = std::clamp(int((tlo.x - lo.x) / cw), 0, look.cellCols - 1);
        const int x1 = std::clamp(int((thi.x - lo.x) / cw), 0, look.cellCols - 1);
        const int y0 = std::clamp(int((tlo.y - lo.y) / ch), 0, look.cellRows - 1);
        const int y1 = std::clamp(int((thi.y - lo.y) / ch), 0, look.cellRows - 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) cells[size_t(y * look.cellCols + x)].push_back(index);
    }
    look.cellFirst.reserve(cells.size() + 1);
    for (const auto& cell : cells) {
        look.cellFirst.push_back(uint32_t(look.cellTriangles.size()));
        look.cellTriangles.insert(look.cellTriangles.end(), cell.begin(), cell.end());
    }
    look.cellFirst.push_back(uint32_t(look.cellTriangles.size()));
}

WorldPass::MeshLook* WorldPass::lookFor(const MeshHolder& h, const MeshRenderer& mr) {
    const Mesh* mesh = h.mesh.get();
    if (!mesh || mesh->vertices.empty() || mr.color.a <= 0) return nullptr;
    MeshLook& look = meshes_[mesh];
    if (look.vertexCount != mesh->vertices.size() || look.triangleCount != mesh->triangles.size() ||
        look.color != mr.color || look.secondary != mr.secondaryColor)
        buildLook(look, *mesh, mr);
    look.lastUsed = f_->number;
    return &look;
}

Affine WorldPass::meshToPixel(const Object& o) const {
    Pose p = shownPose(*f_, o);
    return f_->world * Affine::translate(p.position) * Affine::rotate(p.degrees) * Affine::scale(p.scale);
}

void WorldPass::findCovers() {
    covers_.clear();
    for (size_t i = 0; i < items_.size(); ++i) {
        const Drawable& d = items_[i];
        if (d.kind != DrawableKind::Mesh) continue;
        const MeshLook* look = lookFor(*d.object->get<MeshHolder>(), static_cast<const MeshRenderer&>(*d.component));
        if (!look || !look->opaque || look->cellFirst.empty()) continue;
        Affine m = meshToPixel(*d.object);
        std::optional<Affine> inv = m.inverse();
        if (!inv) continue;
        covers_.push_back({d.object->get<MeshHolder>()->mesh.get(), look, *inv, i});
    }
}

bool WorldPass::hidden(Vec2 centre, float radius) const {
    // The disc lies within its square's corners; a pixel's width more on every
    // side, so a pixel the disc touches is one the rock's triangle covers too.
    const float r = radius + 1.5f;
    for (const Cover& c : covers_) {
        if (c.item <= current_) continue;
        const MeshLook& look = *c.look;
        const Vec2 q[4] = {c.toMesh.apply(centre + Vec2{-r, -r}), c.toMesh.apply(centre + Vec2{r, -r}),
                           c.toMesh.apply(centre + Vec2{r, r}), c.toMesh.apply(centre + Vec2{-r, r})};
        const Vec2 mid = c.toMesh.apply(centre);
        int cx = int((mid.x - look.cellLo.x) / look.cellW), cy = int((mid.y - look.cellLo.y) / look.cellH);
        if (cx < 0 || cy < 0 || cx >= look.cellCols || cy >= look.cellRows) continue;
        const size_t cell = size_t(cy * look.cellCols + cx);
        for (uint32_t k = look.cellFirst[cell]; k < look.cellFirst[cell + 1]; ++k) {
            const int* v = &c.mesh->triangles[size_t(look.cellTriangles[k]) * 3];
            const Vec2 t[3] = {c.mesh->vertices[size_t(v[0])].xy(), c.mesh->vertices[size_t(v[1])].xy(),
                               c.mesh->vertices[size_t(v[2])].xy()};
            auto side = [](Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
            const float turn = side(t[0], t[1], t[2]) < 0 ? -1.0f : 1.0f;
            bool inside = true;
            for (Vec2 p : q)
                inside = inside && turn * side(t[0], t[1], p) >= 0 && turn * side(t[1], t[2], p) >= 0 &&
                         turn * side(t[2], t[0], p) >= 0;
            if (inside) return true;
        }
    }
    return false;
}

void WorldPass::drawMesh(const Object& o, const MeshHolder& h, const MeshRenderer& mr) {
    MeshLook* found = lookFor(h, mr);
    if (!found) return;
    const MeshLook& look = *found;
    Affine m = meshToPixel(o);
    std::optional<Affine> back = m.inverse();
    if (!back) return;
    const Affine& inv = *back;
    // The screen in the mesh's own space, with room for the rim's width.
    const Viewport& vp = f_->vp;
    const float pad = 8;
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (Vec2 corner :
         {Vec2{vp.x - pad, vp.y - pad}, Vec2{vp.x + vp.pixelW() + pad, vp.y - pad},
          Vec2{vp.x - pad, vp.y + vp.pixelH() + pad}, Vec2{vp.x + vp.pixelW() + pad, vp.y + vp.pixelH() + pad}}) {
        Vec2 u = inv.apply(corner);
        lo = {std::min(lo.x, u.x), std::min(lo.y, u.y)};
        hi = {std::max(hi.x, u.x), std::max(hi.y, u.y)};
    }
    // A bright rim where rock meets open space.
    Color rimColor = mix(mr.color, Color::white(), 0.35f);
    rimColor.a = mr.color.a * 0.9f;
    float width = std::max(1.5f, f_->vp.scale * 2.0f);
    // The rock first, then the rims over it: rims reach past the rock's edge on
    // both sides, and a rim is not cut by the rock of a neighbouring bin.
    scratch_.clear();
    shownBins_.clear();
    if (look.opaque) batch_->setBlend(false);
    // A bin at the screen's edge reaches far past it. Its triangles there draw
    // nothing, but software GL would still transform, clip and set up each of
    // them: they are left out, with a pixel to spare.
    const float x0 = -1, y0 = -1, x1 = float(vp.outW) + 1, y1 = float(vp.outH) + 1;
    // Triangles that reach past the screen's edges go last, together (see
    // Batch::send): a cave's triangles never overlap, so their order does
    // not show.
    const float screenW = float(vp.outW), screenH = float(vp.outH);
    edgeTriangles_.clear();
    for (const MeshBin& bin : look.bins) {
        if (bin.hi.x < lo.x || bin.lo.x > hi.x || bin.hi.y < lo.y || bin.lo.y > hi.y) continue;
        const size_t first = scratch_.size();
        shownBins_.push_back({&bin, first});
        int base = batch_->vertexCount();
        if (base + int(bin.points.size()) > 1 << 20) {
            for (int i : edgeTriangles_) batch_->index(i);
            edgeTriangles_.clear();
            batch_->flush();
            base = 0;
        }
        for (size_t i = 0; i < bin.points.size(); ++i) {
            scratch_.push_back(m.apply(bin.points[i]));
            batch_->vertex(scratch_.back(), bin.colors[i]);
        }
        const Vec2* at = &scratch_[first];
        for (size_t t = 0; t + 2 < bin.triangles.size(); t += 3) {
            const int i = bin.triangles[t], j = bin.triangles[t + 1], k = bin.triangles[t + 2];
            const Vec2 a = at[i], b = at[j], c = at[k];
            if (std::max({a.x, b.x, c.x}) < x0 || std::min({a.x, b.x, c.x}) > x1 || std::max({a.y, b.y, c.y}) < y0 ||
                std::min({a.y, b.y, c.y}) > y1)
                continue;
            const bool inside = std::min({a.x, b.x, c.x}) >= 0 && std::min({a.y, b.y, c.y}) >= 0 &&
                                std::max({a.x, b.x, c.x}) <= screenW && std::max({a.y, b.y, c.y}) <= screenH;
            if (inside) batch_->indices({base + i, base + j, base + k});
            else edgeTriangles_.insert(edgeTriangles_.end(), {base + i, base + j, base + k});
        }
    }
    for (int i : edgeTriangles_) batch_->index(i);
    batch_->setBlend(true);
    for (auto [bin, first] : shownBins_) {
        if (batch_->vertexCount() + 4 * int(bin->rim.size()) > 1 << 20) batch_->flush();
        for (auto [a, b] : bin->rim) {
            const Vec2 p = scratch_[first + size_t(a)], q = scratch_[first + size_t(b)];
            // A piece reaches its width past its ends and sides.
            if (std::max(p.x, q.x) + width < x0 || std::min(p.x, q.x) - width > x1 || std::max(p.y, q.y) + width < y0 ||
                std::min(p.y, q.y) - width > y1)
                continue;
            batch_->line(p, q, width, rimColor);
        }
    }
}

// The spring that holds the ball, drawn as a glowing cord: the game's tether.
void WorldPass::drawTether(const Object& o, const SpringJoint& j) {
    const Body* other = j.connectedBody();
    if (!other) return;
    Pose p = shownPose(*f_, o);
    Pose q = shownPose(*f_, other->object());
    Vec2 a = f_->world.apply(p.position + Affine::rotate(p.degrees).applyVector(j.anchor));
    Vec2 b = f_->world.apply(q.position + Affine::rotate(q.degrees).applyVector(j.connectedAnchor));
    float w = std::max(1.5f, 0.22f * f_->pixelsPerUnit);
    batch_->line(a, b, w * 3, {0.45f, 0.9f, 1, 0.18f});
    batch_->line(a, b, w, {0.75f, 0.97f, 1, 0.9f});
}

void WorldPass::drawLine(const LineRenderer& l) {
    if (l.points.size() < 2 || l.color.a <= 0) return;
    scratch_.clear();
    for (const Vec3& p : l.points) scratch_.push_back(f_->world.apply(p.xy()));
    batch_->polyline(scratch_, false, std::max(1.0f, l.width * f_->pixelsPerUnit), l.color);
}

void WorldPass::evict(uint64_t frame) {
    std::erase_if(meshes_, [&](auto& kv) { return frame - kv.second.lastUsed > 2; });
}

} // namespace tether::app::detail
