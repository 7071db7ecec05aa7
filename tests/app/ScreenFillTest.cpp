// The picture fills windows of every common shape: no column or row at the
// window's edges is letterbox black, in the menu and in a level; and every
// control is at least 9 mm each way at the DPI the display reports.
#include "../GameFixture.h"
#include "OffscreenDisplay.h"
#include "app/Display.h"
#include "app/Viewport.h"

#include "platform/Ui.h"

#include <SDL.h>

#include <algorithm>

#include <string>
#include <vector>

using namespace tether;
using namespace tether::app;

namespace {

// Its own window for each shape (the offscreen driver's surface keeps the size
// it was made with), and no other window open meanwhile.
TEST(ScreenFill, NoLetterboxAtAnyCommonShape) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    struct Size {
        int w, h;
    };
    for (Size s : {Size{1280, 720}, Size{2340, 1080}, Size{2532, 1170}, Size{1024, 768}, Size{720, 1280}}) {
        DisplayConfig c;
        c.hidden = true;
        c.vsync = false;
        c.width = s.w;
        c.height = s.h;
        std::string why;
        std::unique_ptr<Display> display = Display::open(c, why);
        if (!display) SKIP_UNLESS_CI("no offscreen display: " << why);
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(display->sdlRenderer(), &ow, &oh);
        ASSERT_EQ(ow, s.w);
        ASSERT_EQ(oh, s.h);
        for (const char* script : {"load Menu", "load Menu\nset VulcanLoad_Phase.lvlSelected 1\nload Phase_Cave"}) {
            SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + ": " + script);
            registerGameScenes();
            resetClassWideState();
            RuntimeConfig cfg;
            cfg.echoLog = false;
            cfg.assetsRoot = TETHER_ASSETS_DIR;
            Runtime rt(cfg);
            ScriptRunner runner(rt);
            std::string dpiNote;
            const float dpi = believedDpi(display->dpi(), dpiNote);
            rt.setScreen(screenForWindow(ow, ow, oh, {}, kDesktopMargin));
            std::istringstream in(script);
            std::ostringstream out;
            std::string line, error;
            while (std::getline(in, line)) ASSERT_TRUE(runner.runLine(line, out, error)) << error;
            display->renderer().draw(rt);
            std::vector<Uint32> px(size_t(ow) * size_t(oh));
            ASSERT_EQ(
                SDL_RenderReadPixels(display->sdlRenderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), ow * 4), 0);
            auto black = [&](int x, int y) { return (px[size_t(y) * size_t(ow) + size_t(x)] & 0xffffffu) == 0; };
            auto allBlack = [&](int x0, int y0, int dx, int dy, int n) {
                for (int i = 0; i < n; ++i)
                    if (!black(x0 + i * dx, y0 + i * dy)) return false;
                return true;
            };
            EXPECT_FALSE(allBlack(0, 0, 0, 1, oh)) << "left column";
            EXPECT_FALSE(allBlack(ow - 1, 0, 0, 1, oh)) << "right column";
            EXPECT_FALSE(allBlack(0, 0, 1, 0, ow)) << "top row";
            EXPECT_FALSE(allBlack(0, oh - 1, 1, 0, ow)) << "bottom row";
            // Every control at least 9 mm each way at the display's DPI (as SDL reports it, or 96).
            int pw = 0, ph = 0;
            SDL_GetWindowSize(display->window(), &pw, &ph);
            const Viewport vp = display->renderer().viewport();
            const float mmPerUnit = vp.scale * float(pw) / float(ow) / dpi * 25.4f;
            for (Object* o : rt.allObjects()) {
                const Widget* w = o->get<Widget>();
                if (!w || !o->get<Button>() || !o->activeInHierarchy()) continue;
                const Rect r = w->screenRect();
                EXPECT_GE(std::min(r.w, r.h) * mmPerUnit, 9.0f) << o->path();
            }
        }
    }
}

// The window is made hidden and shown once its renderer is up (a GL renderer
// makes its window again, which on screen would be shown, taken away and shown
// again): a window to be seen is shown by then, one asked to stay hidden is not,
// with the GL driver loaded ahead by the warm-up or not.
TEST(WindowOpen, IsShownOnceItsRendererIsMadeUnlessAskedToStayHidden) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    for (bool warm : {true, false})
        for (bool hidden : {false, true}) {
            SCOPED_TRACE(std::string(warm ? "warmed up, " : "") + (hidden ? "hidden" : "to be seen"));
            std::unique_ptr<DisplayWarmUp> warmUp = warm ? std::make_unique<DisplayWarmUp>() : nullptr;
            DisplayConfig c;
            c.hidden = hidden;
            c.vsync = false;
            std::string why;
            std::unique_ptr<Display> display = Display::open(c, why, warmUp.get());
            if (!display) SKIP_UNLESS_CI("no offscreen display: " << why);
            const Uint32 flags = SDL_GetWindowFlags(display->window());
            EXPECT_EQ((flags & SDL_WINDOW_SHOWN) != 0, !hidden);
            EXPECT_EQ((flags & SDL_WINDOW_HIDDEN) != 0, hidden);
        }
}

} // namespace
