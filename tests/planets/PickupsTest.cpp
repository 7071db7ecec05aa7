// The heal pickup, the coin spawner and its coins, the shield pickup and the two
// pickup schedules, played on Vulcan level 15 (the level whose first coin place
// differs from the spawner's load place).
#include "GameFixture.h"

#include "level/Phase_Controller.h"
#include "level/ScoreControle.h"
#include "level/TimeControle.h"
#include "planets/DarkPhase_Controller.h"
#include "planets/HealItem.h"
#include "planets/HealShieldItem.h"
#include "planets/SpaceCoinItem.h"
#include "planets/SpaceCoin_Controller.h"
#include "platform/Physics.h"
#include "player/Bola.h"
#include "player/Health.h"
#include "player/HealthShield.h"
#include "player/PlayerCube2D.h"
#include "scenes/PlayScenePieces.h"

#include <algorithm>

using namespace tether;

namespace {

class Pickups : public test::GameFixture {
protected:
    void level15() { startVulcanLevel("15"); }

    Object& ship() { return at("Nave_1(Clone)"); }
    Health& health() { return *ship().get<Health>(); }
    Object& heal() { return at("HealItem"); }
    Object& spawner() { return at("SpaceCoins_Respawn"); }
    Phase_Controller& controller() { return *at("PhaseController").get<Phase_Controller>(); }

