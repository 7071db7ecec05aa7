#include "app/Renderer.h"

#include "app/Shapes.h"
#include "platform/Components.h"
#include "platform/Physics.h"
#include "platform/Ui.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace tether::app {

namespace {

constexpr float kPi = 3.14159265358979323846f;

SDL_Color sdl(Color c) {
    auto u = [](float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {u(c.r), u(c.g), u(c.b), u(c.a)};
}

Color mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
Color withAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }
Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Vec2 normalized(Vec2 v) {
    float l = v.length();
    return l > 1e-9f ? v * (1 / l) : Vec2{0, 0};
}

float lerpAngle(float from, float to, float t) {
    float d = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
    return from + d * t;
}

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

bool underCanvas(const Object& o) {
    for (const Object* p = &o; p; p = p->parent())
        if (p->get<Canvas>()) return true;
    return false;
}

} // namespace

Affine Affine::rotate(float degrees) {
    float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    return {c, -s, s, c, 0, 0};
}

Pose drawPose(const Object& o, float alpha) {
    Pose p;
    p.position = o.position().xy();
    p.degrees = o.rotation().zDegrees();
    for (const Object* a = &o; a; a = a->parent()) {
        Vec3 s = a->localScale();
        p.scale = {p.scale.x * s.x, p.scale.y * s.y};
    }
    for (const Object* a = &o; a; a = a->parent()) {
        const Body* body = a->get<Body>();
        if (!body || body->type() == BodyType::Static) continue;
        Vec2 now = a->position().xy();
        float nowDeg = a->rotation().zDegrees();
        Vec2 prev = body->previousPosition();
        // A body that has not been stepped yet has no past to come from.
        if ((now - prev).length() > 25) break;
        Vec2 at = prev + (now - prev) * alpha;
        float deg = lerpAngle(body->previousAngle(), nowDeg, alpha);
        Vec2 rel = Affine::rotate(deg - nowDeg).applyVector(p.position - now);
        p.position = at + rel;
        p.degrees += deg - nowDeg;
        break;
    }
    return p;
}

