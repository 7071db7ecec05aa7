// The arrows at the screen's edge: towards the goal while it is out of view,
// towards the ball (in its colour) while it is loose and out of view.
#include "OffscreenDisplay.h"
#include "app/Display.h"
#include "platform/Components.h"
#include "platform/Physics.h"
#include "platform/Runtime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

using namespace tether;
using namespace tether::app;

namespace {

class Pointers : public test::OffscreenDisplayTest {
protected:
    void SetUp() override {
        if (!display_) SKIP_UNLESS_CI("no offscreen display: " << error_);
        RuntimeConfig cfg;
        cfg.echoLog = false;
        rt_ = std::make_unique<Runtime>(cfg);
        Object& cam = rt_->create("MainCamera");
        cam.setTag("MainCamera");
        cam.add<Camera>().background = Color::black();
        goal_ = &rt_->create("Goal");
        goal_->setTag("Goal_Area");
        ship_ = &rt_->create("Ship");
        ship_->setTag("Player");
        ship_->setPosition(Vec2{0, -100}); // out of view; only its spring matters
        ship_->add<Body>(BodyDef{.gravityScale = 0});
        spring_ = &ship_->add<SpringJoint>();
        ball_ = &rt_->create("Bola");
        ball_->setTag("Bola");
        ball_->add<Body>(BodyDef{.gravityScale = 0});
        ball_->add<SpriteRenderer>().color = {1, 0.2f, 0.2f, 1};
        ball_->get<SpriteRenderer>()->size = {3, 3};
    }
    // The colour drawn at the middle of the right and the left edge's arrows.
    struct Edges {
        bool greenRight, redLeft;
    };
    Edges look() {
        rt_->frame(1.0 / 60);
        display_->renderer().draw(*rt_);
        auto px = [&](int x, int y) {
            Uint32 p = 0;
            SDL_Rect one{x, y, 1, 1};
            SDL_RenderReadPixels(display_->sdlRenderer(), &one, SDL_PIXELFORMAT_ARGB8888, &p, 4);
            return std::array<int, 3>{int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255)};
        };
        // 46 logical pixels in from the edge, on the line through the screen's centre.
        auto right = px(1280 - 46, 360), left = px(46, 360);
        return {right[1] > 180 && right[0]<190, left[0]> 180 && left[1] < 120};
    }

    std::unique_ptr<Runtime> rt_;
    Object *goal_ = nullptr, *ship_ = nullptr, *ball_ = nullptr;
    SpringJoint* spring_ = nullptr;
};

} // namespace

TEST_F(Pointers, PointAtTheGoalAndTheLooseBallOnlyWhileOutOfView) {
    goal_->setPosition(Vec2{500, 0});
    ball_->setPosition(Vec2{-500, 0});
    Edges e = look();
    EXPECT_TRUE(e.greenRight);
    EXPECT_TRUE(e.redLeft);

    goal_->setPosition(Vec2{10, 0}); // in view: no arrow
    ball_->setPosition(Vec2{-10, 0});
    e = look();
    EXPECT_FALSE(e.greenRight);
    EXPECT_FALSE(e.redLeft);

    ball_->setPosition(Vec2{-500, 0}); // far off, but on the tether: the ship brings it
    spring_->setConnectedBody(ball_->get<Body>());
    spring_->setEnabled(true);
    ASSERT_TRUE(spring_->isActive());
    e = look();
    EXPECT_FALSE(e.redLeft);

    goal_->setActive(false); // no goal in the scene (between goals): nothing to point at
    goal_->setPosition(Vec2{500, 0});
    e = look();
    EXPECT_FALSE(e.greenRight);
}
