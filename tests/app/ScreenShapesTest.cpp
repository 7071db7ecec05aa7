// The screens a player really has: a desktop window at 16:9, two phone shapes,
// 4:3, upright, a phone page in the browser (844 x 390 CSS pixels at 3 pixels
// each, with a notch's safe-area insets), and the least windows a dense display
// allows. On each, every view of the game
// keeps its widgets on the screen (controls inside the safe area), its touch
// controls apart and big enough for a thumb, its text readable, the edge
// arrows off the controls, and no letterbox at the edges.
#include "../GameFixture.h"
#include "app/Display.h"
#include "app/Viewport.h"
#include "app/render/Batch.h"
#include "app/render/Overlays.h"
#include "app/render/TextCache.h"
#include "platform/Ui.h"
#include "state/Planet.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace tether;
using namespace tether::app;

namespace {

struct Shape {
    const char* name;
    int outW, outH;    // pixels
    int pointsW;       // the window's width in points (CSS pixels in a page)
    Insets insets;     // safe-area insets in points
    bool page = false; // a phone page: sizes in CSS pixels rather than millimetres
    float dpi = kFallbackDpi;
};

// The least window the game allows at 300 DPI (a dense laptop screen at 100 %)
// and at the fallback DPI, each way round; a smaller one is refused by the
// window's minimum size.
const int kLeast300 = leastWindowSide(300), kLeast96 = leastWindowSide(kFallbackDpi);
const int kLong300 = int(std::ceil(float(kLeast300) * kMinScreenAspect));

const Shape kShapes[] = {
    {"16:9", 1280, 720, 1280, {}},
    {"2340x1080", 2340, 1080, 2340, {}},
    {"19.5:9", 2532, 1170, 2532, {}},
    {"4:3", 1024, 768, 1024, {}},
    {"upright", 720, 1280, 720, {}},
    {"upright 3:4", 768, 1024, 768, {}},
    {"upright 9:22", 900, 2200, 900, {}},
    {"phone page", 2532, 1170, 844, {47, 47, 21, 0}, true, 0},
    {"least 16:9 at 300 dpi", kLeast300 * 16 / 9, kLeast300, kLeast300 * 16 / 9, {}, false, 300},
    {"least square at 300 dpi", kLong300, kLong300, kLong300, {}, false, 300},
    {"least upright at 300 dpi", kLeast300, kLeast300 * 16 / 9, kLeast300, {}, false, 300},
    {"least upright 3:4 at 300 dpi", kLeast300, kLong300, kLeast300, {}, false, 300},
    {"least 22:9 at 96 dpi", kLeast96 * 22 / 9, kLeast96, kLeast96 * 22 / 9, {}, false, kFallbackDpi},
    {"2560x1440 at 200 dpi", 2560, 1440, 1280, {}, false, 200}, // two pixels a point
};

Screen screenOf(const Shape& s) {
    return screenForWindow(s.pointsW, s.outW, s.outH, s.insets, s.page ? 8.0f : kDesktopMargin);
}

// The views a player sees, each reached from a fresh start: the script that opens it.
struct View {
    const char* name;
    const char* script;
};

const View kViews[] = {
    {"start menu", "load Menu"},
    {"carousel", "load Menu\ntap Canvas/StartMenu/PlayButton"},
    {"level page", "load Menu\nactivate Canvas/VulcanLevels\ncall Canvas/VulcanLevels showScore"},
    {"ships", "load Menu\nactivate Canvas/NaveMenu"},
    {"options", "load Menu\nactivate Canvas/OptionsMenu"},
    {"ranking", "load Menu\nactivate Canvas/RankingMenu"},
    {"erase?", "load Menu\nactivate Canvas/RankingMenu\nactivate Canvas/ConfirmReset"},
    {"how to play", "load Menu\nactivate Canvas/HowToPlayMenu"},
    {"results card", "set LevelResult.pending true\nset LevelResult.planet Vulcan\nset LevelResult.level 1\n"
                     "set LevelResult.levelOpened 2\nload Menu"},
    {"level", "load Menu\nset VulcanLoad_Phase.lvlSelected 1\nload Phase_Cave"},
    {"paused", "load Menu\nset VulcanLoad_Phase.lvlSelected 1\nload Phase_Cave\ntap Canvas/PauseButton"},
    {"history", "load Menu\nactivate Canvas/HistoryMenu"},
    {"single mode", "load Menu\nactivate Canvas/SingleModeMenu"},
    {"results card, next open", "set LevelResult.pending true\nset LevelResult.planet Vulcan\nset LevelResult.level 1\n"
                                "set LevelResult.levelOpened 2\nset LevelResult.nextOpen true\nload Menu"},
    {"endless cave", "set Endless_Run.mode endless\nset Endless_Run.runSeed 12345\nset Endless_Run.caveNumber 1\n"
                     "set Endless_Run.caveAttempt -1\nload Endless_Cave"},
};

bool pressable(const Object& o) { return o.get<Button>() || o.get<Toggle>(); }

bool drawn(const Object& o) {
    for (const Object* a = &o; a; a = a->parent())
        if (const Widget* w = a->get<Widget>(); w && !w->shownFor(o.runtime().input().lastDevice())) return false;
    return true;
}

bool inside(const Rect& r, const Rect& in) {
    const float e = 0.5f;
    return r.x >= in.x - e && r.y >= in.y - e && r.x + r.w <= in.x + in.w + e && r.y + r.h <= in.y + in.h + e;
}

std::string text(const Rect& r) {
    return "[" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + ", " + std::to_string(int(r.w)) + " x " +
           std::to_string(int(r.h)) + "]";
}

// The renderer's own text layout, on a software renderer (no display needed):
// how tall each text comes out at the shape's pixels, wrapped as it is drawn.
class TextMeasure {
public:
    TextMeasure() {
        if (TTF_WasInit() == 0 && TTF_Init() != 0) return;
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (!sdl_) return;
        batch_ = std::make_unique<app::detail::Batch>(sdl_);
        texts_ = std::make_unique<app::detail::TextCache>(sdl_, *batch_, "/usr/share/fonts/truetype/dejavu");
    }
    ~TextMeasure() {
        texts_.reset();
        batch_.reset();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    bool ok() const { return texts_ && texts_->hasFont(); }
    /// The drawn text's height in logical units.
    float height(const Object& o, const Viewport& vp) {
        app::detail::Frame f;
        f.sdl = sdl_;
        f.vp = vp;
        const Widget& w = *o.get<Widget>();
        return texts_->extent(*o.get<Text>(), w.screenRect(), w.screenScale(), f).y / vp.scale;
    }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<app::detail::Batch> batch_;
    std::unique_ptr<app::detail::TextCache> texts_;
};

class ScreenShapes : public tether::test::GameFixture, public ::testing::WithParamInterface<Shape> {
protected:
    RuntimeConfig config() override {
        RuntimeConfig cfg = GameFixture::config();
        cfg.assetsRoot = TETHER_ASSETS_DIR;
        return cfg;
    }