const Camera* sceneCamera(const Runtime& rt) {
    const Camera* first = nullptr;
    for (Object* o : rt.allObjects()) {
        if (!o->activeInHierarchy() || o->isDestroying()) continue;
        const Camera* c = o->get<Camera>();
        if (!c) continue;
        if (o->compareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

Renderer::Renderer(SDL_Renderer* r, std::string fontDir) : r_(r), fontDir_(std::move(fontDir)) {
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    regular_ = font(32, false);
    if (!regular_) SDL_Log("tether: cannot open %s/DejaVuSans.ttf (%s); text is not drawn", fontDir_.c_str(), TTF_GetError());
}

Renderer::~Renderer() {
    for (auto& [k, t] : texts_) SDL_DestroyTexture(t.texture);
    for (auto& [k, f] : fonts_)
        if (f) TTF_CloseFont(f);
}

// ------------------------------------------------------------------ frame

void Renderer::draw(Runtime& rt) {
    frame_++;
    uint64_t now = SDL_GetPerformanceCounter();
    if (lastCounter_) {
        double ms = double(now - lastCounter_) * 1000.0 / double(SDL_GetPerformanceFrequency());
        frameMs_ += (std::min(ms, 1000.0) - frameMs_) * 0.05;
    }
    lastCounter_ = now;
    time_ = rt.realTime();

    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r_, &w, &h);
    vp_ = Viewport::fit(w, h);

    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);

    drawWorld(rt);
    drawWidgets(rt);
    if (debugView) drawDebug(rt);
    // The letterbox bands go on last, over anything that reached past the
    // screen's edge (a scissor rectangle would do, but some GL drivers keep a
    // stale one after a resize).
    float x1 = vp_.x + kScreenWidth * vp_.scale, y1 = vp_.y + kScreenHeight * vp_.scale;
    Color black = Color::black();
    auto band = [&](float ax, float ay, float bx, float by) {
        if (bx - ax < 0.5f || by - ay < 0.5f) return;
        int i = vertex({ax, ay}, sdl(black));
        vertex({bx, ay}, sdl(black));
        vertex({bx, by}, sdl(black));
        vertex({ax, by}, sdl(black));
        indices_.insert(indices_.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
    };
    float W = float(vp_.outW), H = float(vp_.outH);
    band(0, 0, W, std::floor(vp_.y));
    band(0, std::ceil(y1), W, H);
    band(0, 0, std::floor(vp_.x), H);
    band(std::ceil(x1), 0, W, H);
    flush();
    evictCaches();
}

void Renderer::drawWorld(Runtime& rt) {
    const Camera* cam = sceneCamera(rt);
    float alpha = rt.physicsAlpha();
    Color bg = cam ? cam->background : Color{0.02f, 0.02f, 0.06f, 1};
    bg.a = 1;
    // A plain clear: the cheapest way to fill the screen, which matters on
    // software renderers (a full-screen gradient cost more than the rest).
    SDL_Color b = sdl(bg);
    SDL_SetRenderDrawColor(r_, b.r, b.g, b.b, 255);
    SDL_Rect screen{int(std::floor(vp_.x)), int(std::floor(vp_.y)), int(std::ceil(kScreenWidth * vp_.scale)),
                    int(std::ceil(kScreenHeight * vp_.scale))};
    if (screen.w >= vp_.outW - 1 && screen.h >= vp_.outH - 1) SDL_RenderClear(r_);
    else SDL_RenderFillRect(r_, &screen);

    Pose cp;
    float viewHeight = 60;
    if (cam) {
        cp = drawPose(cam->object(), alpha);
        // A camera that follows a body (it stands on it each frame) is drawn where
        // that body is drawn, between its steps; otherwise the body would judder.
        Vec2 at = cam->object().position().xy();
        for (Object* o : rt.allObjects()) {
            const Body* b = o->get<Body>();
            if (!b || b->type() == BodyType::Static || !o->activeInHierarchy()) continue;
            if ((o->position().xy() - at).length() > 1e-4f) continue;
            cp.position = drawPose(*o, alpha).position;
            break;
        }
        viewHeight = cam->viewHeight > 0 ? cam->viewHeight : 60;
    }
    float k = kScreenHeight / viewHeight * vp_.scale;
    pixelsPerUnit_ = k;
    world_ = Affine::translate({vp_.x + kScreenWidth / 2 * vp_.scale, vp_.y + kScreenHeight / 2 * vp_.scale}) *
             Affine::scale({k, -k}) * Affine::rotate(-cp.degrees) * Affine::translate({-cp.position.x, -cp.position.y});
    if (!cam) return;  // a scene without a camera shows its widgets only

    struct Item {
        int order;
        size_t seq;
        const Object* o;
        const Component* c;
        int kind;  // 0 mesh, 1 sprite, 2 particles, 3 line
    };
    std::vector<Item> items;
    size_t seq = 0;
    for (Object* o : rt.allObjects()) {
        if (!o->activeInHierarchy() || o->isDestroying()) continue;
        for (auto& comp : o->components()) {
            if (comp->isRemoved()) continue;
            const Component* c = comp.get();
            if (auto* s = dynamic_cast<const SpriteRenderer*>(c)) {
                if (s->enabled) items.push_back({s->order, seq++, o, c, 1});
            } else if (auto* m = dynamic_cast<const MeshRenderer*>(c)) {
                if (m->enabled && o->get<MeshHolder>()) items.push_back({m->order, seq++, o, c, 0});
            } else if (dynamic_cast<const ParticleSystem*>(c)) {
                items.push_back({-1, seq++, o, c, 2});
            } else if (auto* l = dynamic_cast<const LineRenderer*>(c)) {
                if (l->enabled) items.push_back({-1, seq++, o, c, 3});
            } else if (auto* j = dynamic_cast<const SpringJoint*>(c)) {
                if (j->isActive() && j->connectedBody()) items.push_back({3, seq++, o, c, 4});
            }
        }
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.order < b.order; });
    for (const Item& it : items) {
        switch (it.kind) {
        case 0:
            drawMesh(*it.o, *it.o->get<MeshHolder>(), *static_cast<const MeshRenderer*>(it.c), alpha);
            break;
        case 1: drawSprite(*it.o, *static_cast<const SpriteRenderer*>(it.c), alpha); break;
        case 2: drawParticles(rt, *it.o, *static_cast<const ParticleSystem*>(it.c), alpha); break;
        case 3: drawLine(*static_cast<const LineRenderer*>(it.c)); break;
        case 4: drawTether(*it.o, *static_cast<const SpringJoint*>(it.c), alpha); break;
        }
    }
}

void Renderer::drawSprite(const Object& o, const SpriteRenderer& s, float alpha) {
    Pose p = drawPose(o, alpha);
    Vec2 size{s.size.x * p.scale.x, s.size.y * p.scale.y};
    if (size.x == 0 || size.y == 0 || s.color.a <= 0) return;
    Affine m = world_ * Affine::translate(p.position) * Affine::rotate(p.degrees) * Affine::scale(size);
    // Off screen: nothing to draw.
    Vec2 c = m.apply({0, 0});
    float reach = (std::fabs(m.a) + std::fabs(m.b) + std::fabs(m.c) + std::fabs(m.d)) * 0.5f + 2;
    if (c.x + reach < vp_.x || c.y + reach < vp_.y || c.x - reach > vp_.x + kScreenWidth * vp_.scale ||
        c.y - reach > vp_.y + kScreenHeight * vp_.scale)
        return;
    if (s.shape == "star field") return drawStarField(m, s.color);
    fillShape(s.shape, m, s.color);
}

// Stars keep their size on screen however large the field is: a few per cell
// of world space, placed by a hash of the cell, only where the view is.
void Renderer::drawStarField(const Affine& m, Color tint) {
    float det = m.det();
    if (std::fabs(det) < 1e-12f) return;
    // Pixels back to the field's unit box.
    Affine inv{m.d / det, -m.b / det, -m.c / det, m.a / det, 0, 0};
    Vec2 t = inv.applyVector({m.tx, m.ty});
    inv.tx = -t.x;
    inv.ty = -t.y;
    float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
    for (Vec2 corner : {Vec2{vp_.x, vp_.y}, Vec2{vp_.x + kScreenWidth * vp_.scale, vp_.y},
                        Vec2{vp_.x, vp_.y + kScreenHeight * vp_.scale},
                        Vec2{vp_.x + kScreenWidth * vp_.scale, vp_.y + kScreenHeight * vp_.scale}}) {
        Vec2 u = inv.apply(corner);
        lo[0] = std::min(lo[0], u.x), lo[1] = std::min(lo[1], u.y);
        hi[0] = std::max(hi[0], u.x), hi[1] = std::max(hi[1], u.y);
    }
    // Cells of about 70 pixels: a calm sky at any zoom.
    float unitPx = std::sqrt(std::fabs(det));
    int cells = std::clamp(int(unitPx / (70 * vp_.scale)), 1, 4000);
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
                float twinkle = 0.8f + 0.2f * std::sin(float(time_) * (1 + 2 * h1) + 6.28f * h2);
                Color c{0.85f + 0.15f * h2, 0.9f, 1, bright * twinkle};
                c = mul(c, tint);
                float radius = (0.7f + 1.4f * h3 * h1) * vp_.scale;
                disc(m.apply(u), radius + 0.6f, c, withAlpha(c, 0), 6);
            }
        }
}

