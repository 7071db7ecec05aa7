// Renders "Health_Lab" with no screen and looks at the pixels.
#include "OffscreenDisplay.h"
#include "app/Display.h"
#include "platform/Components.h"
#include "platform/Runtime.h"
#include "scenes/Scenes.h"
#include "state/ClassWideState.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace tether;
using namespace tether::app;

namespace {

struct Pixel {
    int r, g, b;
};

class HealthLabDrawn : public test::OffscreenDisplayTest {
protected:
    void SetUp() override {
        if (!display_) SKIP_UNLESS_CI("no offscreen display: " << error_);
        registerGameScenes();
        resetClassWideState();
        RuntimeConfig cfg;
        cfg.echoLog = false;
        rt_ = std::make_unique<Runtime>(cfg);
        ASSERT_TRUE(rt_->loadScene("Health_Lab"));
        rt_->applyPendingSceneLoad();
        frames(3);
        if (!draw()) SKIP_UNLESS_CI("cannot read pixels back: " << SDL_GetError());
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) rt_->frame(1.0 / 60);
    }

    bool draw() {
        display_->renderer().draw(*rt_);
        SDL_GetRendererOutputSize(display_->sdlRenderer(), &w_, &h_);
        pixels_.assign(size_t(w_) * size_t(h_), 0);
        return SDL_RenderReadPixels(display_->sdlRenderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels_.data(),
                                    w_ * 4) == 0;
    }

    Pixel at(int x, int y) const {
        uint32_t p = pixels_[size_t(y) * size_t(w_) + size_t(x)];
        return {int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)};
    }

    // The longest run of the health bar's green along a pixel row.
    int greenRun(int y) const {
        int best = 0, run = 0;
        for (int x = 0; x < w_; ++x) {
            Pixel p = at(x, y);
            // kHealth of the play canvas: (0.2, 0.85, 0.35)
            bool green = std::abs(p.r - 51) < 25 && std::abs(p.g - 217) < 25 && std::abs(p.b - 89) < 25;
            run = green ? run + 1 : 0;
            best = std::max(best, run);
        }
        return best;
    }

    void damage(int amount) {
        Object* ship = rt_->findWithTag("Player");
        ASSERT_NE(ship, nullptr);
        ASSERT_TRUE(rt_->sendMessage(*ship, "CollisionDamage", Arg(double(amount))));
        frames(1);
        ASSERT_TRUE(draw());
    }

    std::unique_ptr<Runtime> rt_;
    std::vector<uint32_t> pixels_;
    int w_ = 0, h_ = 0;
};

// The filling sits at logical y 682..692, so row 720 - 687 is its middle.
constexpr int kBarRow = 720 - 687;

TEST_F(HealthLabDrawn, HealthBarHasItsColourAndFollowsTheHealth) {
    EXPECT_NEAR(greenRun(kBarRow), 100, 2) << "a full bar is 100 units wide";
    struct Case {
        int damage, width;
    };
    for (Case c : {Case{30, 70}, Case{45, 25}, Case{20, 5}}) {
        damage(c.damage);
        EXPECT_NEAR(greenRun(kBarRow), c.width, 2) << "after another hit of " << c.damage;
    }
    // The bar starts at the frame's left edge plus 4 and shrinks towards it.
    int first = -1;
    for (int x = 0; x < w_ && first < 0; ++x)
        if (at(x, kBarRow).g > 180 && at(x, kBarRow).r < 90) first = x;
    EXPECT_NEAR(first, 1280 - 148 - 108 + 4, 2);
}