    void open(const View& v) {
        TearDown(); // a fresh program start for each view
        SetUp();
        // Every level of the first page open, so that the level page shows its whole row.
        for (int n = 1; n <= 5; ++n) run("store set " + scoreKey(Planet::Vulcan, n) + " 20");
        rt->setScreen(screenOf(GetParam()));
        run(v.script);
    }

    // Millimetres (desktop, at the shape's DPI) or CSS pixels (phone page) that `units` take on this shape.
    float measure(float units) const {
        const Shape& s = GetParam();
        Viewport vp = Viewport::fit(s.outW, s.outH, screenOf(s).size);
        float points = units * vp.scale * float(s.pointsW) / float(s.outW);
        return s.page ? points : points / s.dpi * 25.4f;
    }
};

TEST_P(ScreenShapes, EveryViewFitsTheScreenWithControlsAThumbCanHit) {
    const Shape& shape = GetParam();
    const Screen screen = screenOf(shape);
    // (A hair less, for a least window whose 90 units are 9 mm to the float.)
    const float least = shape.page ? 48.0f : kTouchMillimetres - 1e-3f;
    static TextMeasure measureText;
    ASSERT_TRUE(measureText.ok()) << "no DejaVu fonts to measure text with";
    const Viewport vp = Viewport::fit(shape.outW, shape.outH, screen.size);
    for (const View& v : kViews) {
        SCOPED_TRACE(std::string(shape.name) + ", " + v.name);
        open(v);
        if (HasFatalFailure()) return;
        std::vector<Object*> controls;
        for (Object* o : rt->allObjects()) {
            const Widget* w = o->get<Widget>();
            if (!w || !o->activeInHierarchy() || w->stretch || o->get<Canvas>() || !drawn(*o)) continue;
            const Rect r = w->screenRect();
            if (r.w <= 0 || r.h <= 0) continue;
            EXPECT_TRUE(inside(r, screen.safeRect()))
                << o->path() << " " << text(r) << " leaves the safe area " << text(screen.safeRect());
            if (const Text* t = o->get<Text>(); t && !t->text.empty()) {
                if (shape.page) {
                    EXPECT_GE(t->fontSize * w->screenScale().y * measure(1), 14.0f)
                        << o->path() << " '" << t->text << "'";
                }
                // Wrapped into more lines than its box holds, a text runs over its neighbours.
                const float tall = measureText.height(*o, vp);
                EXPECT_LE(tall, r.h + t->fontSize * w->screenScale().y * 0.5f)
                    << o->path() << " " << text(r) << " '" << t->text.substr(0, 40) << "' runs out of its box (" << tall
                    << " tall)";
            }
            // A control counts where a touch on its centre reaches it (not under another panel).
            if (pressable(*o) && rt->hitTest(r.center()) == o) controls.push_back(o);
        }
        EXPECT_FALSE(controls.empty());
        for (size_t i = 0; i < controls.size(); ++i) {
            const Rect a = controls[i]->get<Widget>()->screenRect();
            EXPECT_GE(measure(a.w), least) << controls[i]->path() << " is " << text(a);
            EXPECT_GE(measure(a.h), least) << controls[i]->path() << " is " << text(a);
            for (size_t j = i + 1; j < controls.size(); ++j) {
                const Rect b = controls[j]->get<Widget>()->screenRect();
                const Rect grown{a.x - kTouchGap, a.y - kTouchGap, a.w + 2 * kTouchGap, a.h + 2 * kTouchGap};
                EXPECT_FALSE(grown.overlaps(b))
                    << controls[i]->path() << " " << text(a) << " and " << controls[j]->path() << " " << text(b)
                    << " are closer than " << kTouchGap;
            }
        }
    }
}

// The arrows towards the goal and the ball, all the way round: never over a
// control, always inside the screen, longer than wide.
TEST_P(ScreenShapes, EdgeArrowsKeepOffTheControls) {
    const Shape& shape = GetParam();
    open(kViews[9]);
    if (HasFatalFailure()) return;
    const Viewport vp = Viewport::fit(shape.outW, shape.outH, rt->screen().size);
    const std::vector<Rect> zones = app::detail::controlZones(*rt, vp);
    ASSERT_GE(zones.size(), 5u); // the four touch controls and pause
    const Rect edge = app::detail::arrowEdge(*rt, vp);
    const Vec2 centre{vp.x + vp.pixelW() / 2, vp.y + vp.pixelH() / 2};
    const float grow = 1 + app::detail::kArrowPulse;
    for (int deg = 0; deg < 360; ++deg) {
        SCOPED_TRACE(std::string(shape.name) + ", " + std::to_string(deg) + " degrees");
        const Vec2 dir{std::cos(float(deg) * kDegToRad), std::sin(float(deg) * kDegToRad)};
        const Vec2 at = app::detail::placeEdgeArrow(edge, centre, dir, zones, app::detail::arrowReach(vp));
        auto c = app::detail::arrowCorners(
            at, dir, (app::detail::kArrowLength + 2 * app::detail::kArrowOutline) * vp.scale * grow,
            (app::detail::kArrowHalfWidth + app::detail::kArrowOutline) * vp.scale * grow);
        float x0 = std::min({c[0].x, c[1].x, c[2].x}), x1 = std::max({c[0].x, c[1].x, c[2].x});
        float y0 = std::min({c[0].y, c[1].y, c[2].y}), y1 = std::max({c[0].y, c[1].y, c[2].y});
        const Rect box{x0, y0, x1 - x0, y1 - y0};
        for (const Rect& z : zones) ASSERT_FALSE(box.overlaps(z)) << "arrow " << text(box) << " on control " << text(z);
        ASSERT_TRUE(inside(box, {vp.x, vp.y, vp.pixelW(), vp.pixelH()})) << text(box);
    }
    EXPECT_GT(app::detail::kArrowLength, 2 * app::detail::kArrowHalfWidth);
}

// What a display says of its DPI is believed within reason; otherwise the
// sizes are worked out at 96, and the reason is logged.
TEST(ScreenDpi, ANonsenseFigureFallsBackAndSaysWhy) {
    struct Case {
        float reported, believed;
        const char* says;
    } cases[] = {
        {300, 300, ""},
        {kLeastDpi, kLeastDpi, ""},
        {0, kFallbackDpi, "no DPI reported; sizes are worked out at 96"},
        {-4, kFallbackDpi, "no DPI reported; sizes are worked out at 96"},
        {std::nanf(""), kFallbackDpi, "no DPI reported; sizes are worked out at 96"},
        {10, kFallbackDpi, "10 DPI is beyond 50 to 800; sizes are worked out at 96"},
        {5000, kFallbackDpi, "5000 DPI is beyond 50 to 800; sizes are worked out at 96"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(believedDpi(c.reported, why), c.believed) << c.reported;
        EXPECT_EQ(why, c.says);
    }
    // 800 x 450 points at 300 DPI would make 90 units 4.8 mm: no such window.
    EXPECT_GT(leastWindowSide(300), 450);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapes, ::testing::ValuesIn(kShapes), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

} // namespace
