/*
 * Drives a running Vulcan level through text commands and checks what goals, resets, the clock and
 * the level end do to it. A test typically starts the level, moves the ball onto the goal or lets
 * time run, then reads the result from the objects, the dumped state or the store. A goal is made
 * by placing the ball and running two frames, so the game's own handling scores it. Score and ball
 * weight are static values outside the scene's objects. Two small behaviours join the run where a
 * check or a change has to happen in the middle of a step or frame.
 */
#include "GameFixture.h"

#include "level/Phase_Controller.h"
#include "level/ScoreControle.h"
#include "level/TimeControle.h"
#include "platform/Components.h"
#include "platform/Physics.h"
#include "player/Bola.h"

using namespace tether;

namespace {

class Level : public test::GameFixture {
protected:
    // Gives all three respawn points one name, so a reset meets the same type whichever point it
    // uses. The points are looked up only while the list is empty: once renamed, they can no
    // longer be found by their first names, so later calls go through the kept references.
    void everyRespawnNamed(const std::string& name) {
        if (respawns.empty())
            for (const char* r : {"Ball_NormalRespawn", "Ball_MoonRespawn", "Ball_SunRespawn"})
                respawns.push_back(&at(r));
        for (Ref<Object>& r : respawns) r->setName(name);
    }
    std::vector<Ref<Object>> respawns;
    void reset() { run("call tag:PhaseController resetGameObjectsPhase"); }
};

TEST_F(Level, ResetGivesTheBallTheTypeOfItsRespawnPoint) {
    struct Type {
        const char* respawn;
        Color color;
        float mass;
        int weight;
    } types[] = {{"Ball_NormalRespawn", Color::white(), 0.1f, 1},
                 {"Ball_MoonRespawn", Color{0, 0, 1, 1}, 0.15f, 2},
                 {"Ball_SunRespawn", Color{1, 0.92f, 0.016f, 1}, 0.3f, 3}};
    for (const Type& t : types) {
        SCOPED_TRACE(t.respawn);
        startVulcanLevel();
        // The level was just started again, so the references kept from the previous round must go
        // before the new points are looked up.
        respawns.clear();
        everyRespawnNamed(t.respawn);
        reset();
        Object& ball = at("Bola");
        EXPECT_EQ(ball.get<SpriteRenderer>()->color, t.color);
        EXPECT_FLOAT_EQ(ball.get<Body>()->mass(), t.mass);
        EXPECT_EQ(Bola::weight, t.weight);
        // The next goal scores weight x 5.
        int before = dump()["state"]["ScoreControle.score"];
        Vec3 g = at("Goal").position();
        ball.setPosition(g);
        run("frames 2");
        EXPECT_EQ(int(dump()["state"]["ScoreControle.score"]) - before, 5 * t.weight);
    }
}

TEST_F(Level, ARespawnPointOfAnotherNameChangesNothing) {
    startVulcanLevel();
    // Sun first, because its weight 3 and mass 0.3 differ from the normal ball's 1 and 0.1: a fall
    // back to normal on the unknown name would show.
    everyRespawnNamed("Ball_SunRespawn");
    reset();
    everyRespawnNamed("Ball_Elsewhere");
    reset();
    EXPECT_EQ(Bola::weight, 3);
    EXPECT_FLOAT_EQ(at("Bola").get<Body>()->mass(), 0.3f);
    // The ship went back to the start marker and the ball stands still.
    EXPECT_EQ(at("tag:Player").position(), at("PlayerPos").position());
    EXPECT_EQ(at("Bola").get<Body>()->velocity(), Vec2{});
}

TEST_F(Level, AGoalMovesTheGoalToOneOfItsFivePositions) {
    startVulcanLevel();
    auto list = dump()["state"]["GoalController.positions"];
    for (int goal = 0; goal < 4; ++goal) {
        at("Bola").setPosition(at("Goal").position());
        run("frames 2");
        Vec3 g = at("Goal").position();
        bool inList = false;
        for (auto& p : list) inList = inList || (p[0] == g.x && p[1] == g.y);
        EXPECT_TRUE(inList) << g.x << "," << g.y;
    }
}

TEST_F(Level, AGoalWithAHugeWeightHoldsTheScoreAtItsLimit) {
    startVulcanLevel();
    // A goal is worth 5 x 2000000000 = 10000000000, far past the 32-bit limit of 2147483647.
    run("set Bola.weight 2000000000");
    at("Bola").setPosition(at("Goal").position());
    run("frames 2");
    EXPECT_EQ(dump()["state"]["ScoreControle.score"], 2147483647);
}

TEST_F(Level, TwoGoalsASecondApartHideTheBannerTwoSecondsAfterTheFirst) {
    startVulcanLevel();
    at("Bola").setPosition(at("Goal").position());
    // Puts the second goal about one second after the first, while the first banner is still up.
    run("frames 2\nrun 1");
    at("Bola").setPosition(at("Goal").position());
    run("frames 2");
    EXPECT_TRUE(at("Canvas/GoalText").activeSelf());
    run("run 1"); // two seconds after the first goal
    EXPECT_FALSE(at("Canvas/GoalText").activeSelf());
    // Now about 2.5 seconds after the second goal, past the end of its own two seconds.
    run("run 1.5"); // the second sequence ends without showing it again
    EXPECT_FALSE(at("Canvas/GoalText").activeSelf());
}

// The label for chosen times left on the clock: never ":60", 02m:00s down to 00m:00s.
TEST_F(Level, TimerTextNeverReadsSixtySeconds) {
    // Seconds round to the nearest whole and carry into the minutes: 119.9 gives 02m:00s, not
    // 01m:60s. The two halves go to the even side, 59.5 up to 60 and 0.5 down to 0, and a negative
    // rest reads as zero.
    const std::vector<std::pair<float, std::string>> table = {
        {120, "Time: 02m:00s"},   {119.9f, "Time: 02m:00s"}, {65, "Time: 01m:05s"},
        {60.4f, "Time: 01m:00s"}, {59.5f, "Time: 01m:00s"},  {9.2f, "Time: 00m:09s"},
        {0.5f, "Time: 00m:00s"},  {0, "Time: 00m:00s"},      {-0.01f, "Time: 00m:00s"}};
    for (auto& [left, text] : table) {
        std::string m, s;
        clockParts(left, m, s);
        EXPECT_EQ(timerText(m, s), text) << left;
    }
    // And on the label of a level just started.
    startVulcanLevel();
    run("frames 3");
    EXPECT_EQ(at("tag:Time_Controller").get<Text>()->text, "Time: 02m:00s");
}

// Runs after the timer's step hook and after the score's frame hook: each label must read
// what its values make, even after something wrote over it a step or frame before.
class LabelWatch : public Behaviour {
public:
    Ref<TimeControle> timer;
    Ref<Text> scoreLabel;
    int steps = 0, frames = 0, wrongTimer = 0, wrongScore = 0;
    void onPhysicsStep() override {
        Text* label = timer->texto.get();
        if (label->text != timerText(timer->minutes, timer->seconds)) ++wrongTimer;
        // Spoils the label after the check, so a timer that wrote only when its values changed
        // would be caught on the next step.
        if (++steps % 7 == 0) label->text = "scribbled";
    }
    void onFrame() override {
        if (scoreLabel->text != "Goals: " + std::to_string(ScoreControle::score)) ++wrongScore;
        if (++frames % 5 == 0) scoreLabel->text = "scribbled";
        // Adds 1 at frame 40, 2 at frame 80 and so on. It comes after the check, so the label has
        // its next update before the new score is compared.
        if (frames % 40 == 0) ScoreControle::score += frames / 40; // a goal, as far as the label knows
    }
    TETHER_BEHAVIOUR_INLINE(LabelWatch)
    static void describe(Describe<LabelWatch>&) {}
};

TEST_F(Level, TimerAndScoreLabelsReadTheirValuesAfterEveryUpdate) {
    startVulcanLevel();
    LabelWatch& watch = rt->create("Watch").add<LabelWatch>();
    watch.timer = at("tag:Time_Controller").get<TimeControle>();
    watch.scoreLabel = ScoreControle::texto;
    run("run 3.5"); // over three turns of the seconds and five score changes
    // Without a minimum of steps, the zero counts below would also pass if the watcher had never
    // run.
    EXPECT_GT(watch.steps, 150);
    EXPECT_EQ(watch.wrongTimer, 0);
    EXPECT_EQ(watch.wrongScore, 0);
    EXPECT_GT(ScoreControle::score, 4);
}

// A time pickup lands in a physics step, after the timer's own step hook.
class PickupAtEightSeconds : public Behaviour {
public:
    Ref<TimeControle> timer;
    bool taken = false;
    void onPhysicsStep() override {
        // Acts on the first step that finds 8 seconds or less, and only once; otherwise the added
        // time would run down and be topped up again.
        if (!taken && timer && timer->currentTime <= 8) {
            timer->increaseCurrentTime();
            taken = true;
        }
    }
    TETHER_BEHAVIOUR_INLINE(PickupAtEightSeconds)
    static void describe(Describe<PickupAtEightSeconds>&) {}
};

TEST_F(Level, ATimePickupAtEightSecondsGivesThirteenAndStopsThePulse) {
    startVulcanLevel();
    TimeControle& timer = *at("tag:Time_Controller").get<TimeControle>();
    rt->create("Pickup").add<PickupAtEightSeconds>().timer = &timer;
    // Leaves about 8.1 of the 120 seconds. The next 0.2 cross 8, where the pickup makes it 13, and
    // end near 12.9; two more seconds leave 10.9, still above the pulse's ten, and another 1.5
    // leave 9.4.
    run("run 111.9");
    EXPECT_NE(at("tag:Time_Controller").get<Text>()->color, Color::white()); // pulsing
    run("run 0.2");
    EXPECT_NEAR(timer.currentTime, 12.9, 0.05);
    EXPECT_EQ(at("tag:Time_Controller").get<Text>()->color, Color::white());
    run("run 2");
    EXPECT_EQ(at("tag:Time_Controller").get<Text>()->color, Color::white());
    run("run 1.5"); // below ten seconds again
    EXPECT_NE(at("tag:Time_Controller").get<Text>()->color, Color::white());
}

TEST_F(Level, LevelEndSavesOnceAndReturnsToTheMenuThreeSecondsLater) {
    startVulcanLevel();
    at("Bola").setPosition(at("Goal").position());
    // The end falls between about 118.9 and 119.1 seconds of play, so the two checks of the banner
    // stand on either side of it.
    run("frames 2\nrun 118.9");
    EXPECT_FALSE(at("Canvas/TimeOutText").activeSelf());
    run("run 0.2");
    EXPECT_TRUE(at("Canvas/TimeOutText").activeSelf());
    run("run 2.8");
    EXPECT_EQ(rt->sceneName(), "Phase_Cave");
    // The goal's 5 points are not stored yet; they are found only once the menu is back.
    EXPECT_EQ(rt->store().getInt("scoreLvl1Vulcan"), 0);
    run("run 0.3");
    EXPECT_EQ(rt->sceneName(), "Menu");
    EXPECT_EQ(rt->store().getInt("scoreLvl1Vulcan"), 5);
    EXPECT_EQ(rt->store().getInt("timeTotal"), 2); // saved once, though many end sequences ran
    EXPECT_TRUE(rt->store().hasKey("scoreSpaceCoinsTotalRanking"));
}

TEST_F(Level, MusicOffMutesTheLevelMusicAtLoad) {
    run("load Menu\nset Options_Menu.gameMusic false\nset VulcanLoad_Phase.lvlSelected 1\nload Phase_Cave");
    EXPECT_TRUE(at("tag:MainCamera").get<AudioSource>()->mute);
    // Switching the option on during play does not unmute the source: the choice made before the
    // load holds for this level.
    run("set Options_Menu.gameMusic true\nframes 5");
    EXPECT_TRUE(at("tag:MainCamera").get<AudioSource>()->mute);
}

} // namespace
