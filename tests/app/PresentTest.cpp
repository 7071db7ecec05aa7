// What the window shows and when: widgets under an opaque panel are not drawn
// but nothing visible is lost, and a frame that looks like the one on screen
// is not drawn for the screen again.
#include "app/Present.h"
#include "OffscreenDisplay.h"
#include "platform/Runtime.h"
#include "platform/Ui.h"
#include "scenes/Build.h"
#include "scenes/Scenes.h"
#include "state/ClassWideState.h"
#include "state/SharedState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>
#include <vector>

using namespace tether;
using namespace tether::app;

namespace {

class Presenting : public test::OffscreenDisplayTest {
protected:
    void SetUp() override {
        if (!display_) SKIP_UNLESS_CI("no offscreen display: " << error_);
        registerGameScenes();
        resetClassWideState();
        rt_ = std::make_unique<Runtime>(RuntimeConfig{.echoLog = false});
    }

    std::vector<uint32_t> pixels() {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(display_->sdlRenderer(), &w, &h);
        std::vector<uint32_t> px(size_t(w) * size_t(h));
        if (SDL_RenderReadPixels(display_->sdlRenderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4) != 0)
            px.clear();
        return px;
    }
    uint32_t at(const std::vector<uint32_t>& px, int x, int y) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(display_->sdlRenderer(), &w, &h);
        return px[size_t(y) * size_t(w) + size_t(x)] & 0xffffffu;
    }
    // One frame of the window's loop: true when it was drawn for the screen.
    bool frame() {
        rt_->frame(1.0 / 60);
        return present(display_->renderer(), *rt_, display_->renderer().changed());
    }

    std::unique_ptr<Runtime> rt_;
};

TEST_F(Presenting, AStillMenuIsDrawnOnceAndAgainWhenSomethingChanges) {
    ASSERT_TRUE(rt_->loadScene("Menu"));
    rt_->applyPendingSceneLoad();
    rt_->frame(1.0 / 60);
    ASSERT_TRUE(present(display_->renderer(), *rt_, true));
    int drawn = 0;
    for (int i = 0; i < 30; ++i) drawn += frame();
    EXPECT_LE(drawn, 1); // the first may still see the last one change
    Object* title = rt_->findPath("Canvas/StartMenu/Title");
    ASSERT_NE(title, nullptr);
    title->get<Text>()->text = "TETHER!";
    EXPECT_TRUE(frame());
    frame(); // after a change the next frame is drawn for the screen at once, in case it moves on
    EXPECT_FALSE(frame());
}

TEST_F(Presenting, AFlyingLevelIsDrawnEveryFrameAndAPausedOneOnce) {
    *shared::VulcanLoad_Phase::lvlSelected = "1";
    ASSERT_TRUE(rt_->loadScene("Phase_Cave"));
    rt_->applyPendingSceneLoad();
    rt_->frame(1.0 / 60);
    ASSERT_TRUE(present(display_->renderer(), *rt_, true));
    int drawn = 0;
    for (int i = 0; i < 30; ++i) drawn += frame();
    EXPECT_EQ(drawn, 30); // the ship falls, the turrets turn
    rt_->setTimeScale(0);
    drawn = 0;
    for (int i = 0; i < 30; ++i) drawn += frame();
    EXPECT_LE(drawn, 2);
}

TEST_F(Presenting, WhatAnOpaquePanelCoversIsNotMissed) {
    // The start menu hides the carousel, which stays active: hiding it by hand
    // shows the same picture.
    ASSERT_TRUE(rt_->loadScene("Menu"));
    rt_->applyPendingSceneLoad();
    rt_->frame(1.0 / 60);
    display_->renderer().draw(*rt_);
    std::vector<uint32_t> covered = pixels();
    if (covered.empty()) SKIP_UNLESS_CI("cannot read pixels back: " << SDL_GetError());
    Object* carousel = rt_->findPath("Canvas/PlanetCarousel");
    ASSERT_NE(carousel, nullptr);
    EXPECT_TRUE(carousel->activeInHierarchy());
    carousel->setActive(false);
    display_->renderer().draw(*rt_);
    EXPECT_TRUE(pixels() == covered);
}