    std::vector<Object*> coins() {
        std::vector<Object*> out;
        for (Object* o : rt->allObjects())
            if (o->get<SpaceCoinItem>() && !o->isDestroying()) out.push_back(o);
        return out;
    }
    /// The one coin on the spawner (fails the test when there is not exactly one).
    Object* theCoin() {
        auto c = coins();
        EXPECT_EQ(c.size(), 1u);
        return c.empty() ? nullptr : c.front();
    }
    void takeWithShip(Object& pickup) {
        Vec3 p = pickup.position();
        run("move Nave_1(Clone) " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nframes 2");
    }
    static bool inList(Vec3 p, const PositionList<5>& list) {
        return std::any_of(list.begin(), list.end(),
                           [&](const Position& q) { return q.x == p.x && q.y == p.y && p.z == 0; });
    }
};

// --- the heal schedule and the heal pickup --------------------------------------

TEST_F(Pickups, HealScheduleShowsThePickupOnlyWhenTheShipNeedsItAndItIsHidden) {
    struct Case {
        int health;
        bool alreadyShown;
        bool shown;
        int counterAfter;
    } cases[] = {{96, false, false, 10}, {100, false, false, 10}, {95, false, true, 9}, {50, true, true, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE("health " + std::to_string(c.health) + (c.alreadyShown ? ", shown" : ""));
        resetClassWideState();
        level15();
        health().currentHealth = c.health;
        heal().setActive(c.alreadyShown);
        run("call PhaseController activateHealItem");
        EXPECT_EQ(heal().activeSelf(), c.shown);
        EXPECT_EQ(Phase_Controller::countHealItem, c.counterAfter);
    }
}

TEST_F(Pickups, TheShowingThatFindsZeroStopsItsSceneOnlyAndLaterLevelsNeverStop) {
    level15();
    health().currentHealth = 50;
    run("set Phase_Controller.countHealItem 0\nset Phase_Controller.countSpaceCoinItem 0\nrun 5.1");
    // The showing at 0 still shows, and leaves -1.
    EXPECT_TRUE(heal().activeSelf());
    EXPECT_EQ(Phase_Controller::countHealItem, -1);
    EXPECT_EQ(Phase_Controller::countSpaceCoinItem, 0) << "the spawner was still showing its first coin";
    // This scene's heal schedule is over: a hidden pickup stays hidden.
    heal().setActive(false);
    run("run 9");
    EXPECT_FALSE(heal().activeSelf());
    EXPECT_EQ(Phase_Controller::countHealItem, -1);

    // The next level runs its schedule without end.
    level15();
    health().currentHealth = 50;
    for (int round = 0; round < 3; ++round) {
        heal().setActive(false);
        run("run 4");
        EXPECT_TRUE(heal().activeSelf()) << "round " << round;
    }
    EXPECT_EQ(Phase_Controller::countHealItem, -4);
}

TEST_F(Pickups, CoinScheduleStopsAtZeroTheSameWay) {
    level15();
    spawner().setActive(false);
    run("set Phase_Controller.countSpaceCoinItem 0\nrun 5.1");
    EXPECT_TRUE(spawner().activeSelf());
    EXPECT_EQ(Phase_Controller::countSpaceCoinItem, -1);
    spawner().setActive(false);
    run("run 10");
    EXPECT_FALSE(spawner().activeSelf()) << "the coin schedule of this scene was cancelled";
}

TEST_F(Pickups, TakenHealPickupHealsUpToFullHidesAndMovesToTheHealList) {
    level15();
    health().currentHealth = 90;
    run("run 2.1"); // the first heal tick
    ASSERT_TRUE(heal().activeSelf());
    health().currentHealth = 98;
    takeWithShip(heal());
    EXPECT_EQ(health().currentHealth, 100);
    EXPECT_FALSE(heal().activeSelf());
    EXPECT_TRUE(inList(heal().position(), HealItem::positions));
    EXPECT_EQ(at("PickupSounds").getAll<AudioSource>()[0]->playSerial(), 1u);
}

TEST_F(Pickups, OnlyTheShipTakesAPickupAndOnlyWhenItHasHealth) {
    level15();
    heal().setActive(true);
    run("move Bola 25 -55\nframes 2"); // the ball is not the ship
    EXPECT_TRUE(heal().activeSelf());
    // Something tagged as the ship but without health: nothing happens.
    run("move Bola 0 0\nframes 1");
    ship().remove(health());
    takeWithShip(heal());
    EXPECT_TRUE(heal().activeSelf());
    run("call PhaseController activateHealItem"); // and the schedule has no health to read
    EXPECT_EQ(Phase_Controller::countHealItem, 10);
}

// --- the coin spawner and its coins ------------------------------------------------

TEST_F(Pickups, FirstCoinIsMadeOnTheSpawnerAfterTheControllersStartAndIsNeverTheHealCoin) {
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        run("seed " + std::to_string(seed));
        level15();
        Object* c = theCoin();
        ASSERT_NE(c, nullptr);
        EXPECT_NE(c->name(), "SpaceCoin_Heal(Clone)");
        // The controller's start put the spawner at entry 0 of the coin list before the
        // spawner's own start made the coin.
        EXPECT_EQ(spawner().position(), (Vec3{45, -10, 0}));
        EXPECT_EQ(c->position(), (Vec3{45, -10, 0}));
        // The schedule's first tick finds the spawner showing and adds nothing.
        run("run 5.1");
        EXPECT_EQ(coins().size(), 1u);
        EXPECT_EQ(Phase_Controller::countSpaceCoinItem, 10);
    }
}

TEST_F(Pickups, ASpawnerFirstShownByTheScheduleStillHoldsOneCoin) {
    run("load Menu\nset VulcanLoad_Phase.lvlSelected 15");
    rt->loadScene("Phase_Cave");
    rt->applyPendingSceneLoad();
    spawner().setActive(false); // hidden before its first start
    run("frames 1");
    EXPECT_TRUE(coins().empty());
    run("run 5.1");
    ASSERT_TRUE(spawner().activeSelf());
    EXPECT_EQ(coins().size(), 1u);
    EXPECT_EQ(spawner().get<SpaceCoin_Controller>()->player.get(), &ship());
}

TEST_F(Pickups, LowHealthCoinComesFromEntryZeroUpToTwentyAndNeverAbove) {
    level15();
    SpaceCoin_Controller& sc = *spawner().get<SpaceCoin_Controller>();
    for (Object* c : coins()) rt->destroy(*c);
    run("frames 1");
    for (int h : {20, -5, 21, 100}) {
        SCOPED_TRACE("health " + std::to_string(h));
        health().currentHealth = h;
        for (int i = 0; i < 10; ++i) {
            sc.instantiateCoin();
            Object* c = theCoin();
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->name() == "SpaceCoin_Heal(Clone)", h <= 20);
            rt->destroy(*c);
            run("frames 1");
        }
    }
}

TEST_F(Pickups, UntakenCoinVanishesAfterFifteenSecondsAndTheNextTickRefillsTheSameSpot) {
    level15();
    // The first coin is born with the level, in step with the schedule: the tick at
    // 15 s finds the spawner just hidden and puts the next coin on it at once.
    Object* first = theCoin();
    ASSERT_NE(first, nullptr);
    ObjectId firstId = first->id();
    run("run 14.9");
    EXPECT_EQ(coins().size(), 1u);
    run("run 0.2");
    Object* next = theCoin();
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->id() == firstId);
    EXPECT_GT(next->get<SpaceCoinItem>()->time, 14.5f);
    EXPECT_EQ(next->position(), (Vec3{45, -10, 0}));
    EXPECT_EQ(Phase_Controller::countSpaceCoinItem, 9);

