/*
 * Checks how a finished level's score becomes saved progress. A test puts a named cave object into
 * a planet controller's mapa, may set the chosen level's text, and calls the planet's save method.
 * That method picks the store key from both and writes only a score above the stored best. The
 * tests then read the results from the store, the Ranking totals and the GlobalControl mirror. The
 * last test covers the GlobalControl object that stays across scene loads.
 */
#include "GameFixture.h"

#include "level/ScoreControle.h"
#include "menus/Load_Phase.h"
#include "planets/VulcanPhase_Controller.h"
#include "planets/WindPhase_Controller.h"
#include "state/GlobalControl.h"
#include "state/Ranking.h"

using namespace tether;

namespace {

class SavedProgress : public test::GameFixture {
protected:
    // Stands in for a loaded level: the save methods go by the name of the object that mapa refers
    // to.
    void cave(const std::string& name, Ref<Object>& mapa) { mapa = &rt->create(name); }
};

// One row of the save table: what is stored and played, and which key, if any, must change.
struct SaveCase {
    const char* cave;
    const char* selected; // nullptr: no level chosen
    int storedBefore;
    int score;
    const char* savedKey; // nullptr: nothing written
};

TEST_F(SavedProgress, VulcanBestScoreSaveByCaveAndLevelText) {
    const SaveCase cases[] = {
        {"Vulcan1_Cave(Clone)", "1", 0, 10, "scoreLvl1Vulcan"},
        {"Vulcan1_Cave(Clone)", "1", 10, 10, nullptr}, // equal to the best: nothing
        {"Vulcan1_Cave(Clone)", "1", 0, 0, nullptr},   // 0 is not above an absent 0
        {"Vulcan1_Cave(Clone)", "1", 12, 11, nullptr},
        {"Vulcan3_Cave(Clone)", "27", 0, 5, nullptr}, // level 27 was played, not level 3
        {"Vulcan2_Cave(Clone)", "1", 0, 5, nullptr},
        {"Vulcan5_Cave(Clone)", nullptr, 0, 5, "scoreLvl5Vulcan"}, // none chosen: the cave decides
        {"V_1(Clone)", "8", 0, 20, "scoreLvl8Vulcan"},
        {"V_1(Clone)", "9", 0, 20, "scoreLvl9Vulcan"},
        {"V_1(Clone)", "12", 0, 20, nullptr}, // level 12 is not in the first shared cave
        {"V_5(Clone)", "30", 0, 20, "scoreLvl30Vulcan"},
        {"Other_Cave(Clone)", "1", 0, 20, nullptr},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(std::string(c.cave) + " / " + (c.selected ? c.selected : "none"));
        rt->store().deleteAll();
        // Reset along with the store, so that each saving row starts at zero and ends at exactly
        // 2.
        Ranking::timeTotal = 0;
        if (c.savedKey && c.storedBefore) rt->store().setInt(c.savedKey, c.storedBefore);
        // Rows that save nothing put their old best under level 1. It matters where level 1 is
        // played: a score of 11 against a stored 12 must leave the store as it was.
        if (!c.savedKey) rt->store().setInt("scoreLvl1Vulcan", c.storedBefore);
        cave(c.cave, VulcanPhase_Controller::mapa);
        VulcanLoad_Phase::lvlSelected = c.selected ? std::optional<std::string>(c.selected) : std::nullopt;
        // Taken after the old best is stored, so the comparison covers the entire store, including
        // the times and totals.
        auto before = rt->store().all();
        ScoreControle::setScoreLevelVulcan(c.score);
        if (!c.savedKey) {
            EXPECT_EQ(rt->store().all(), before);
            continue;
        }
        EXPECT_EQ(rt->store().getInt(c.savedKey), c.score);
        EXPECT_EQ(rt->store().getInt("timeTotal"), 2);
    }
}

TEST_F(SavedProgress, EachNewBestAddsTwoMinutesAndTheTotalIsTheSumOfAllKeys) {
    rt->store().setInt("scoreLvl5Dark", 7);
    rt->store().setInt("scoreLvl12Water", 30);
    // No level text is set here, so the cave's name alone picks level 2.
    cave("Vulcan2_Cave(Clone)", VulcanPhase_Controller::mapa);
    ScoreControle::setScoreLevelVulcan(15);
    ScoreControle::setScoreLevelVulcan(20); // a better score again
    ScoreControle::setScoreLevelVulcan(20); // the same: nothing
    // Two of the three calls beat the best, 15 over 0 and 20 over 15, so 2 + 2 = 4.
    EXPECT_EQ(rt->store().getInt("timeTotal"), 4);
    // The 20 replaces the 15 rather than adding to it: 7 + 30 + 20 = 57. The Dark and Water bests
    // count although neither planet was played here.
    EXPECT_EQ(rt->store().getInt("scoreTotalRanking"), 7 + 30 + 20);
    EXPECT_EQ(Ranking::scoreTotalVulcan, 20);
    EXPECT_EQ(Ranking::scoreTotalDark, 7);
    EXPECT_EQ(GlobalControl::mirror(Planet::Vulcan, 2), 20);
}

TEST_F(SavedProgress, WindSharedCaveUsesTheSelectedText) {
    cave("W_1(Clone)", WindPhase_Controller::mapa);
    // The name W_1 does not give the level by itself; the text "8" leads to the key scoreLvl8Wind.
    WindLoad_Phase::lvlSelected = "8";
    ScoreControle::setScoreLevelWind(5);
    EXPECT_EQ(rt->store().getInt("scoreLvl8Wind"), 5);
}

TEST_F(SavedProgress, TheFirstGlobalControlHoldsAllPlanetsAndLaterCopiesGo) {
    run("load Menu");
    // This pointer is used again after the second load, which is sound only because the object
    // survives scene loads.
    Object* first = rt->find("GlobalControl");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->survivesSceneLoads());
    run("load Menu"); // the menu again brings its own copy, which removes itself
    int copies = 0;
    // Counts over all objects, because find() returns a single one and would not reveal a second
    // copy.
    for (Object* o : rt->allObjects())
        if (o->name() == "GlobalControl") copies++;
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(GlobalControl::VulcanInstance.get(), GlobalControl::DarkInstance.get());
    // Compares addresses: the one that remains must be the first object, not the newer copy.
    EXPECT_EQ(&GlobalControl::VulcanInstance->object(), first);
}

} // namespace