void Renderer::fillShape(std::string_view name, const Affine& m, Color tint) {
    if (const Shape* shape = findShape(name)) {
        for (const ShapePart& part : shape->parts) fillPart(part, m, tint);
        return;
    }
    static const ShapePart plain = [] {
        ShapePart p;
        p.points = {{-.5f, -.5f}, {.5f, -.5f}, {.5f, .5f}, {-.5f, .5f}};
        p.triangles = {0, 1, 2, 0, 2, 3};
        p.outlines = {{0, 1, 2, 3}};
        p.color = Color::white();
        return p;
    }();
    fillPart(plain, m, tint);
}

void Renderer::drawMesh(const Object& o, const MeshHolder& h, const MeshRenderer& mr, float alpha) {
    const Mesh* mesh = h.mesh.get();
    if (!mesh || mesh->vertices.empty() || mr.color.a <= 0) return;
    MeshLook& look = meshes_[mesh];
    if (look.vertexCount != mesh->vertices.size() || look.triangleCount != mesh->triangles.size() ||
        look.color != mr.color || look.secondary != mr.secondaryColor) {
        look = MeshLook{};
        look.vertexCount = mesh->vertices.size();
        look.triangleCount = mesh->triangles.size();
        look.color = mr.color;
        look.secondary = mr.secondaryColor;
        for (const Vec3& v : mesh->vertices) {
            // The palette's accent as a soft speckle across the rock.
            float n = noise(v.x * 0.18f, v.y * 0.18f) * 0.7f + noise(v.x * 0.6f, v.y * 0.6f) * 0.3f;
            look.colors.push_back(sdl(mix(mr.color, withAlpha(mr.secondaryColor, mr.color.a), n * 0.45f)));
        }
        std::map<std::pair<int, int>, int> edges;
        int n = int(mesh->vertices.size());
        for (size_t t = 0; t + 2 < mesh->triangles.size(); t += 3) {
            int a = mesh->triangles[t], b = mesh->triangles[t + 1], c = mesh->triangles[t + 2];
            if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
            look.triangles.insert(look.triangles.end(), {a, b, c});
            for (auto [u, v] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}}) edges[{std::min(u, v), std::max(u, v)}]++;
        }
        for (auto& [e, count] : edges)
            if (count == 1) look.rim.push_back(e);
    }
    look.lastUsed = frame_;

    Pose p = drawPose(o, alpha);
    Affine m = world_ * Affine::translate(p.position) * Affine::rotate(p.degrees) * Affine::scale(p.scale);
    int base = int(vertices_.size());
    if (base + int(mesh->vertices.size()) > 1 << 20) flush(), base = 0;
    for (size_t i = 0; i < mesh->vertices.size(); ++i)
        vertex(m.apply(mesh->vertices[i].xy()), look.colors[i]);
    for (int idx : look.triangles) indices_.push_back(base + idx);
    // A bright rim where rock meets open space.
    Color rim = mix(mr.color, Color::white(), 0.35f);
    rim.a = mr.color.a * 0.9f;
    float width = std::max(1.5f, vp_.scale * 2.0f);
    for (auto [a, b] : look.rim)
        line(m.apply(mesh->vertices[size_t(a)].xy()), m.apply(mesh->vertices[size_t(b)].xy()), width, rim);
}

