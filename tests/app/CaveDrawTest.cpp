// The cave mesh is drawn from bins, only those in view: however the view is
// placed and turned over a large mesh, the whole screen is covered, and a mesh
// out of view leaves it empty.
#include "OffscreenDisplay.h"
#include "app/Display.h"
#include "app/render/WorldPass.h"
#include "platform/Components.h"
#include "platform/Runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace tether;
using namespace tether::app;

namespace {

class CaveDraw : public test::OffscreenDisplayTest {
protected:
    void SetUp() override {
        if (!display_) SKIP_UNLESS_CI("no offscreen display: " << error_);
        RuntimeConfig cfg;
        cfg.echoLog = false;
        rt_ = std::make_unique<Runtime>(cfg);
        cam_ = &rt_->create("MainCamera");
        cam_->setTag("MainCamera");
        cam_->add<Camera>().background = Color::black();
        // Solid rock, 300 x 300 units of 3-unit squares, its corner at the origin.
        auto mesh = std::make_shared<Mesh>();
        const int n = 100;
        for (int y = 0; y <= n; ++y)
            for (int x = 0; x <= n; ++x) mesh->vertices.push_back({float(x) * 3, float(y) * 3, 0});
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                int a = y * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
                mesh->triangles.insert(mesh->triangles.end(), {a, b, d, a, d, c});
            }
        Object& rock = rt_->create("Rock");
        rock.add<MeshHolder>().mesh = mesh;
        rock.add<MeshRenderer>().color = {0.8f, 0.3f, 0.1f, 1};
        rock_ = &rock;
    }
    // How many of the screen's corners, edge middles and centre show rock.
    int rockPoints() {
        rt_->frame(1.0 / 60);
        display_->renderer().draw(*rt_);
        int count = 0;
        for (auto [x, y] : {std::array{3, 3},
                            {1276, 3},
                            {3, 716},
                            {1276, 716},
                            {640, 3},
                            {640, 716},
                            {3, 360},
                            {1276, 360},
                            {640, 360}}) {
            Uint32 p = 0;
            SDL_Rect one{x, y, 1, 1};
            SDL_RenderReadPixels(display_->sdlRenderer(), &one, SDL_PIXELFORMAT_ARGB8888, &p, 4);
            if (int(p >> 16 & 255) > 100) ++count;
        }
        return count;
    }

    // The screen's centre after a frame, as {r, g, b}.
    std::array<int, 3> centre() {
        rt_->frame(1.0 / 60);
        display_->renderer().draw(*rt_);
        Uint32 p = 0;
        SDL_Rect one{640, 360, 1, 1};
        SDL_RenderReadPixels(display_->sdlRenderer(), &one, SDL_PIXELFORMAT_ARGB8888, &p, 4);
        return {int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255)};
    }

    std::vector<uint32_t> screen() {
        rt_->frame(1.0 / 60);
        display_->renderer().draw(*rt_);
        std::vector<uint32_t> px(1280 * 720);
        SDL_RenderReadPixels(display_->sdlRenderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), 1280 * 4);
        return px;
    }

    std::unique_ptr<Runtime> rt_;
    Object *cam_ = nullptr, *rock_ = nullptr;
};

} // namespace

TEST_F(CaveDraw, EveryViewOverTheRockIsFullAndAViewAwayFromItEmpty) {
    struct View {
        Vec2 at;
        float camDegrees, rockDegrees;
    };
    for (View v : {View{{150, 150}, 0, 0}, View{{60, 40}, 0, 0}, View{{220, 230}, 37, 0}, View{{150, 150}, 0, 90},
                   View{{100, 200}, -20, 45}}) {
        // The rock turned about its corner, and the view moved with it.
        rock_->setRotation(Quat::axisAngle({0, 0, 1}, v.rockDegrees));
        Vec2 at = Affine::rotate(v.rockDegrees).applyVector(v.at);
        cam_->setPosition(Vec3{at.x, at.y, -10});
        cam_->setRotation(Quat::axisAngle({0, 0, 1}, v.camDegrees));
        EXPECT_EQ(rockPoints(), 9) << "view at " << v.at.x << "," << v.at.y << " turned " << v.camDegrees
                                   << ", rock turned " << v.rockDegrees;
    }
    rock_->setRotation(Quat{});
    cam_->setRotation(Quat{});
    cam_->setPosition(Vec3{-200, -200, -10});
    EXPECT_EQ(rockPoints(), 0);
}

