// The menus through the runtime: level-page and ship unlocks, page changes,
// the ranking totals, and pausing with Escape whatever the frame's steps.
#include "GameFixture.h"

#include "menus/Load_Phase.h"
#include "menus/MenuFocus.h"
#include "menus/Nave_Menu.h"
#include "menus/Pause_Menu.h"
#include "platform/Ui.h"
#include "player/PlayerCube2D.h"
#include "state/Ranking.h"

#include <climits>
#include <map>

using namespace tether;

namespace {

class Menus : public test::GameFixture {
protected:
    // Opens the Vulcan level page with these stored best scores.
    void openVulcanPage(const std::map<int, int>& scores) {
        for (auto [level, score] : scores)
            run("store set scoreLvl" + std::to_string(level) + "Vulcan " + std::to_string(score));
        run("load Menu\ntap Canvas/StartMenu/PlayButton\ntap Canvas/PlanetCarousel/PlanetVulcan/LevelsButton");
    }
    bool shown(const std::string& path) { return at(path).activeSelf(); }
    std::string text(const std::string& path) { return at(path).get<Text>()->text; }
    VulcanLoad_Phase& page() { return *at("Canvas/VulcanLevels").get<VulcanLoad_Phase>(); }
};

struct UnlockCase {
    std::map<int, int> scores;
    std::array<bool, 4> buttons; // ph2 ... ph5 (each with its line)
    bool next;
};

TEST_F(Menus, LevelButtonsOpenByTheirRules) {
    const UnlockCase cases[] = {
        {{}, {false, false, false, false}, false},
        {{{1, 15}}, {true, false, false, false}, false},
        {{{1, 14}}, {false, false, false, false}, false},
        {{{1, 15}, {2, 15}}, {true, true, false, false}, false},
        {{{1, 40}, {2, 14}}, {true, false, false, false}, false},
        {{{1, 15}, {2, 15}, {3, 15}, {4, 15}, {5, 15}}, {true, true, true, true}, true},
        {{{1, 15}, {2, 15}, {3, 15}, {4, 15}, {5, 14}}, {true, true, true, true}, false},
        // A later page's rule opens the shared row too.
        {{{11, 15}, {12, 15}, {13, 15}}, {true, true, true, false}, false},
    };
    for (const UnlockCase& c : cases) {
        TearDown(); // each case is a fresh program start
        SetUp();
        openVulcanPage(c.scores);
        for (int j = 0; j < 4; ++j) {
            std::string k = std::to_string(j + 2), line = std::to_string(j + 1);
            EXPECT_EQ(shown("Canvas/VulcanLevels/ph" + k), c.buttons[size_t(j)]) << "ph" << k;
            EXPECT_EQ(shown("Canvas/VulcanLevels/LinePhase" + line), c.buttons[size_t(j)]) << "line " << line;
        }
        EXPECT_EQ(shown("Canvas/VulcanLevels/NextPageButton"), c.next);
        EXPECT_FALSE(shown("Canvas/VulcanLevels/PrevPageButton"));
        EXPECT_TRUE(shown("Canvas/VulcanLevels/ph1"));
    }
}

TEST_F(Menus, AButtonOpenedByTwoPagesCarriesOneClickAction) {
    openVulcanPage({{1, 15}, {6, 15}});
    ASSERT_TRUE(shown("Canvas/VulcanLevels/ph2"));
    EXPECT_EQ(at("Canvas/VulcanLevels/ph2").get<Button>()->onClick.size(), 1u);
    EXPECT_EQ(at("Canvas/VulcanLevels/ph1").get<Button>()->onClick.size(), 1u);
}

TEST_F(Menus, PagesMoveAndButtonsFollowTheirLevels) {
    openVulcanPage({{1, 15}, {2, 15}, {3, 15}, {4, 15}, {5, 15}, {6, 20}, {10, 15}});
    run("tap Canvas/VulcanLevels/NextPageButton");
    EXPECT_EQ(text("Canvas/VulcanLevels/Title"), "Vulcan 2");
    EXPECT_EQ(text("Canvas/VulcanLevels/Score1"), "20");
    EXPECT_EQ(VulcanLoad_Phase::lvlNumber1, 6);
    EXPECT_TRUE(shown("Canvas/VulcanLevels/ph2"));            // S(6) = 20
    EXPECT_FALSE(shown("Canvas/VulcanLevels/ph3"));           // S(7) = 0
    EXPECT_TRUE(shown("Canvas/VulcanLevels/NextPageButton")); // S(10) alone decides here
    EXPECT_TRUE(shown("Canvas/VulcanLevels/PrevPageButton"));
    run("tap Canvas/VulcanLevels/ph2\nframes 1");
    EXPECT_EQ(VulcanLoad_Phase::lvlSelected, "7");
}

TEST_F(Menus, NextPageStaysWhenThePageBeforeWasNotPlayedWellEnough) {
    // Page 2 totals 35: its next-page button shows (S(10) > 14) but page 3
    // must not take the title while the row still starts levels 6-10.
    openVulcanPage({{1, 15}, {2, 15}, {3, 15}, {4, 15}, {5, 15}, {6, 20}, {10, 15}});
    run("tap Canvas/VulcanLevels/NextPageButton\ntap Canvas/VulcanLevels/NextPageButton");
    EXPECT_EQ(page().nLvlPhase, 2);
    EXPECT_EQ(text("Canvas/VulcanLevels/Title"), "Vulcan 2");
    EXPECT_EQ(text("Canvas/VulcanLevels/Score1"), "20");
    EXPECT_EQ(VulcanLoad_Phase::lvlNumber1, 6);
    // After a ranking reset the mirrors still hold what the page opened with.
    run("store clear\ncall Canvas/VulcanLevels selectPreviousLvlButton\ncall Canvas/VulcanLevels selectNextLvlButton");
    EXPECT_EQ(page().nLvlPhase, 2);
    EXPECT_EQ(VulcanLoad_Phase::lvlNumber1, 6);
    EXPECT_EQ(text("Canvas/VulcanLevels/Score1"), "0");
}

// Each level page is made by the class name its planet's definition gives; a
// name that no class bears makes nothing.
TEST_F(Menus, EachPlanetsLevelPageIsMadeFromItsDefinition) {
    run("load Menu");
    for (Planet p : kPlanets) {
        const Load_Phase* page = at(std::string("Canvas/") + planetName(p) + "Levels").get<Load_Phase>();
        ASSERT_NE(page, nullptr) << planetName(p);
        EXPECT_EQ(page->behaviourClass().name, planetDef(p).levelPageClass);
        EXPECT_EQ(page->planetOfPage(), p);
    }
    Object& o = rt->create("Spare");
    EXPECT_EQ(o.addBehaviour("NoSuchLoad_Phase"), nullptr);
    EXPECT_TRUE(o.components().empty());
}

TEST_F(Menus, PlanetsWithoutTheirSceneLeadToThePlaceholder) {
    run("load Menu\ntap Canvas/StartMenu/PlayButton\ntap Canvas/PlanetCarousel/NextButton\n"
        "tap Canvas/PlanetCarousel/PlanetWind/LevelsButton\ntap Canvas/WindLevels/ph1\nframes 1");
    if (Registry::instance().sceneIndex("Wind_Planet2D") >= 0) {
        EXPECT_EQ(rt->sceneName(), "Wind_Planet2D");
    } else {
        EXPECT_EQ(rt->sceneName(), kPlaceholderScene);
        EXPECT_EQ(text("Canvas/Title"), "Wind");
    }
    EXPECT_EQ(WindLoad_Phase::lvlSelected, "1");
}

TEST_F(Menus, RankingTotalsAreNotDoubledByASecondSum) {
    run("store set scoreLvl1Vulcan 20\nstore set scoreLvl2Vulcan 25\nload Menu\nframes 1");
    EXPECT_EQ(rt->store().getInt("VulcanInstanceScorePhaseVulcan"), 45);
    run("call Ranking setScorePhasesTotal");
    EXPECT_EQ(Ranking::scoreTotalVulcan, 45);
    EXPECT_EQ(Ranking::scoreTotalRanking, 45);
    EXPECT_EQ(rt->store().getInt("VulcanInstanceScorePhaseVulcan"), 45);
}

TEST_F(Menus, SumsOfDamagedStoredValuesAreClampedNotWrapped) {
    run("store set scoreLvl1Vulcan 2147483647\nstore set scoreLvl2Vulcan 2147483647\nstore set timeTotal 2147483647\n"
        "store set scoreLvl30Vulcan 20\nstore set scoreLvl30Wind 20\n"
        "store set scoreLvl1Wind 2147483647\nload Menu\nframes 1");
    EXPECT_EQ(Ranking::scoreTotalVulcan, INT_MAX);
    EXPECT_EQ(rt->store().getInt("VulcanInstanceScorePhaseVulcan"), INT_MAX);
    EXPECT_EQ(Ranking::scoreTotalRanking, INT_MAX);
    Ranking::setScoreTotalTimeRanking();
    EXPECT_EQ(rt->store().getInt("timeTotal"), INT_MAX);
    EXPECT_EQ(rt->store().getInt("scoreTotalRanking"), INT_MAX);
    // The two planet totals add up past 32 bits: ships 2 and 3 open, not wrap shut.
    run("load Menu\nframes 1");
    EXPECT_TRUE(shown("Canvas/NaveMenu/Nave2"));
    EXPECT_FALSE(shown("Canvas/NaveMenu/Nave4"));
}

struct ShipCase {
    std::map<std::string, int> store;
    std::array<bool, 5> shipsShown; // ships 2 ... 6
};

TEST_F(Menus, ShipsOpenByPlanetTotals) {
    auto planets = [](int v, int w, int wt, int l, int last) {
        std::map<std::string, int> s{{"VulcanInstanceScorePhaseVulcan", v},
                                     {"WindInstanceScorePhaseWind", w},
                                     {"WaterInstanceScorePhaseWater", wt},
                                     {"LightInstanceScorePhaseLight", l}};
        for (const char* p : {"Vulcan", "Wind", "Water", "Light"}) s[std::string("scoreLvl30") + p] = last;
        return s;
    };
    const ShipCase cases[] = {
        {{}, {false, false, false, false, false}},
        {planets(450, 450, 0, 0, 15), {true, true, false, false, false}},
        {planets(450, 449, 0, 0, 15), {false, false, false, false, false}},
        {planets(450, 450, 450, 0, 15), {true, true, true, true, false}},
        {planets(450, 450, 450, 450, 15), {true, true, true, true, true}},
        {planets(450, 450, 450, 450, 14), {false, false, false, false, false}},
    };
    for (const ShipCase& c : cases) {
        TearDown(); // each case is a fresh program start
        SetUp();
        // The ranking stores the totals from the level scores on load: give it levels that add up to them.
        for (auto& [key, value] : c.store) {
            if (key.find("InstanceScorePhase") == std::string::npos) continue;
            std::string planet = key.substr(0, key.find("Instance"));
            run("store set scoreLvl29" + planet + " " + std::to_string(value - c.store.at("scoreLvl30" + planet)));
        }
        for (auto& [key, value] : c.store)
            if (key.rfind("scoreLvl30", 0) == 0) run("store set " + key + " " + std::to_string(value));
        run("load Menu\nframes 1");
        for (int k = 2; k <= 6; ++k)
            EXPECT_EQ(shown("Canvas/NaveMenu/Nave" + std::to_string(k)), c.shipsShown[size_t(k - 2)]) << "ship " << k;
        EXPECT_TRUE(shown("Canvas/NaveMenu/Nave1"));
    }
}

TEST_F(Menus, TheChosenShipStaysChosenAcrossALevel) {
    run("store set scoreLvl30Vulcan 450\nstore set scoreLvl30Wind 450\nstore set scoreLvl30Water 450\nload "
        "Menu\nframes 1");
    run("tap Canvas/StartMenu/ShipsButton\ntap Canvas/NaveMenu/Nave4");
    EXPECT_EQ(at("Canvas/NaveMenu/Nave4").get<Image>()->color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(at("Canvas/NaveMenu/Nave1").get<Image>()->color, Color::white());
    run("set VulcanLoad_Phase.lvlSelected 1\nload Phase_Cave\nframes 2");
    EXPECT_NE(rt->find("Nave_4(Clone)"), nullptr);
    run("load Menu\nframes 1");
    EXPECT_EQ(at("Canvas/NaveMenu/Nave4").get<Image>()->color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(Nave_Menu::selectedPanel.get(), &at("Canvas/NaveMenu/Nave4"));
}

// Escape is kept until the next physics step and acts once per press: it
// pauses, and a second press resumes.
TEST_F(Menus, EscapePausesOnceWhateverTheFrameHolds) {
    using K = InputEvent::Kind;
    struct Case {
        double frame; // the length of the frame in which Escape goes down
        const char* what;
    } cases[] = {{0.005, "a frame without a step"}, {0.02, "one step"}, {0.045, "two steps"}};
    for (const Case& c : cases) {
        TearDown(); // each case is a fresh program start
        SetUp();
        startVulcanLevel();
        run("frames 3");
        rt->frame(0.013); // leaves the next step due only after a short frame
        rt->input().push({K::KeyDown, 0, {}, "Escape"});
        rt->frame(c.frame);
        rt->input().push({K::KeyUp, 0, {}, "Escape"});
        rt->frame(1.0 / 60);
        rt->frame(1.0 / 60);
        EXPECT_TRUE(Pause_Menu::GameIsPaused) << c.what;
        EXPECT_EQ(rt->timeScale(), 0) << c.what;
        EXPECT_TRUE(at("Canvas/PausePanel").activeSelf()) << c.what;
        rt->input().push({K::KeyDown, 0, {}, "Escape"});
        rt->frame(c.frame);
        rt->input().push({K::KeyUp, 0, {}, "Escape"});
        rt->frame(1.0 / 60);
        rt->frame(1.0 / 60);
        EXPECT_FALSE(Pause_Menu::GameIsPaused) << c.what;
        EXPECT_EQ(rt->timeScale(), 1) << c.what;
        EXPECT_FALSE(at("Canvas/PausePanel").activeSelf()) << c.what;
    }
}

// What the program around the game tells it: focus loss pauses a running level
// only; the back control pauses a level too, goes back a panel on the menu and is
// left to the program (the browser leaves the page) on the start menu.
TEST_F(Menus, FocusLossAndBackReachThePauseAndTheMenus) {
    run("load Menu");
    EXPECT_FALSE(rt->raise(AppEvent::FocusLost)); // the menu has no level to pause
    EXPECT_FALSE(rt->raise(AppEvent::Back));      // nothing to go back to
    run("tap Canvas/StartMenu/ShipsButton\nframes 1");
    ASSERT_TRUE(at("Canvas/NaveMenu").activeSelf());
    EXPECT_TRUE(rt->raise(AppEvent::Back));
    run("frames 1");
    EXPECT_FALSE(at("Canvas/NaveMenu").activeSelf());
    EXPECT_TRUE(at("Canvas/StartMenu").activeInHierarchy());

    for (AppEvent first : {AppEvent::FocusLost, AppEvent::Back}) {
        startVulcanLevel("3");
        EXPECT_TRUE(rt->raise(first));
        EXPECT_TRUE(Pause_Menu::GameIsPaused);
        EXPECT_EQ(rt->timeScale(), 0);
        EXPECT_TRUE(at("Canvas/PausePanel").activeSelf());
        EXPECT_FALSE(rt->raise(AppEvent::FocusLost)); // already paused
        EXPECT_TRUE(rt->raise(AppEvent::Back));       // still taken: back stays in the level
        run("frames 1");
        EXPECT_EQ(rt->sceneName(), "Phase_Cave");
        EXPECT_TRUE(Pause_Menu::GameIsPaused);
        run("tap Canvas/PausePanel/Box/ResumeButton\nframes 1");
        EXPECT_FALSE(Pause_Menu::GameIsPaused);
    }
    EXPECT_TRUE(rt->raise(AppEvent::FocusLost));
    run("tap Canvas/PausePanel/Box/RestartButton\nframes 1");
    EXPECT_EQ(rt->sceneName(), "Phase_Cave");
    EXPECT_EQ(rt->timeScale(), 1);
    EXPECT_FALSE(Pause_Menu::GameIsPaused);
    EXPECT_EQ(VulcanLoad_Phase::lvlSelected, "3");
}

} // namespace

namespace {

class MenuKeys : public test::GameFixture {
protected:
    void key(const std::string& name) { run("key down " + name + "\nframes 1\nkey up " + name + "\nframes 1"); }
    std::string focused() {
        Object* holder = rt->find("MenuFocus");
        Object* o = holder ? holder->get<MenuFocus>()->focused.get() : nullptr;
        return o ? o->path() : "";
    }
};

// The keyboard reaches only what a finger could: the panel on top.
TEST_F(MenuKeys, FocusMovesOverThePanelOnTopAndEscapeGoesBack) {
    run("load Menu");
    key("Tab");
    EXPECT_EQ(focused(), "Canvas/StartMenu/PlayButton");
    EXPECT_TRUE(at("Canvas/FocusRing").activeSelf());
    key("Down");
    EXPECT_EQ(focused(), "Canvas/StartMenu/OptionsButton");
    key("Right");
    EXPECT_EQ(focused(), "Canvas/StartMenu/RankingButton");
    key("Return");
    EXPECT_TRUE(at("Canvas/RankingMenu").activeSelf());
    // The ranking's reset asks first, and the keyboard starts on "No".
    run("tap Canvas/RankingMenu/ResetButton");
    key("Tab");
    EXPECT_EQ(focused(), "Canvas/ConfirmReset/Box/NoButton");
    key("Space");
    EXPECT_FALSE(at("Canvas/ConfirmReset").activeSelf());
    key("Escape");
    EXPECT_FALSE(at("Canvas/RankingMenu").activeSelf());
    // A touch hides the focus again.
    run("tap Canvas/StartMenu/OptionsButton");
    EXPECT_FALSE(at("Canvas/FocusRing").activeSelf());
    key("Tab");
    key("Return"); // focus starts at the top: the back button
    EXPECT_FALSE(at("Canvas/OptionsMenu").activeSelf());
}

// Closing a panel puts the focus back on the control that opened it.
TEST_F(MenuKeys, FocusComesBackToTheButtonThatOpenedAPanel) {
    run("load Menu");
    key("Tab");
    key("Down");
    ASSERT_EQ(focused(), "Canvas/StartMenu/OptionsButton");
    key("Return");
    ASSERT_TRUE(at("Canvas/OptionsMenu").activeSelf());
    key("Escape");
    EXPECT_FALSE(at("Canvas/OptionsMenu").activeSelf());
    EXPECT_EQ(focused(), "Canvas/StartMenu/OptionsButton");
    key("Left");
    key("Return");
    ASSERT_TRUE(at("Canvas/NaveMenu").activeSelf());
    key("Escape");
    EXPECT_EQ(focused(), "Canvas/StartMenu/ShipsButton");
    // Two panels deep: the ranking's erase question, then the ranking.
    key("Right");
    key("Right");
    key("Return");
    key("Down");
    ASSERT_EQ(focused(), "Canvas/RankingMenu/ResetButton");
    key("Return");
    key("Escape"); // "No"
    EXPECT_EQ(focused(), "Canvas/RankingMenu/ResetButton");
    key("Escape");
    EXPECT_EQ(focused(), "Canvas/StartMenu/RankingButton");
}

// Escape with nothing to go back to asks "Quit?" where the program can be left.
TEST_F(MenuKeys, EscapeOnTheStartMenuAsksToQuitWhereThatIsAllowed) {
    run("load Menu");
    key("Escape"); // a browser tab: nothing to ask
    EXPECT_FALSE(at("Canvas/QuitConfirm").activeSelf());
    EXPECT_EQ(focused(), "Canvas/StartMenu/PlayButton");
    rt->setQuitAllowed(true);
    key("Escape");
    ASSERT_TRUE(at("Canvas/QuitConfirm").activeSelf());
    EXPECT_EQ(focused(), "Canvas/QuitConfirm/Box/NoButton");
    key("Return");
    EXPECT_FALSE(at("Canvas/QuitConfirm").activeSelf());
    EXPECT_FALSE(rt->quitRequested());
    EXPECT_EQ(focused(), "Canvas/StartMenu/PlayButton");
    key("Escape");
    key("Right");
    key("Return");
    EXPECT_TRUE(rt->quitRequested());
}

} // namespace

namespace {

class Ships : public test::GameFixture {};

// Every ship the panel offers flies, with the speeds its name gives it.
TEST_F(Ships, EachOfTheSixFliesWithItsOwnHandling) {
    const struct { float velY, velZ; } table[] = {{15, 5}, {15, 6}, {16, 5}, {18, 5}, {18, 8}, {20, 10}};
    for (int n = 1; n <= 6; ++n) {
        TearDown();
        SetUp();
        std::string name = "Nave_" + std::to_string(n);
        run("load Menu\nframes 1\nset Nave_Menu.selectedNave " + name +
            "\nset VulcanLoad_Phase.lvlSelected 1\n"
            "load Phase_Cave\nframes 2");
        Object* ship = rt->find(name + "(Clone)");
        ASSERT_NE(ship, nullptr) << name;
        PlayerCube2D* cube = ship->get<PlayerCube2D>();
        ASSERT_NE(cube, nullptr) << name;
        EXPECT_EQ(cube->velY, table[n - 1].velY) << name;
        EXPECT_EQ(cube->velZ, table[n - 1].velZ) << name;
        Vec3 before = ship->position();
        run("press Canvas/ThrustButton\nrun 0.5\nrelease Canvas/ThrustButton");
        EXPECT_GT((ship->position() - before).length(), 1.0f) << name << " did not move under thrust";
    }
}

} // namespace