TEST_F(Presenting, AWidgetPartlyUnderAnOpaquePanelIsDrawn) {
    build::camera(*rt_);
    Object& c = build::canvas(*rt_);
    // Red across the middle, blue wholly on the right; an opaque grey panel over the right half.
    build::image(*rt_, c, "Red", {.position = {0, 0}, .size = {400, 200}}, {1, 0, 0, 1});
    build::image(*rt_, c, "Blue", {.position = {400, 0}, .size = {100, 100}}, {0, 0, 1, 1});
    build::image(*rt_, c, "Panel", {.position = {320, 0}, .size = {640, 720}}, {0.5f, 0.5f, 0.5f, 1});
    rt_->frame(1.0 / 60);
    display_->renderer().draw(*rt_);
    std::vector<uint32_t> px = pixels();
    if (px.empty()) SKIP_UNLESS_CI("cannot read pixels back: " << SDL_GetError());
    EXPECT_EQ(at(px, 560, 360), 0xff0000u);  // the red's left half, outside the panel
    EXPECT_EQ(at(px, 1040, 360), 0x808080u); // the blue, under the panel
    EXPECT_EQ(at(px, 700, 360), 0x808080u);  // the red's right half, under the panel
}

TEST_F(Presenting, TextLiesOverItsShadowAndBlankTextLeavesTheScreenAsItWas) {
    build::camera(*rt_);
    Object& c = build::canvas(*rt_);
    build::image(*rt_, c, "Paper", {.position = {0, 0}, .size = {1280, 720}}, Color::white());
    Object& text = build::label(*rt_, c, "Text", {.position = {0, 0}, .size = {600, 200}}, "HH", 120, {1, 0, 0, 1});
    rt_->frame(1.0 / 60);
    display_->renderer().draw(*rt_);
    std::vector<uint32_t> px = pixels();
    if (px.empty()) SKIP_UNLESS_CI("cannot read pixels back: " << SDL_GetError());
    // Red letters, each with a grey shadow (white under 0.45 of black) along its right side.
    int red = 0, shadow = 0;
    for (int y = 260; y < 460; ++y)
        for (int x = 340; x < 940; ++x) {
            const uint32_t p = at(px, x, y);
            red += p == 0xff0000u;
            shadow += p == 0x8d8d8du || p == 0x8c8c8cu;
            if (p == 0xff0000u) {
                EXPECT_NE(at(px, x + 5, y + 5), 0xffffffu) << "no shadow under " << x << "," << y;
            }
        }
    EXPECT_GT(red, 2000);
    EXPECT_GT(shadow, 200);

    text.get<Text>()->text = "   ";
    rt_->frame(1.0 / 60);
    display_->renderer().draw(*rt_);
    px = pixels();
    EXPECT_EQ(std::count(px.begin(), px.end(), 0xffffffffu), std::ptrdiff_t(px.size()));
}

// The start makes the first frame's texts before there is a GL renderer to
// draw into: drawn once one is attached, the menu is the menu drawn as usual,
// every label where it belongs (the wrapped and the banner ones included).
TEST_F(Presenting, TextsMadeBeforeTheRendererIsAttachedAreDrawnAsIfMadeThen) {
    ASSERT_TRUE(rt_->loadScene("Menu"));
    rt_->applyPendingSceneLoad();
    rt_->frame(1.0 / 60);
    display_->renderer().draw(*rt_);
    const std::vector<uint32_t> usual = pixels();
    if (usual.empty()) SKIP_UNLESS_CI("cannot read pixels back: " << SDL_GetError());

    int w = 0, h = 0;
    SDL_GetRendererOutputSize(display_->sdlRenderer(), &w, &h);
    Renderer early(nullptr);
    early.prepareTexts(*rt_, w, h);
    early.attach(display_->sdlRenderer());
    early.draw(*rt_);
    const std::vector<uint32_t> prepared = pixels();
    ASSERT_EQ(prepared.size(), usual.size());
    EXPECT_TRUE(prepared == usual) << std::inner_product(prepared.begin(), prepared.end(), usual.begin(), 0,
                                                         std::plus<>(), std::not_equal_to<>())
                                   << " pixels differ";
}

} // namespace