TEST_F(HealthLabDrawn, ShipIsAShipNotABox) {
    // The ship (3 x 5 units, 30 pixels a unit) stands in the middle: hull
    // below its canopy, empty space in the corners of its box, where a plain
    // rectangle would be filled.
    Pixel hull = at(640, 400);
    EXPECT_GT(hull.r + hull.g + hull.b, 3 * 150);
    Pixel corner = at(640 + 40, 360 - 70);
    EXPECT_LT(corner.r + corner.g + corner.b, 3 * 100);
    // The shield's bright rim crosses the row through the ship, 3.75 units out.
    int rimX = 640 + int(3.75f * 30) - 3;
    bool rim = false;
    for (int x = rimX - 4; x <= rimX + 4; ++x) rim = rim || at(x, 360).b > 150;
    EXPECT_TRUE(rim) << "no shield rim near x=" << rimX;
}

TEST_F(HealthLabDrawn, LabelsAreDrawnWithTheFont) {
    ASSERT_TRUE(display_->renderer().hasFont());
    // "Goals: 0", white, in the top-left corner.
    int white = 0;
    for (int y = 16; y < 60; ++y)
        for (int x = 24; x < 200; ++x) {
            Pixel p = at(x, y);
            white += p.r > 200 && p.g > 200 && p.b > 200;
        }
    EXPECT_GT(white, 100);
}

TEST_F(HealthLabDrawn, SquareWindowLetterboxesAndScales) {
    // A window of its own: the offscreen driver cannot resize one.
    SDL_Window* win = SDL_CreateWindow("square", 0, 0, 1000, 1000, SDL_WINDOW_HIDDEN);
    ASSERT_NE(win, nullptr) << SDL_GetError();
    SDL_Renderer* sdl = SDL_CreateRenderer(win, -1, 0);
    ASSERT_NE(sdl, nullptr) << SDL_GetError();
    {
        Renderer square(sdl);
        square.draw(*rt_);
        SDL_GetRendererOutputSize(sdl, &w_, &h_);
        ASSERT_EQ(w_, 1000);
        ASSERT_EQ(h_, 1000);
        pixels_.assign(size_t(w_) * size_t(h_), 0);
        ASSERT_EQ(SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels_.data(), w_ * 4), 0);
    }
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(win);
    // 1280 x 720 scaled by 1000 / 1280 sits between two black bands.
    Pixel band = at(500, 10), inside = at(500, 500);
    EXPECT_EQ(band.r + band.g + band.b, 0);
    EXPECT_GT(inside.r + inside.g + inside.b, 0);
    float s = 1000.0f / 1280;
    int row = int((1000 - 720 * s) / 2 + (720 - 687) * s);
    EXPECT_NEAR(greenRun(row), 100 * s, 3);
}

