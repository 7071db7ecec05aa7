/*
 * Checks the registry of class-wide fields, which outlive any one object: their start values,
 * their reset and the refusal of bad values. The tests change fields through the script command
 * "set" and read them back through the registry's JSON dump or the C++ static itself. Since the
 * fields are shared by the whole process, the tests count on starting from the start values.
 */
#include "GameFixture.h"

#include "player/Bola.h"

using nlohmann::json;

namespace {

class ClassWideState : public tether::test::GameFixture {};

TEST_F(ClassWideState, StartValuesAreThoseOfAFreshProgram) {
    json state = tether::StateRegistry::instance().dump();
    const json zeros5 = json::parse("[[0,0],[0,0],[0,0],[0,0],[0,0]]");
    // A null stands for a field with nothing chosen, which differs from an empty text or 0.
    const std::vector<std::pair<std::string, json>> table = {
        {"VulcanLoad_Phase.lvlSelected", nullptr},
        {"DarkLoad_Phase.lvlSelected", nullptr},
        {"WindPhase_Controller.mapa", nullptr},
        {"Nave_Menu.selectedNave", nullptr},
        {"Options_Menu.gameMusic", true},
        {"Options_Menu.gameEffects", true},
        {"Bola.weight", 1},
        {"Bola.atirar", false},
        {"ScoreControle.score", 0},
        {"GoalController.positions", zeros5},
        {"HealItem.positions", zeros5},
        {"SpaceCoin_Controller.positions", zeros5},
        {"HealShieldItem.positions", json::parse("[[0,0],[0,0]]")},
        {"SpaceCoin_Controller.spaceCoinScore", 0},
        {"DarkPhase_Controller.isActivatedHealthShield", false},
        {"HealthShield.maxHealth", 50},
        {"Phase_Controller.countHealItem", 10},
        {"GlobalControl.scoreLvl30Dark", 0},
        {"Ranking.timeTotal", 0},
    };
    for (auto& [name, expected] : table) {
        // Must come before the lookup: operator[] on a non-const JSON object adds a missing name
        // as null, which would then pass in the rows that expect null.
        ASSERT_TRUE(state.contains(name)) << name;
        EXPECT_EQ(state[name], expected) << name;
    }
}

TEST_F(ClassWideState, OneCallRestoresEveryFieldToItsStartValue) {
    json before = tether::StateRegistry::instance().dump();
    run("set Bola.weight 3\nset Options_Menu.gameMusic false\nset VulcanLoad_Phase.lvlSelected 7\n"
        "set Nave_Menu.selectedNave Nave_4\nset GoalController.positions [[1,2],[3,4],[5,6],[7,8],[9,10]]");
    // Reads the static directly, to show that "set" reaches the real field.
    EXPECT_EQ(Bola::weight, 3);
    // Without this, the last check would also pass if the commands had changed nothing.
    EXPECT_NE(tether::StateRegistry::instance().dump(), before);
    tether::resetClassWideState();
    EXPECT_EQ(tether::StateRegistry::instance().dump(), before);
}

TEST_F(ClassWideState, BadValuesAreRefusedWithAReason) {
    // One row for each kind of refusal: not a number, not a boolean, an unknown ship, one pair
    // where the field holds two, and an unknown field.
    const std::vector<std::string> bad = {"set Bola.weight heavy", "set Bola.atirar maybe",
                                          "set Nave_Menu.selectedNave Nave_9", "set HealShieldItem.positions [[1,2]]",
                                          "set Nobody.field 1"};
    std::ostringstream out;
    for (auto& line : bad) {
        std::string error;
        EXPECT_FALSE(runner->runLine(line, out, error)) << line;
        EXPECT_FALSE(error.empty()) << line;
    }
    // Still the start value, so the refused "heavy" did not leave a partial change.
    EXPECT_EQ(Bola::weight, 1);
}

} // namespace
