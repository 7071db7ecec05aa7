#include "GameFixture.h"

#include "platform/Physics.h"
#include "platform/Ui.h"
#include "player/Bola.h"
#include "player/PlayerButton.h"
#include "player/PlayerCube2D.h"

#include <cmath>

using namespace tether;

namespace {

class Ship : public test::GameFixture {
protected:
    Object& ship() { return at("tag:Player"); }
    PlayerCube2D& cube() { return *ship().get<PlayerCube2D>(); }
    float heading() { return ship().rotation().zDegrees(); }
};

TEST_F(Ship, SpeedsFollowTheShipTable) {
    struct Row {
        int ship;
        float velY, velZ;
    } rows[] = {{1, 15, 5}, {2, 15, 6}, {3, 16, 5}, {4, 18, 5}, {5, 18, 8}, {6, 20, 10}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.ship);
        run("set Nave_Menu.selectedNave Nave_" + std::to_string(r.ship) +
            "\nset VulcanLoad_Phase.lvlSelected 1\nload Phase_Cave");
        EXPECT_EQ(cube().velY, r.velY);
        EXPECT_EQ(cube().velZ, r.velZ);
    }
}

TEST_F(Ship, ShotDirectionAndImpulseFollowTheShotTable) {
    struct Row {
        int ship;
        Vec2 direction; // with the ship turned 90 degrees to the left: up is -x, right is +y
        float impulse;
    } rows[] = {{1, {-1, 0}, 5}, {2, {0, 1}, 5}, {3, {0, 1}, 8}, {4, {1, 0}, 5}, {5, {1, 0}, 8}, {6, {-1, 0}, 8}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.ship);
        run("set Nave_Menu.selectedNave Nave_" + std::to_string(r.ship) +
            "\nset VulcanLoad_Phase.lvlSelected 1\nload Phase_Cave");
        ship().setRotation(Quat::fromZ(90));
        Object& ball = at("Bola");
        Body& body = *ball.get<Body>();
        body.setVelocity({0, 0});
        ball.get<Bola>()->addForceBall(ship());
        EXPECT_FLOAT_EQ(body.mass(), 0.1f);
        Vec2 v = body.velocity();
        EXPECT_NEAR(v.x, r.direction.x * r.impulse / 0.1f, 1e-3);
        EXPECT_NEAR(v.y, r.direction.y * r.impulse / 0.1f, 1e-3);
    }
}

TEST_F(Ship, ThrustWinsOverTurnsAndSetsTheVelocity) {
    startVulcanLevel();
    run("press Canvas/ThrustButton\npress Canvas/RightButton\nframes 6");
    EXPECT_NEAR(heading(), 0, 1e-3); // not turned
    Vec2 v = ship().get<Body>()->velocity();
    EXPECT_NEAR(v.x, 0, 1e-3);
    EXPECT_GT(v.y, 14);                           // up at 15, less what one step of gravity and damping take
    run("release Canvas/ThrustButton\nframes 6"); // now the turn runs, 5 degrees a step
    EXPECT_LT(heading(), -4);
}

TEST_F(Ship, SlidingOffAButtonReleasesIt) {
    startVulcanLevel();
    Widget& thrust = *at("Canvas/ThrustButton").get<Widget>();
    Vec2 c = thrust.screenRect().center();
    run("touch down 1 " + std::to_string(c.x) + " " + std::to_string(c.y) + "\nframes 1");
    EXPECT_TRUE(at("Canvas/ThrustButton").get<PlayerButton>()->IsPressed);
    run("touch move 1 640 360\nframes 1");
    EXPECT_FALSE(at("Canvas/ThrustButton").get<PlayerButton>()->IsPressed);
}

TEST_F(Ship, KeysPressTheButtonsWithoutTurningTwice) {
    startVulcanLevel();
    float before = heading();
    run("key down Right\nframes 30\nkey up Right\nframes 1"); // 30 frames = 0.5 s = 25 physics steps
    EXPECT_NEAR(before - heading(), 25 * 5, 5.01);
    EXPECT_FALSE(at("Canvas/RightButton").get<PlayerButton>()->IsPressed);
}