TEST_F(HealthLabDrawn, MeshesParticlesLinesAndPlainSpritesAppearWhereTheyAre) {
    // The camera sits at the origin, 30 pixels to a unit.
    auto pixelOf = [](Vec2 world) { return std::pair{int(640 + world.x * 30), int(360 - world.y * 30)}; };
    Object& rock = rt_->create("Rock");
    rock.setPosition(Vec2{-17, -3});
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{-3, -3, 0}, {3, -3, 0}, {3, 3, 0}, {-3, 3, 0}};
    mesh->triangles = {0, 1, 2, 0, 2, 3, 0, 2, 99}; // the last one is broken: skipped, not a crash
    rock.add<MeshHolder>().mesh = mesh;
    MeshRenderer& mr = rock.add<MeshRenderer>();
    mr.color = {0.8f, 0.3f, 0.2f, 1};
    mr.secondaryColor = mr.color;

    Object& box = rt_->create("Box");
    box.setPosition(Vec2{15, -5});
    SpriteRenderer& plain = box.add<SpriteRenderer>();
    plain.shape = "no such shape";
    plain.size = {2, 2};
    plain.color = {0.2f, 0.4f, 1, 1};

    Object& boxed = rt_->create("NoShape");
    boxed.setPosition(Vec2{20, 0});
    SpriteRenderer& tinted = boxed.add<SpriteRenderer>(); // no shape named: a box in its colour
    tinted.size = {2, 2};
    tinted.color = {0.2f, 0.4f, 1, 1};

    Object& hidden = rt_->create("Hidden");
    hidden.setPosition(Vec2{15, 5});
    SpriteRenderer& h = hidden.add<SpriteRenderer>();
    h.size = {2, 2};
    h.color = {1, 0, 1, 1};
    hidden.setActive(false);

    Object& jet = rt_->create("Jet");
    jet.setPosition(Vec2{-15, 6});
    ParticleSystem& ps = jet.add<ParticleSystem>();
    ps.direction = {0, 1, 0};
    ps.speed = 2;
    ps.rate = 200;
    ps.lifetime = 1;
    ps.startColor = ps.endColor = {1, 1, 0, 1};

    Object& wire = rt_->create("Wire");
    LineRenderer& lr = wire.add<LineRenderer>();
    lr.points = {{3, -10, 0}, {9, -10, 0}};
    lr.width = 0.5f;
    lr.color = {0, 1, 1, 1};

    // What the renderer logs while it draws, to see the unknown shape named once.
    std::vector<std::string> logged;
    SDL_LogOutputFunction previous = nullptr;
    void* previousData = nullptr;
    SDL_LogGetOutputFunction(&previous, &previousData);
    SDL_LogSetOutputFunction(
        [](void* out, int, SDL_LogPriority, const char* message) {
            static_cast<std::vector<std::string>*>(out)->push_back(message);
        },
        &logged);
    for (int i = 0; i < 30; ++i) {
        rt_->frame(1.0 / 60);
        display_->renderer().draw(*rt_);
    }
    bool drawn = draw();
    SDL_LogSetOutputFunction(previous, previousData);
    ASSERT_TRUE(drawn);
    if (const char* file = std::getenv("TETHER_SMOKE_SHOT")) { // to look at it
        std::string error;
        display_->renderer().savePng(file, error);
    }

    auto [rx, ry] = pixelOf({-17, -3});
    Pixel p = at(rx, ry);
    EXPECT_TRUE(p.r > 180 && p.g < 110 && p.b < 90) << p.r << "," << p.g << "," << p.b;
    auto [bx, by] = pixelOf({15, -5});
    p = at(bx + 25, by); // near the right edge of its 2 x 2 box, off the cross
    EXPECT_TRUE(p.r > 220 && p.b > 220 && p.g < 60) << "an unknown shape is the magenta placeholder, whatever its tint";
    EXPECT_EQ(std::count_if(
                  logged.begin(), logged.end(),
                  [](const std::string& m) { return m.find("no shape named 'no such shape'") != std::string::npos; }),
              1);
    auto [nx, ny] = pixelOf({20, 0});
    p = at(nx + 25, ny + 25); // near the corner of its 2 x 2 box
    EXPECT_TRUE(p.b > 220 && p.r < 80) << "a sprite without a shape is a plain rectangle in its colour";
    auto [hx, hy] = pixelOf({15, 5});
    p = at(hx, hy);
    EXPECT_FALSE(p.r > 200 && p.b > 200 && p.g < 80) << "an inactive object is drawn";
    auto [lx, ly] = pixelOf({6, -10});
    p = at(lx, ly);
    EXPECT_TRUE(p.g > 220 && p.b > 220 && p.r < 60);
    int yellow = 0;
    auto [jx, jy] = pixelOf({-15, 6});
    for (int y = jy - 75; y <= jy; ++y)
        for (int x = jx - 15; x <= jx + 15; ++x) yellow += at(x, y).r > 200 && at(x, y).g > 200 && at(x, y).b < 80;
    EXPECT_GT(yellow, 50) << "no particles above the emitter";
}

TEST_F(HealthLabDrawn, ScreenshotIsAPngOfTheWindow) {
    std::string file = ::testing::TempDir() + "tether_smoke_shot.png";
    std::string error;
    ASSERT_TRUE(display_->renderer().savePng(file, error)) << error;
    SDL_Surface* s = IMG_Load(file.c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_EQ(s->w, 1280);
    EXPECT_EQ(s->h, 720);
    SDL_FreeSurface(s);
    std::remove(file.c_str());
}

} // namespace
