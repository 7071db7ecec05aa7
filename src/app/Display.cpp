#include "app/Display.h"

#include "app/X11Atoms.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace tether::app {

namespace {

// Mesa's software rasterizer (llvmpipe, what GL is on machines without a GPU)
// hands every frame to its own threads, and at this game's sizes the handing
// over costs more than the threads share: up to about a million pixels (a
// 1280 x 720 desktop) the calling thread draws the frame itself (0 threads),
// for a tenth less CPU than with two and 60 frames a second still. Larger
// screens get a thread per half a million pixels of the larger of the desktop
// and the window, which keeps 60 frames a second at 2532 x 1170 too. Read once,
// when GL is first loaded (as the window is made); a value the player set wins,
// and other drivers ignore it.
void chooseRasterThreads(int windowW, int windowH) {
    if (SDL_getenv("LP_NUM_THREADS")) return;
    double pixels = double(windowW) * double(windowH);
    // The window opens centred on the first display.
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) pixels = std::max(pixels, double(desktop.w) * double(desktop.h));
    const int threads =
        pixels <= 1100000 ? 0 : std::clamp(int(std::ceil(pixels / 500000)), 2, std::max(2, SDL_GetCPUCount()));
    SDL_setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
}

#ifndef __EMSCRIPTEN__
// Mesa's GL loads its driver only when the renderer is made: on a software GL
// that is the driver and LLVM, some 30 ms of the dynamic loader's work in which
// nothing else moves. Loaded here, beside the rest of the start, the renderer
// finds it in place. The driver sits in dri/ beside the GL library, or where
// LIBGL_DRIVERS_PATH says; Mesa's drivers are one file under many names, so the
// software one's name loads whichever driver the machine's GL uses. Nothing
// found, nothing done: the renderer loads what it needs, as before.
void loadGlDriver() {
    std::string dirs;
    if (const char* path = std::getenv("LIBGL_DRIVERS_PATH")) {
        dirs = path;
    } else {
        void* gl = dlopen("libGL.so.1", RTLD_LAZY | RTLD_LOCAL); // kept: the renderer opens it too
        Dl_info info;
        void* symbol = gl ? dlsym(gl, "glXGetProcAddressARB") : nullptr;
        if (!symbol || !dladdr(symbol, &info) || !info.dli_fname) return;
        std::string lib = info.dli_fname;
        const size_t slash = lib.rfind('/');
        if (slash == std::string::npos) return;
        dirs = lib.substr(0, slash) + "/dri";
    }
    for (size_t at = 0; at <= dirs.size();) {
        size_t end = std::min(dirs.find(':', at), dirs.size());
        const std::string file = dirs.substr(at, end - at) + "/swrast_dri.so";
        if (end > at && access(file.c_str(), R_OK) == 0) {
            // Local: the GL library, if it is Mesa's, opens it again and makes it global.
            dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL); // kept for the game
            return;
        }
        at = end + 1;
    }
}
#endif

} // namespace

DisplayWarmUp::DisplayWarmUp() {
#ifndef __EMSCRIPTEN__
    // Set up before the thread, which holds the dynamic loader while it works.
    batchX11Atoms(true);
    // The event system first: it loads the session bus's library, which would
    // otherwise wait for the other thread to let go of the dynamic loader.
    events_ = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
    loader_ = std::thread(loadGlDriver);
#endif
}

