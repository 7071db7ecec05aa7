// Demo mode: 30 s idle on the menu starts the autopilot in a level under a "DEMO" banner; the
// player's store file and the class-wide state come out of it as they went in.
#include "app/Demo.h"
#include "headless/Runner.h"
#include "platform/StateRegistry.h"
#include "platform/TempDir.h"
#include "platform/Ui.h"
#include "start/ProgramStart.h"
#include "state/Planet.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tether::test {
namespace {

class DemoMode : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        storeFile = dir / "settings.db";
        {
            Store s(storeFile);
            s.setInt("scoreLvl1Vulcan", 20); // level 2 unlocked
            s.setInt("scoreLvl2Vulcan", 3);
        }
        rt = startProgram(storeFile, "", 4, error);
        ASSERT_TRUE(rt) << error;
        demo = std::make_unique<app::Demo>(*rt);
        before = rt->store().all();
        stateBefore = StateRegistry::instance().dump();
    }
    void frames(double seconds) {
        for (int f = 0; f < int(seconds * 60 + 0.5); ++f) {
            demo->beforeFrame(ScriptRunner::kFrame);
            rt->frame(ScriptRunner::kFrame);
            demo->afterFrame();
        }
    }
    void expectUntouched() {
        EXPECT_EQ(rt->store().path(), storeFile);
        EXPECT_EQ(rt->store().all(), before);
        EXPECT_EQ(Store(storeFile).all(), before); // the file itself
        EXPECT_EQ(StateRegistry::instance().dump()["GlobalControl.scoreLvl1Vulcan"],
                  stateBefore["GlobalControl.scoreLvl1Vulcan"]);
        EXPECT_EQ(StateRegistry::instance().dump()["ScoreControle.score"], stateBefore["ScoreControle.score"]);
    }
    TempDir dir;
    std::string storeFile;
    std::unique_ptr<Runtime> rt;
    std::unique_ptr<app::Demo> demo;
    std::map<std::string, int> before;
    nlohmann::json stateBefore;
};

TEST_F(DemoMode, AWholeLevelPlaysAndSavesNothing) {
    frames(29.5);
    EXPECT_FALSE(demo->playing());
    frames(1);
    ASSERT_TRUE(demo->playing());
    frames(0.1);
    const std::optional<Planet> planet = planetOfScene(rt->sceneName());
    ASSERT_TRUE(planet) << rt->sceneName();
    // The unlocked ones: the first of every planet, and Vulcan's second.
    const std::optional<std::string> level = selectedLevel(*planet);
    ASSERT_TRUE(level);
    EXPECT_TRUE(*level == "1" || (*planet == Planet::Vulcan && *level == "2")) << *level;
    Object* banner = rt->findPath("Canvas/DemoBanner");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->get<Text>()->text, "DEMO");
    frames(125); // the time-out saves the level's best score, in the demo's store only
    EXPECT_FALSE(demo->playing());
    EXPECT_EQ(rt->sceneName(), "Menu");
    EXPECT_EQ(rt->findPath("Canvas/ResultsCard"), nullptr) << "a demo's end shows no results card";
    expectUntouched();
}

TEST_F(DemoMode, InputKeepsTheMenuAndEndsTheDemo) {
    frames(20);
    rt->input().push({InputEvent::Kind::KeyDown, 0, {}, "A"});
    frames(0.1);
    rt->input().push({InputEvent::Kind::KeyUp, 0, {}, "A"});
    frames(20);
    EXPECT_FALSE(demo->playing()) << "the idle time starts again at each input";
    frames(11);
    ASSERT_TRUE(demo->playing());
    frames(5);
    demo->stop(); // what the window does at a touch, click or key
    EXPECT_FALSE(demo->playing());
    EXPECT_EQ(rt->sceneName(), "Menu");
    expectUntouched();
}

} // namespace
} // namespace tether::test