void Renderer::drawParticles(Runtime& rt, const Object& o, const ParticleSystem& ps, float alpha) {
    Emitter& e = emitters_[{&ps, (uint64_t(o.id().index) << 32) | o.id().generation}];
    e.lastUsed = frame_;
    float dt = simulate ? std::clamp(rt.deltaTime(), 0.0f, 0.1f) : 0.0f;
    Pose p = drawPose(o, alpha);
    if (ps.isPlaying() && ps.rate > 0 && ps.lifetime > 0) {
        e.pending += ps.rate * dt;
        Vec2 dir = normalized(Affine::rotate(p.degrees).applyVector(ps.direction.xy()));
        if (dir == Vec2{}) dir = {0, -1};
        std::uniform_real_distribution<float> u(0, 1);
        while (e.pending >= 1 && e.particles.size() < 4000) {
            e.pending -= 1;
            float spread = (u(particleRandom_) - 0.5f) * ps.spreadDegrees;
            Vec2 d = Affine::rotate(spread).applyVector(dir);
            float speed = ps.speed * (0.75f + 0.5f * u(particleRandom_));
            float life = ps.lifetime * (0.7f + 0.3f * u(particleRandom_));
            // Spread the births over the frame so a burst does not clump.
            float born = u(particleRandom_) * dt;
            e.particles.push_back({p.position + d * (speed * born), d * speed, born, life});
        }
        e.pending = std::min(e.pending, 1.0f);
    } else {
        e.pending = 0;
    }
    for (Particle& q : e.particles) {
        q.age += dt;
        q.position = q.position + q.velocity * dt;
        q.velocity = q.velocity * (1 - std::min(1.0f, 1.5f * dt));
    }
    std::erase_if(e.particles, [](const Particle& q) { return q.age >= q.life; });
    for (const Particle& q : e.particles) {
        float t = q.age / q.life;
        Color c = mix(ps.startColor, ps.endColor, t);
        float radius = ps.size * (1 - 0.5f * t) * 0.5f * pixelsPerUnit_;
        if (radius < 0.3f || c.a <= 0.01f) continue;
        disc(world_.apply(q.position), std::max(radius, 1.0f), c, withAlpha(c, 0), 8);
    }
}

// The spring that holds the ball, drawn as a glowing cord: the game's tether.
void Renderer::drawTether(const Object& o, const SpringJoint& j, float alpha) {
    const Body* other = j.connectedBody();
    if (!other) return;
    Pose p = drawPose(o, alpha);
    Pose q = drawPose(other->object(), alpha);
    Vec2 a = world_.apply(p.position + Affine::rotate(p.degrees).applyVector(j.anchor));
    Vec2 b = world_.apply(q.position + Affine::rotate(q.degrees).applyVector(j.connectedAnchor));
    float w = std::max(1.5f, 0.22f * pixelsPerUnit_);
    line(a, b, w * 3, {0.45f, 0.9f, 1, 0.18f});
    line(a, b, w, {0.75f, 0.97f, 1, 0.9f});
}