TEST_F(Ship, AJustShotBallIsNotCaught) {
    for (bool shot : {true, false}) {
        SCOPED_TRACE(shot);
        startVulcanLevel();
        // Keep the ball to the left of the ship, so the flag stays as set.
        Vec3 p = ship().position();
        run(std::string("set Bola.atirar ") + (shot ? "true" : "false"));
        at("Bola").setPosition(Vec3{p.x - 0.5f, p.y - 3, 0});
        run("frames 6");
        SpringJoint& spring = *ship().get<SpringJoint>();
        EXPECT_EQ(spring.isActive(), !shot);
        if (!shot) {
            EXPECT_EQ(spring.connectedBody(), at("Bola").get<Body>());
        }
    }
}

TEST_F(Ship, ShootReleasesTheHeldBallWithTheShipsImpulse) {
    startVulcanLevel();
    Vec3 p = ship().position();
    at("Bola").setPosition(Vec3{p.x - 0.5f, p.y - 3, 0});
    run("frames 6");
    ASSERT_TRUE(ship().get<SpringJoint>()->isActive());
    run("tap Canvas/ShootButton");
    EXPECT_FALSE(ship().get<SpringJoint>()->isActive());
    EXPECT_TRUE(Bola::atirar || at("Bola").position().x > ship().position().x);
    EXPECT_FLOAT_EQ(at("Bola").get<Body>()->mass(), 0.1f);
    EXPECT_GT(at("Bola").get<Body>()->velocity().y, 20); // Nave_1 shoots along its up
}

} // namespace

namespace {

// Open space: the ship and ball templates alone, nothing to bounce off.
class ShotInOpenSpace : public test::GameFixture {
protected:
    Object* ship = nullptr;
    Object* ball = nullptr;
    SpringJoint& spring() { return *ship->get<SpringJoint>(); }

    /// A fresh program with ship `n` turned to `heading`, carrying the ball at rest.
    void carry(int n, int heading) {
        TearDown();
        SetUp();
        ship = rt->instantiate("Nave_" + std::to_string(n), Vec3{0, 0, 0}, Quat::fromZ(float(heading)));
        ball = rt->instantiate("Bola", ship->up() * -3.2f); // touching its tail
        for (int f = 0; f < 30 && !spring().isActive(); ++f) rt->frame(1.0 / 60);
        ASSERT_TRUE(spring().isActive()) << "the ball was not caught";
        for (int f = 0; f < 60; ++f) { // held still, the ball settles on the spring
            ship->setPosition(Vec3{0, 0, 0});
            ship->get<Body>()->setVelocity({0, 0});
            rt->frame(1.0 / 60);
        }
        ball->get<Body>()->setVelocity({0, 0});
    }
};

TEST_F(ShotInOpenSpace, AShotBallLeavesAtEveryHeading) {
    // With the tail to the right (45 to 180 degrees for Nave_1) the ball hangs
    // to the right of the ship and is shot through it: it must bounce off, not
    // be caught again.
    for (int heading = 0; heading < 360; heading += 45) {
        for (int n : {1, 2, 4}) { // shoots along its up, along its right, to the world's right
            SCOPED_TRACE("heading " + std::to_string(heading) + ", Nave_" + std::to_string(n));
            carry(n, heading);
            ship->get<PlayerCube2D>()->naveSpringShootBall();
            ASSERT_FALSE(spring().isActive());
            for (int f = 0; f < 60; ++f) {
                rt->frame(1.0 / 60);
                ASSERT_FALSE(spring().isActive()) << "caught again after " << f + 1 << " frames";
            }
            EXPECT_GT((ball->position() - ship->position()).length(), spring().maxDistance);
        }
    }
}

TEST_F(ShotInOpenSpace, ABallPutBackByTheLevelResetIsCaughtWhereverItLies) {
    carry(1, 0);
    ship->get<PlayerCube2D>()->naveSpringShootBall();
    // The reset puts the ball beside the ship, to its right, before it ever left the reach.
    ship->get<PlayerCube2D>()->deactiveSpringJoint2D();
    ball->setPosition(Vec3{2.2f, 0, 0}); // touching its right side
    ball->get<Bola>()->resetBall();
    for (int f = 0; f < 30 && !spring().isActive(); ++f) rt->frame(1.0 / 60);
    EXPECT_TRUE(spring().isActive());
}

} // namespace