    // A coin out of step: it runs out between two ticks, and the spawner waits hidden
    // where it stands.
    rt->destroy(*next);
    run("frames 1\ncall SpaceCoins_Respawn instantiateCoin\nrun 15.1");
    EXPECT_TRUE(coins().empty());
    EXPECT_FALSE(spawner().activeSelf());
    EXPECT_EQ(spawner().position(), (Vec3{45, -10, 0}));
    run("run 5"); // the tick at 35 s
    ASSERT_TRUE(spawner().activeSelf());
    Object* c = theCoin();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->position(), (Vec3{45, -10, 0}));
}

TEST_F(Pickups, SpinShowsInTheDrawingOnlyNeverInThePlayPlaneAngle) {
    level15();
    Object* c = theCoin();
    ASSERT_NE(c, nullptr);
    Quat before = c->rotation();
    run("run 4.5"); // 90 degrees: edge-on
    EXPECT_NEAR(c->get<SpaceCoinItem>()->spin, 90, 0.5f);
    EXPECT_EQ(c->rotation().x, before.x);
    EXPECT_EQ(c->rotation().y, before.y);
    EXPECT_EQ(c->rotation().z, before.z);
    EXPECT_EQ(c->rotation().w, before.w);
    const SpriteRenderer& s = *c->get<SpriteRenderer>();
    EXPECT_LT(s.size.x, 0.2f * s.size.y);
    EXPECT_GT(s.size.x, 0);
    run("run 4.5"); // 180: the back, full width again
    EXPECT_NEAR(s.size.x, s.size.y, 0.01f);
}

// Every kind of coin, made on the spawner and taken by the ship.
TEST_F(Pickups, EachCoinKindHasItsEffectAndEveryCoinCounts) {
    struct Case {
        const char* coin;
        int health, healthAfter;
        float timeLimitAfter;
        int weightAfter;
        float speedGain;
    } cases[] = {
        {"SpaceCoin_Heal", 50, 65, 120, 1, 0},        {"SpaceCoin_Heal", 90, 100, 120, 1, 0},
        {"SpaceCoin_SpeedUp", 50, 50, 120, 1, 2},     {"SpaceCoin_Time", 50, 50, 125, 1, 0},
        {"SpaceCoin_DoubleScore", 50, 50, 120, 2, 0}, {"Pebble", 50, 50, 120, 1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.coin);
        resetClassWideState();
        level15();
        for (Object* c : coins()) rt->destroy(*c);
        run("frames 1");
        health().currentHealth = k.health;
        PlayerCube2D& p = *ship().get<PlayerCube2D>();
        float velY = p.velY, velZ = p.velZ;
        Object* coin;
        if (std::string(k.coin) == "Pebble") { // a coin of a kind the game does not know still counts
            coin = &rt->create("Pebble");
            coin->setPosition(spawner().position());
            coin->add<Collider>(ColliderDef{.shape = ShapeType::Circle, .radius = 2, .isTrigger = true});
            coin->add<SpaceCoinItem>();
        } else {
            coin = rt->instantiate(k.coin, spawner().position());
        }
        ASSERT_NE(coin, nullptr);
        const ObjectId coinId = coin->id();
        takeWithShip(*coin);
        Object* left = rt->resolve(coinId); // gone, or going at the end of the frame
        EXPECT_TRUE(!left || left->isDestroying());
        EXPECT_EQ(health().currentHealth, k.healthAfter);
        EXPECT_EQ(at("Canvas/TimeText").get<TimeControle>()->timeLimit, k.timeLimitAfter);
        EXPECT_EQ(Bola::weight, k.weightAfter);
        EXPECT_EQ(p.velY, velY + k.speedGain);
        EXPECT_EQ(p.velZ, velZ + k.speedGain);
        EXPECT_EQ(SpaceCoin_Controller::spaceCoinScore, 1);
        EXPECT_EQ(at("Canvas/CoinCount").get<Text>()->text, "x1");
        EXPECT_FALSE(spawner().activeSelf());
        EXPECT_TRUE(inList(spawner().position(), SpaceCoin_Controller::positions));
    }
}