void Renderer::drawLine(const LineRenderer& l) {
    if (l.points.size() < 2 || l.color.a <= 0) return;
    scratch_.clear();
    for (const Vec3& p : l.points) scratch_.push_back(world_.apply(p.xy()));
    polyline(scratch_, false, std::max(1.0f, l.width * pixelsPerUnit_), l.color);
}

// ------------------------------------------------------------------ widgets

void Renderer::drawWidgets(Runtime& rt) {
    for (Object* o : rt.allObjects()) {
        if (!o->activeInHierarchy() || o->isDestroying() || !o->get<Widget>()) continue;
        if (!underCanvas(*o)) continue;
        drawWidget(*o);
    }
    flushTexts();
}

// Text waits, so the shapes of many widgets go out in one batch; it goes out
// before anything that would cover it, so the order on screen is kept.
void Renderer::beforeGeometry(float x, float y, float w, float h) {
    for (const PendingText& t : pendingTexts_) {
        const SDL_Rect& d = t.dst;
        if (x < float(d.x + d.w + 4) && x + w > float(d.x - 4) && y < float(d.y + d.h + 4) && y + h > float(d.y - 4)) {
            flushTexts();
            return;
        }
    }
}

void Renderer::flushTexts() {
    flush();
    for (const PendingText& t : pendingTexts_) {
        SDL_SetTextureColorMod(t.texture, 0, 0, 0);
        SDL_SetTextureAlphaMod(t.texture, t.shadowAlpha);
        SDL_RenderCopy(r_, t.texture, nullptr, &t.shadow);
        SDL_SetTextureColorMod(t.texture, t.color.r, t.color.g, t.color.b);
        SDL_SetTextureAlphaMod(t.texture, t.color.a);
        SDL_RenderCopy(r_, t.texture, nullptr, &t.dst);
    }
    pendingTexts_.clear();
}

void Renderer::drawWidget(const Object& o) {
    const Widget& w = *o.get<Widget>();
    if (o.get<Canvas>()) return;  // the root only holds the others
    Rect r = w.screenRect();
    if (r.w <= 0 || r.h <= 0) return;
    Vec2 scale = w.screenScale();
    Vec2 tl = vp_.toPixel({r.x, r.y + r.h});
    float pw = r.w * vp_.scale, ph = r.h * vp_.scale;

    const Button* button = o.get<Button>();
    if (o.get<Image>() || o.get<Toggle>()) beforeGeometry(tl.x - 2, tl.y - 2, pw + 4, ph + 4);
    if (const Image* img = o.get<Image>()) {
        Color c = img->color;
        if (button) c = mul(c, button->currentColor());
        if (c.a > 0) {
            if (!img->sprite.empty()) {
                Affine m = Affine::translate({tl.x + pw / 2, tl.y + ph / 2}) * Affine::scale({pw, -ph});
                fillShape(img->sprite, m, c);
            } else {
                float radius = std::min(12.0f, 0.3f * std::min(r.w, r.h)) * vp_.scale;
                fillRoundedRect(tl.x, tl.y, pw, ph, radius, c);
                // A thin light edge makes panels and buttons read as objects.
                float edge = button ? std::max(1.0f, 1.5f * vp_.scale) : std::max(1.0f, vp_.scale);
                Color line{1, 1, 1, (button ? 0.45f : 0.14f) * std::min(1.0f, c.a * (button ? 2.5f : 1.5f))};
                if (std::min(pw, ph) > 4 * edge) strokeRoundedRect(tl.x, tl.y, pw, ph, radius, edge, line);
            }
        }
    } else if (const Toggle* t = o.get<Toggle>()) {
        // A toggle without an image of its own: a plain box at its left.
        float side = std::min(pw, ph);
        float radius = side * 0.2f;
        fillRoundedRect(tl.x, tl.y, side, side, radius, {0.1f, 0.12f, 0.18f, 0.85f});
        strokeRoundedRect(tl.x, tl.y, side, side, radius, std::max(1.0f, 1.5f * vp_.scale), {1, 1, 1, 0.6f});
        if (t->isOn && !t->checkmark.get())
            fillRoundedRect(tl.x + side * 0.25f, tl.y + side * 0.25f, side * 0.5f, side * 0.5f, radius * 0.5f,
                            {0.4f, 0.85f, 0.5f, 1});
    }
    if (const Text* text = o.get<Text>()) drawText(*text, r, scale);
}

