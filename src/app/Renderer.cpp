#include "app/Renderer.h"

#include "app/render/Batch.h"
#include "app/render/Overlays.h"
#include "app/render/Particles.h"
#include "app/render/PoseHistory.h"
#include "app/render/TextCache.h"
#include "app/render/WorldPass.h"
#include "platform/Components.h"
#include "platform/Physics.h"
#include "platform/Runtime.h"

#include <SDL_image.h>

namespace tether::app {

namespace {

float lerpAngle(float from, float to, float t) {
    float d = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
    return from + d * t;
}

// SDL_image writes the PNG. The desktop loads it for the first screenshot, not
// with the program: with the decoders it brings (TIFF, WebP, JPEG ...) it is
// seven libraries that a player's game never uses. The page links it in.
using SavePng = int(SDLCALL*)(SDL_Surface*, SDL_RWops*, int);
SavePng savePngCall(std::string& why) {
#ifdef __EMSCRIPTEN__
    (void)why;
    return &IMG_SavePNG_RW;
#else
    static SavePng call = nullptr;
    if (call) return call;
    void* lib = SDL_LoadObject("libSDL2_image-2.0.so.0");
    if (!lib) {
        why = std::string("cannot load SDL_image: ") + SDL_GetError();
        return nullptr;
    }
    call = reinterpret_cast<SavePng>(SDL_LoadFunction(lib, "IMG_SavePNG_RW"));
    if (!call) why = "SDL_image has no IMG_SavePNG_RW";
    return call;
#endif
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

namespace detail {

Pose PoseHistory::shown(const Object& o, const Pose& now, uint64_t frame, float fraction, uint64_t draw) {
    const ObjectId id = o.id();
    Entry& e = entries_[uint64_t(id.index) << 32 | id.generation];
    e.draw = draw;
    if (e.frame != frame) {
        e.before = e.at;
        e.beforeFrame = e.frame;
        e.frame = frame;
    }
    e.at = now;
    // A frame or two missed (a slow display) is bridged; longer gaps and new objects are not.
    if (e.beforeFrame == 0 || frame - e.beforeFrame > 4 || fraction >= 1) return now;
    // Shown at frame - 1 + fraction, between the two frames it is known at.
    const float t =
        std::clamp((float(frame - e.beforeFrame) - 1 + fraction) / float(frame - e.beforeFrame), 0.0f, 1.0f);
    if ((now.position - e.before.position).length() > 25) return now; // moved, not flown there
    Pose p = now;
    p.position = e.before.position + (now.position - e.before.position) * t;
    p.degrees = lerpAngle(e.before.degrees, now.degrees, t);
    p.scale = e.before.scale + (now.scale - e.before.scale) * t;
    return p;
}

void PoseHistory::evict(uint64_t draw) {
    std::erase_if(entries_, [draw](const auto& kv) { return kv.second.draw + 1 < draw; });
}

Pose shownPose(const Frame& f, const Object& o) {
    const Pose now = drawPose(o, f.alpha);
    return f.history ? f.history->shown(o, now, f.runtimeFrame, f.fraction, f.number) : now;
}

} // namespace detail

const Camera* sceneCamera(const Runtime& rt) {
    const Camera* first = nullptr;
    for (const Component* listed : rt.listed(Runtime::Listed::Cameras)) {
        const Object* o = &listed->object();
        if (!o->activeInHierarchy() || o->isDestroying()) continue;
        const Camera* c = static_cast<const Camera*>(listed);
        if (o->compareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

struct Renderer::Impl {
    Impl(SDL_Renderer* r, std::string fontDir) : batch(r), texts(r, batch, std::move(fontDir)) { frame.sdl = r; }

    detail::Frame frame;
    detail::Batch batch;
    detail::TextCache texts;
    detail::Particles particles;
    detail::WorldPass world;
    detail::PoseHistory history;
    double lastDrawTime = -1;
    detail::WidgetPlan widgets;
    uint64_t shownSignature = 0; // of the last frame sent
    bool changed = true;         // the last draw differs from the frame sent before it
    uint64_t lastCounter = 0;
    double frameMs = 16.7;
};

Renderer::Renderer(SDL_Renderer* r, std::string fontDir) {
    if (r) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    impl_ = std::make_unique<Impl>(r, std::move(fontDir));
}

void Renderer::attach(SDL_Renderer* r) {
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    impl_->frame.sdl = r;
    impl_->batch.setRenderer(r);
    impl_->texts.setRenderer(r);
}

void Renderer::prepareTexts(Runtime& rt, int outW, int outH) {
    Impl& d = *impl_;
    detail::Frame& f = d.frame;
    f.time = rt.time();
    f.vp = Viewport::fit(outW, outH, rt.screen().size);
    const bool wasSubmitting = d.batch.submit;
    d.batch.submit = false;
    d.widgets.make(rt, f);
    detail::drawWidgets(d.widgets, f, d.batch, d.texts);
    d.batch.submit = wasSubmitting;
}

Renderer::~Renderer() = default;

bool Renderer::hasFont() const { return impl_->texts.hasFont(); }
const Viewport& Renderer::viewport() const { return impl_->frame.vp; }
bool Renderer::changed() const { return impl_->changed; }
const Affine& Renderer::worldToPixel() const { return impl_->frame.world; }

void Renderer::draw(Runtime& rt, float fraction) {
    Impl& d = *impl_;
    detail::Frame& f = d.frame;
    f.number++;
    uint64_t now = SDL_GetPerformanceCounter();
    if (d.lastCounter) {
        double ms = double(now - d.lastCounter) * 1000.0 / double(SDL_GetPerformanceFrequency());
        d.frameMs += (std::min(ms, 1000.0) - d.frameMs) * 0.05;
    }
    d.lastCounter = now;
    // Game time: what twinkles and pulses stands still in a pause.
    f.time = rt.time();
    f.alpha = rt.physicsAlpha();
    f.fraction = std::clamp(fraction, 0.0f, 1.0f);
    f.runtimeFrame = rt.frameCount();
    f.history = &d.history;

    int w = 0, h = 0;
    SDL_GetRendererOutputSize(f.sdl, &w, &h);
    f.vp = Viewport::fit(w, h, rt.screen().size);

    d.batch.submit = submit;
    d.batch.setScreen(w, h);
    d.batch.restartSignature();
    d.batch.note(&f.vp, sizeof f.vp);
    if (submit) {
        SDL_SetRenderDrawColor(f.sdl, 0, 0, 0, 255);
        SDL_RenderClear(f.sdl);
    }

    // Particles move by the game time since the last drawing: none while a
    // display faster than the frames waits for the next one.
    const double gameTime = rt.time();
    float dt = simulate ? std::clamp(float(d.lastDrawTime < 0 ? rt.deltaTime() : gameTime - d.lastDrawTime), 0.0f, 0.1f)
                        : 0.0f;
    if (simulate) d.lastDrawTime = gameTime;
    d.widgets.make(rt, f);
    d.world.draw(rt, f, d.batch, d.particles, dt, d.widgets.screenCovered);
    if (!d.widgets.screenCovered) detail::drawPointers(rt, f, d.batch);
    detail::drawWidgets(d.widgets, f, d.batch, d.texts);
    if (debugView) detail::drawDebugOverlay(rt, f, d.batch, d.texts, d.frameMs);
    // The letterbox bands go on last, over anything that reached past the
    // screen's edge (a scissor rectangle would do, but some GL drivers keep a
    // stale one after a resize).
    const Viewport& vp = f.vp;
    float x1 = vp.x + vp.pixelW(), y1 = vp.y + vp.pixelH();
    SDL_Color black = detail::sdl(Color::black());
    auto band = [&](float ax, float ay, float bx, float by) {
        if (bx - ax < 0.5f || by - ay < 0.5f) return;
        int i = d.batch.vertex({ax, ay}, black);
        d.batch.vertex({bx, ay}, black);
        d.batch.vertex({bx, by}, black);
        d.batch.vertex({ax, by}, black);
        d.batch.indices({i, i + 1, i + 2, i, i + 2, i + 3});
    };
    float W = float(vp.outW), H = float(vp.outH);
    band(0, 0, W, std::floor(vp.y));
    band(0, std::ceil(y1), W, H);
    band(0, 0, std::floor(vp.x), H);
    band(std::ceil(x1), 0, W, H);
    d.batch.flush();
    d.changed = d.batch.signature() != d.shownSignature;
    if (submit) d.shownSignature = d.batch.signature();
    d.texts.evict(f.number);
    d.particles.evict(f.number);
    d.world.evict(f.number);
    d.history.evict(f.number);
}

bool Renderer::savePng(const std::string& file, std::string& error) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->frame.sdl, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return error = std::string("screenshot: ") + SDL_GetError(), false;
    bool ok = SDL_RenderReadPixels(impl_->frame.sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
    if (!ok) error = std::string("screenshot: cannot read the screen: ") + SDL_GetError();
    if (ok) {
        // What was read is opaque, whatever the back buffer's alpha says.
        auto* px = static_cast<Uint32*>(s->pixels);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) px[y * (s->pitch / 4) + x] |= 0xff000000u;
        // Made in memory, then written by folder descriptor without following links
        // and renamed into place: a link made after the path was checked is not followed.
        std::string png;
        SDL_RWops* rw = SDL_AllocRW();
        ok = rw != nullptr;
        if (rw) {
            rw->hidden.unknown.data1 = &png;
            rw->size = [](SDL_RWops* ctx) -> Sint64 {
                return Sint64(static_cast<std::string*>(ctx->hidden.unknown.data1)->size());
            };
            rw->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
            rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
            rw->write = [](SDL_RWops* ctx, const void* p, size_t size, size_t n) -> size_t {
                static_cast<std::string*>(ctx->hidden.unknown.data1)->append(static_cast<const char*>(p), size * n);
                return n;
            };
            rw->close = [](SDL_RWops* ctx) {
                SDL_FreeRW(ctx);
                return 0;
            };
            std::string missing;
            SavePng save = savePngCall(missing);
            ok = save && save(s, rw, 1) == 0;
            if (!save) SDL_FreeRW(rw);
            if (!ok) error = "screenshot: cannot make the PNG: " + (save ? std::string(SDL_GetError()) : missing);
        }
        std::string why;
        if (ok && !writeFileNoFollow(file, png, why)) {
            ok = false;
            error = "screenshot: cannot write '" + file + "': " + why;
        }
    }
    SDL_FreeSurface(s);
    return ok;
}

} // namespace tether::app