TEST_F(Pickups, ACoinWithNothingToActOnIsLeftUntaken) {
    for (const char* kind : {"SpaceCoin_Heal", "SpaceCoin_SpeedUp", "SpaceCoin_Time"}) {
        SCOPED_TRACE(kind);
        level15();
        for (Object* c : coins()) rt->destroy(*c);
        run("frames 1");
        // The spawner has lost its ship and its timer: no effect can land.
        SpaceCoin_Controller& sc = *spawner().get<SpaceCoin_Controller>();
        sc.player = nullptr;
        sc.timerController = nullptr;
        Object* c = rt->instantiate(kind, spawner().position());
        ASSERT_NE(c, nullptr);
        takeWithShip(*c);
        EXPECT_FALSE(c->isDestroying());
        EXPECT_TRUE(spawner().activeSelf());
        EXPECT_EQ(SpaceCoin_Controller::spaceCoinScore, 0);
    }
}

TEST_F(Pickups, DoubleScoreCoinThenAGoalScoresTen) {
    level15();
    for (Object* c : coins()) rt->destroy(*c);
    run("frames 1");
    Object* coin = rt->instantiate("SpaceCoin_DoubleScore", spawner().position());
    ASSERT_EQ(Bola::weight, 1);
    takeWithShip(*coin);
    run("move Bola -70 65\nframes 2");
    EXPECT_EQ(ScoreControle::score, 10);
}

TEST_F(Pickups, ThreeSpeedCoinsRaiseBothSpeedsBySix) {
    level15();
    PlayerCube2D& p = *ship().get<PlayerCube2D>();
    float velY = p.velY, velZ = p.velZ;
    for (int i = 0; i < 3; ++i) {
        for (Object* c : coins()) rt->destroy(*c);
        spawner().setActive(true);
        run("frames 1");
        takeWithShip(*rt->instantiate("SpaceCoin_SpeedUp", spawner().position()));
        run("move Nave_1(Clone) 65 -70\nframes 2");
    }
    EXPECT_EQ(p.velY, velY + 6);
    EXPECT_EQ(p.velZ, velZ + 6);
    EXPECT_EQ(SpaceCoin_Controller::spaceCoinScore, 3);
}