TTF_Font* Renderer::font(int pixels, bool bold) {
    int key = bold ? -pixels : pixels;
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    std::string path = fontDir_ + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
    TTF_Font* f = TTF_OpenFont(path.c_str(), pixels);
    if (!f && bold) f = font(pixels, false);  // no bold face: the regular one will do
    fonts_[key] = f;
    return f;
}

Renderer::TextTexture* Renderer::textTexture(const std::string& text, int pixels, bool bold, int wrap) {
    std::string key = std::to_string(pixels) + (bold ? "b" : "r") + std::to_string(wrap) + "|" + text;
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    TTF_Font* f = font(pixels, bold);
    if (!f) return nullptr;
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = wrap > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, Uint32(wrap))
                              : TTF_RenderUTF8_Blended(f, text.c_str(), white);
    if (!s) return nullptr;
    TextTexture t;
    t.texture = SDL_CreateTextureFromSurface(r_, s);
    t.w = s->w;
    t.h = s->h;
    t.lastUsed = frame_;
    SDL_FreeSurface(s);
    if (!t.texture) return nullptr;
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    return &(texts_[key] = t);
}

void Renderer::drawText(const Text& t, const Rect& r, Vec2 scale) {
    if (t.text.empty() || t.color.a <= 0 || !regular_) return;
    float logical = t.fontSize * std::fabs(scale.y);
    int pixels = int(std::lround(logical * vp_.scale));
    if (pixels < 4) return;
    pixels = std::min(pixels, 600);
    bool bold = logical >= 40;  // banners and titles
    int boxW = int(r.w * std::fabs(scale.x) > 0 ? r.w * vp_.scale : 0);
    int wrap = 0;
    if (t.text.find('\n') != std::string::npos) {
        wrap = std::max(boxW, 1);
    } else if (boxW > 0) {
        int tw = 0, th = 0;
        if (TTF_Font* f = font(pixels, bold); f && TTF_SizeUTF8(f, t.text.c_str(), &tw, &th) == 0 && tw > boxW * 1.05f)
            wrap = boxW;  // too wide for its box: break it into lines
    }
    TextTexture* tex = textTexture(t.text, pixels, bold, wrap);
    if (!tex) return;
    Vec2 tl = vp_.toPixel({r.x, r.y + r.h});
    float pw = r.w * vp_.scale, ph = r.h * vp_.scale;
    float x = t.align == TextAlign::Left    ? tl.x
              : t.align == TextAlign::Right ? tl.x + pw - float(tex->w)
                                            : tl.x + (pw - float(tex->w)) / 2;
    float y = tl.y + (ph - float(tex->h)) / 2;
    SDL_Rect dst{int(std::lround(x)), int(std::lround(y)), tex->w, tex->h};
    // A soft shadow keeps text readable over any background.
    int off = std::max(1, pixels / 22);
    SDL_Rect sh{dst.x + off, dst.y + off, dst.w, dst.h};
    beforeGeometry(float(dst.x), float(dst.y), float(dst.w + off), float(dst.h + off));  // text over text
    pendingTexts_.push_back(
        {tex->texture, dst, sh, sdl(t.color), Uint8(std::clamp(t.color.a * 0.45f, 0.0f, 1.0f) * 255)});
}

// ------------------------------------------------------------------ debug view