DisplayWarmUp::~DisplayWarmUp() {
    finish();
    if (events_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void DisplayWarmUp::finish() {
    if (loader_.joinable()) loader_.join();
}

std::unique_ptr<Display> Display::open(const DisplayConfig& config, std::string& error, DisplayWarmUp* warmUp,
                                       const std::function<void(Renderer&, int w, int h)>& beforeGl) {
    // SDL's atoms in one request to the X server, until the window is made.
    struct AtomBatching {
        AtomBatching() { batchX11Atoms(true); }
        ~AtomBatching() { batchX11Atoms(false); }
    } batching;
    // Touches must not arrive twice, once as a finger and once as a mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Display> d(new Display);
    if (TTF_Init() != 0) {
        error = std::string("cannot start the font system: ") + TTF_GetError();
        return nullptr;
    }
    d->renderer_ = std::make_unique<Renderer>(nullptr);
    if (beforeGl) {
        // SDL's X11 windows have as many pixels as points; a full screen has the desktop's.
        int w = config.width, h = config.height;
        SDL_DisplayMode desktop;
        if (config.fullscreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0) w = desktop.w, h = desktop.h;
        beforeGl(*d->renderer_, w, h);
    }
    // Made for GL from the start: a GL renderer on a window made without it
    // makes the window again. In the browser each time the canvas goes to
    // nothing, to 1 x 1 and to its size, a drawing buffer made anew: half of the
    // page's display set-up at a phone's speed. On X11 some ten more waits for
    // the server.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_OPENGL;
    if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    auto makeWindow = [&] {
        d->window_ = SDL_CreateWindow("Tether", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                                      config.height, flags);
        // No GL at all: a plain window for SDL's software renderer.
        if (!d->window_)
            d->window_ = SDL_CreateWindow("Tether", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                                          config.height, flags & ~SDL_WINDOW_OPENGL);
        if (!d->window_) error = std::string("cannot open a window: ") + SDL_GetError();
        return d->window_ != nullptr;
    };
#ifdef __EMSCRIPTEN__
    // The page makes its drawing context ahead with the attributes the window
    // asks for as it is made: those stay the defaults.
    if (!makeWindow()) return nullptr;
#endif
    // GL is loaded now, and the environment is set below: the thread that reads
    // it while loading the driver is done first.
    if (warmUp) warmUp->finish();
    chooseRasterThreads(config.width, config.height);
    // The GL renderer's shaders only stand in for the fixed pipeline here (the
    // same pixels), and making a dozen of them at start-up holds about 5 MB of
    // a software GL's compiler state for the whole game.
    SDL_SetHint(SDL_HINT_RENDER_OPENGL_SHADERS, "0");
    // Everything is drawn in order, in 2D: no depth buffer. Software GL would
    // keep one the size of the window (3.7 MB at 1280 x 720) that nothing reads.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
#ifndef __EMSCRIPTEN__
    // Shown once the first frame can follow, not as an empty window meanwhile.
    flags |= SDL_WINDOW_HIDDEN;
    if (!makeWindow()) return nullptr;
#endif
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (config.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    d->sdl_ = SDL_CreateRenderer(d->window_, -1, rflags);
    if (!d->sdl_) d->sdl_ = SDL_CreateRenderer(d->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!d->sdl_) {
        error = std::string("cannot make a renderer: ") + SDL_GetError();
        return nullptr;
    }
    d->renderer_->attach(d->sdl_);
    d->setMinimumSize(kLeastWindowW, kLeastWindowH);
    if (!config.hidden) SDL_ShowWindow(d->window_);
    return d;
}

Display::~Display() {
    renderer_.reset();
    if (TTF_WasInit()) TTF_Quit();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::string Display::rendererName() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sdl_, &info) != 0) return "?";
    return info.name;
}

void Display::toggleFullscreen() {
    bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

float Display::dpi() const {
    float diagonal = 0, horizontal = 0, vertical = 0;
    int index = SDL_GetWindowDisplayIndex(window_);
    if (index >= 0 && SDL_GetDisplayDPI(index, &diagonal, &horizontal, &vertical) == 0 && horizontal > 1)
        return horizontal;
    return 0;
}

void Display::setMinimumSize(int w, int h) { SDL_SetWindowMinimumSize(window_, w, h); }

int Display::refreshRate() const {
    SDL_DisplayMode mode;
    int index = SDL_GetWindowDisplayIndex(window_);
    if (index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0 && mode.refresh_rate >= 20) return mode.refresh_rate;
    return 60;
}

} // namespace tether::app