TEST_F(Pickups, CoinCountResumesFromTheStoredTotalAndOnlyATimeOutStoresIt) {
    struct Case {
        int stored;
        const char* labelOnLoad;
        const char* labelAfterOne;
    } cases[] = {{0, "x0", "x1"}, {12, "x12", "x13"}, {-3, "x0", "x1"}};
    for (const Case& k : cases) {
        SCOPED_TRACE("stored " + std::to_string(k.stored));
        resetClassWideState();
        run("store set scoreSpaceCoinsTotalRanking " + std::to_string(k.stored));
        SpaceCoin_Controller::spaceCoinScore = 99; // whatever the last level left
        level15();
        EXPECT_EQ(at("Canvas/CoinCount").get<Text>()->text, k.labelOnLoad);
        takeWithShip(*theCoin());
        EXPECT_EQ(at("Canvas/CoinCount").get<Text>()->text, k.labelAfterOne);
    }
    // Stored is -3, count 1 now: a game over drops it, a time-out stores it.
    run("call Nave_1(Clone) CollisionDamage 200\nrun 2.5");
    ASSERT_EQ(rt->sceneName(), "Menu");
    EXPECT_EQ(rt->store().getInt("scoreSpaceCoinsTotalRanking"), -3);
    level15();
    takeWithShip(*theCoin());
    run("run 130"); // a time coin may have added 5 s
    ASSERT_EQ(rt->sceneName(), "Menu");
    EXPECT_GE(SpaceCoin_Controller::spaceCoinScore, 1);
    EXPECT_EQ(rt->store().getInt("scoreSpaceCoinsTotalRanking"), SpaceCoin_Controller::spaceCoinScore);
}

// --- the shield pickup -------------------------------------------------------------

TEST_F(Pickups, ShieldPickupAttachesAShieldShowsItsBarAndSetsTheFlag) {
    level15(); // any play scene: the canvas has the shield bar at child 14
    Object& pickup = build::shieldPickup(*rt, findPlayCanvasParts(at("Canvas")));
    Object& bar = *at("Canvas").child(14);
    bar.setActive(false);
    pickup.setPosition(Vec3{65, -40, 0});
    pickup.setActive(true);
    run("move Bola 65 -40\nframes 2"); // not the ship
    EXPECT_TRUE(pickup.activeSelf());
    takeWithShip(pickup);
    EXPECT_FALSE(pickup.activeSelf());
    EXPECT_EQ(pickup.position(), (Vec3{65, -40, 0})) << "it hides where it stands";
    EXPECT_TRUE(bar.activeSelf());
    EXPECT_TRUE(DarkPhase_Controller::isActivatedHealthShield);
    Object* shield = ship().child(ship().childCount() - 1);
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->name(), "HealthShield(Clone)");
    EXPECT_EQ(shield->get<HealthShield>()->currentHealth, 50);
    // It follows the ship.
    run("move Nave_1(Clone) 0 0\nframes 1");
    EXPECT_NEAR(shield->position().x, ship().position().x, 1e-3f);
    EXPECT_NEAR(shield->position().y, ship().position().y, 1e-3f);
}

TEST_F(Pickups, ShieldPickupMovesWithinItsTwoPlacesWhenAsked) {
    level15();
    HealShieldItem::positions = {Position{10, 20}, Position{-30, 40}};
    Object& pickup = build::shieldPickup(*rt, findPlayCanvasParts(at("Canvas")));
    for (int i = 0; i < 8; ++i) {
        pickup.get<HealShieldItem>()->changePositionHealShieldItem();
        Vec3 p = pickup.position();
        EXPECT_TRUE((p == Vec3{10, 20, 0}) || (p == Vec3{-30, 40, 0}));
    }
}

// --- every Vulcan level -----------------------------------------------------------

TEST_F(Pickups, EveryVulcanLevelStartsWithOneCoinOnItsSpawnerAndTheHealPickupAtItsFirstPlace) {
    for (int level = 1; level <= 30; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        resetClassWideState();
        startVulcanLevel(std::to_string(level));
        Object* c = theCoin();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->position(), spawner().position());
        EXPECT_EQ(spawner().position().x, SpaceCoin_Controller::positions[0].x);
        EXPECT_EQ(spawner().position().y, SpaceCoin_Controller::positions[0].y);
        EXPECT_EQ(heal().position().x, HealItem::positions[0].x);
        EXPECT_EQ(heal().position().y, HealItem::positions[0].y);
        health().currentHealth = 40;
        run("run 6");
        EXPECT_TRUE(heal().activeSelf());
        EXPECT_EQ(coins().size(), 1u);
        takeWithShip(*theCoin());
        EXPECT_EQ(SpaceCoin_Controller::spaceCoinScore, 1);
    }
}

} // namespace