void Renderer::drawDebug(Runtime& rt) {
    float alpha = rt.physicsAlpha();
    float w = std::max(1.0f, 1.5f * vp_.scale);
    for (Object* o : rt.allObjects()) {
        if (!o->activeInHierarchy() || o->isDestroying()) continue;
        Pose p = drawPose(*o, alpha);
        Affine m = world_ * Affine::translate(p.position) * Affine::rotate(p.degrees);
        for (Collider* c : o->getAll<Collider>()) {
            if (!c->enabled()) continue;
            const ColliderDef& d = c->def();
            Color col = d.isTrigger ? Color{1, 0.8f, 0.2f, 0.9f} : o->get<Body>() ? Color{0.3f, 1, 0.45f, 0.9f}
                                                                                   : Color{0.4f, 0.7f, 1, 0.9f};
            scratch2_.clear();
            bool closed = true;
            switch (d.shape) {
            case ShapeType::Circle:
                for (int i = 0; i < 32; ++i) {
                    float a = 2 * kPi * float(i) / 32;
                    scratch2_.push_back(m.apply(d.offset + Vec2{std::cos(a), std::sin(a)} * d.radius));
                }
                scratch2_.push_back(m.apply(d.offset));  // a spoke shows the turn
                scratch2_.push_back(m.apply(d.offset + Vec2{d.radius, 0}));
                closed = false;
                break;
            case ShapeType::Box: {
                Vec2 h = d.size * 0.5f;
                for (Vec2 q : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}})
                    scratch2_.push_back(m.apply(d.offset + q));
                break;
            }
            case ShapeType::Polygon:
                for (Vec2 q : d.points) scratch2_.push_back(m.apply(d.offset + q));
                break;
            case ShapeType::Chain:
                for (Vec2 q : d.points) scratch2_.push_back(m.apply(q));
                closed = d.loop;
                break;
            }
            if (scratch2_.size() < 2) continue;
            if (d.isTrigger && scratch2_.size() >= 3 && d.shape != ShapeType::Chain) {
                int base = int(vertices_.size());
                for (Vec2 q : scratch2_) vertex(q, sdl(withAlpha(col, 0.18f)));
                for (int i = 1; i + 1 < int(scratch2_.size()); ++i) indices_.insert(indices_.end(), {base, base + i, base + i + 1});
            }
            polyline(scratch2_, closed, w, col);
        }
        if (const SpringJoint* j = o->get<SpringJoint>(); j && j->isActive()) {
            Vec2 a = m.apply(j->anchor);
            Vec2 b;
            if (const Body* other = j->connectedBody()) {
                Pose q = drawPose(other->object(), alpha);
                b = world_.apply(q.position + Affine::rotate(q.degrees).applyVector(j->connectedAnchor));
            } else {
                b = world_.apply(j->connectedAnchor);
            }
            line(a, b, w * 1.5f, {1, 0.3f, 1, 0.95f});
            disc(a, w * 2.5f, {1, 0.3f, 1, 1}, {1, 0.3f, 1, 1}, 8);
            disc(b, w * 2.5f, {1, 0.3f, 1, 1}, {1, 0.3f, 1, 1}, 8);
        }
    }
    for (const DebugLine& l : rt.debugDraw().lines()) line(world_.apply(l.from), world_.apply(l.to), w, l.color);

    // What the frame costs, under the timer.
    char buf[160];
    std::snprintf(buf, sizeof buf, "%s  %.1f ms  %.0f fps  %zu objects", rt.sceneName().c_str(), frameMs_,
                  frameMs_ > 0 ? 1000.0 / frameMs_ : 0.0, rt.allObjects().size());
    Text t;
    t.text = buf;
    t.fontSize = 16;
    t.color = {0.7f, 1, 0.7f, 1};
    Rect box{kScreenWidth / 2 - 215, kScreenHeight - 100, 430, 24};
    Vec2 tl = vp_.toPixel({box.x - 6, box.y + box.h});
    fillRoundedRect(tl.x, tl.y, (box.w + 12) * vp_.scale, box.h * vp_.scale, 4 * vp_.scale, {0, 0, 0, 0.55f});
    drawText(t, box, {1, 1});
    flushTexts();
}

// ------------------------------------------------------------------ geometry

int Renderer::vertex(Vec2 p, SDL_Color c) {
    vertices_.push_back({{p.x, p.y}, c, {0, 0}});
    return int(vertices_.size()) - 1;
}

void Renderer::flush() {
    if (!indices_.empty())
        SDL_RenderGeometry(r_, nullptr, vertices_.data(), int(vertices_.size()), indices_.data(), int(indices_.size()));
    vertices_.clear();
    indices_.clear();
}

void Renderer::fillPart(const ShapePart& part, const Affine& m, Color tint, float feather) {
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
            indices_.insert(indices_.end(), {a, b, ob, a, ob, oa});
        }
    }
}

void Renderer::roundedRectPoints(float x, float y, float w, float h, float radius, std::vector<Vec2>& out) {
    out.clear();
    radius = std::clamp(radius, 0.0f, std::min(w, h) / 2);
    const int steps = radius < 3 ? 1 : 6;
    // Clockwise on the screen (y down), from the top-right corner.
    const Vec2 centres[4] = {
        {x + w - radius, y + radius}, {x + w - radius, y + h - radius}, {x + radius, y + h - radius}, {x + radius, y + radius}};
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= steps; ++i) {
            float a = (-90.0f + 90.0f * float(c) + 90.0f * float(i) / float(steps)) * kDegToRad;
            out.push_back(centres[c] + Vec2{std::cos(a), std::sin(a)} * radius);
        }
}