// Opaque rock goes out without blending; what is translucent, over it or the
// rock itself, is still mixed with what lies under it.
TEST_F(CaveDraw, OpaqueRockAndTranslucentThingsOverItAndTranslucentRock) {
    cam_->setPosition(Vec3{150, 150, -10});
    auto& rock = *rock_->get<MeshRenderer>();
    rock.secondaryColor = rock.color; // no speckle: one colour to look for
    EXPECT_EQ(centre(), (std::array{204, 77, 26}));

    Object& veil = rt_->create("Veil");
    veil.setPosition(Vec3{150, 150, 0});
    auto& sprite = veil.add<SpriteRenderer>();
    sprite.size = {20, 20};
    sprite.color = {1, 1, 1, 0.5f};
    std::array<int, 3> mixed = centre();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(mixed[i], (std::array{230, 166, 140})[i], 2) << "channel " << i;

    veil.setActive(false);
    cam_->get<Camera>()->background = {1, 0, 0, 1};
    rock.color = rock.secondaryColor = {0, 0, 1, 0.5f};
    std::array<int, 3> through = centre();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(through[i], (std::array{128, 0, 128})[i], 2) << "channel " << i;
}

// Stars under rock that is drawn after them and hides them whole are left out:
// the picture is the one without them. Over the rock, or under rock that lets
// them through, they show.
TEST_F(CaveDraw, StarsAreLeftOutOnlyWhereOpaqueRockDrawnLaterHidesThem) {
    cam_->setPosition(Vec3{150, 150, -10});
    const std::vector<uint32_t> rockAlone = screen();
    Object& sky = rt_->create("Sky");
    sky.setPosition(Vec3{150, 150, 0});
    auto& stars = sky.add<SpriteRenderer>();
    stars.shape = "star field";
    stars.size = {400, 400};
    struct Case {
        int order;
        float rockAlpha;
        bool starsShow;
    };
    for (Case c : {Case{-20, 1, false}, Case{0, 1, true}, Case{-20, 0.5f, true}}) {
        stars.order = c.order;
        auto& rock = *rock_->get<MeshRenderer>();
        rock.color.a = c.rockAlpha;
        sky.setActive(false);
        const std::vector<uint32_t> without = screen();
        if (c.rockAlpha == 1) {
            ASSERT_TRUE(without == rockAlone);
        }
        sky.setActive(true);
        EXPECT_EQ(screen() != without, c.starsShow) << "stars at order " << c.order << ", rock alpha " << c.rockAlpha;
    }
}

// A rim that runs straight on along an axis is drawn as one piece; where it
// turns, slants, doubles back or meets two other pieces at one point, it is
// kept as it was.
TEST(CaveRim, PiecesThatRunStraightOnAlongAnAxisAreJoined) {
    using Piece = std::pair<int, int>;
    auto normal = [](std::vector<Piece> pieces) {
        for (Piece& p : pieces)
            if (p.first > p.second) std::swap(p.first, p.second);
        std::sort(pieces.begin(), pieces.end());
        return pieces;
    };
    // Points 0-4 along x, 5 up from 4, 6 and 9 on the diagonal from 0, 7 below 2, 8 above 2.
    Mesh mesh;
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0},  {3, 0, 0}, {4, 0, 0},
                     {4, 1, 0}, {1, 1, 0}, {2, -1, 0}, {2, 1, 0}, {2, 2, 0}};
    struct Case {
        const char* what;
        std::vector<Piece> rim, joined;
    };
    for (const Case& c : {
             Case{"a straight run, in any order and direction", {{2, 3}, {1, 0}, {3, 4}, {1, 2}}, {{0, 4}}},
             Case{"a turn", {{3, 4}, {4, 5}}, {{3, 4}, {4, 5}}},
             Case{"a run, then a turn", {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}}, {{0, 4}, {4, 5}}},
             Case{"doubling back", {{1, 2}, {2, 1}}, {{1, 2}, {1, 2}}},
             Case{"a slanting run (its box would be mostly empty)", {{6, 9}, {0, 6}}, {{0, 6}, {6, 9}}},
             Case{"two outlines touching at a point",
                  {{1, 2}, {2, 3}, {7, 2}, {2, 8}},
                  {{1, 2}, {2, 3}, {2, 7}, {2, 8}}},
         }) {
        std::vector<Piece> rim = c.rim;
        app::detail::joinStraightRuns(rim, mesh);
        EXPECT_EQ(normal(rim), normal(c.joined)) << c.what;
    }
}