void Renderer::fillRoundedRect(float x, float y, float w, float h, float radius, Color c) {
    if (c.a <= 0 || w <= 0 || h <= 0) return;
    radius = std::clamp(radius, 0.0f, std::min(w, h) / 2);
    roundedRectPoints(x, y, w, h, radius, scratch_);
    SDL_Color sc = sdl(c), edge = sdl(withAlpha(c, 0));
    int n = int(scratch_.size());
    int per = n / 4;  // points per corner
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
    auto quad = [&](int a, int b, int c2, int d) { indices_.insert(indices_.end(), {a, b, c2, a, c2, d}); };
    quad(base + n - 1, base + 0, base + 2 * per - 1, base + 2 * per);  // the middle, top to bottom
    quad(cc + 0, base + per - 1, base + per, cc + 1);                    // the right strip
    quad(cc + 3, cc + 2, base + 3 * per - 1, base + 3 * per);            // the left strip
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i + 1 < per; ++i)
            indices_.insert(indices_.end(), {cc + k, base + k * per + i, base + k * per + i + 1});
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
        indices_.insert(indices_.end(), {a, b, ob, a, ob, oa});
    }
}

void Renderer::strokeRoundedRect(float x, float y, float w, float h, float radius, float width, Color c) {
    if (c.a <= 0) return;
    roundedRectPoints(x, y, w, h, radius, scratch_);
    roundedRectPoints(x + width, y + width, w - 2 * width, h - 2 * width, std::max(0.0f, radius - width), scratch2_);
    if (scratch_.size() != scratch2_.size()) {  // a corner too small for arcs: draw straight edges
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
        indices_.insert(indices_.end(), {a, b, ib, a, ib, ia});
    }
}

void Renderer::line(Vec2 a, Vec2 b, float width, Color c) {
    Vec2 d = normalized(b - a);
    if (d == Vec2{}) return;
    Vec2 n{-d.y * width / 2, d.x * width / 2};
    SDL_Color sc = sdl(c);
    int i = vertex(a + n, sc);
    vertex(b + n, sc);
    vertex(b - n, sc);
    vertex(a - n, sc);
    indices_.insert(indices_.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
}

void Renderer::disc(Vec2 centre, float radius, Color inner, Color outer, int segments) {
    SDL_Color ci = sdl(inner), co = sdl(outer);
    int c = vertex(centre, ci);
    for (int i = 0; i < segments; ++i) {
        float a = 2 * kPi * float(i) / float(segments);
        vertex(centre + Vec2{std::cos(a), std::sin(a)} * radius, co);
    }
    for (int i = 0; i < segments; ++i) indices_.insert(indices_.end(), {c, c + 1 + i, c + 1 + (i + 1) % segments});
}

void Renderer::polyline(const std::vector<Vec2>& pts, bool closed, float width, Color c) {
    size_t n = pts.size();
    for (size_t i = 0; i + 1 < n; ++i) line(pts[i], pts[i + 1], width, c);
    if (closed && n > 2) line(pts[n - 1], pts[0], width, c);
    if (width > 3)  // round joints so thick lines do not crack at corners
        for (size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i) disc(pts[i], width / 2, c, c, 10);
}

// ------------------------------------------------------------------ caches

void Renderer::evictCaches() {
    if (texts_.size() > 256)
        std::erase_if(texts_, [&](auto& kv) {
            if (frame_ - kv.second.lastUsed < 120) return false;
            SDL_DestroyTexture(kv.second.texture);
            return true;
        });
    std::erase_if(emitters_, [&](auto& kv) { return frame_ - kv.second.lastUsed > 2; });
    std::erase_if(meshes_, [&](auto& kv) { return frame_ - kv.second.lastUsed > 2; });
}

bool Renderer::savePng(const std::string& file, std::string& error) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r_, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return error = std::string("screenshot: ") + SDL_GetError(), false;
    bool ok = SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
    if (!ok) error = std::string("screenshot: cannot read the screen: ") + SDL_GetError();
    if (ok) {
        // What was read is opaque, whatever the back buffer's alpha says.
        auto* px = static_cast<Uint32*>(s->pixels);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) px[y * (s->pitch / 4) + x] |= 0xff000000u;
        ok = IMG_SavePNG(s, file.c_str()) == 0;
        if (!ok) error = "screenshot: cannot write '" + file + "': " + IMG_GetError();
    }
    SDL_FreeSurface(s);
    return ok;
}

} // namespace tether::app
