// A chosen level whose row was refused, or whose cave cannot be made, is not
// played: the menu comes back at once and says which level and why. A level
// that plays saves its score under its own key only.
#include "GameFixture.h"
#include "platform/TempDir.h"

#include "level/LevelLayout.h"
#include "level/Phase_Controller.h"
#include "level/ScoreControle.h"

#include <regex>

using namespace tether;

namespace {

namespace fs = std::filesystem;

// The game's assets with some rows of the Vulcan table and one cave file changed.
class RefusedLevel : public test::GameFixture {
protected:
    RuntimeConfig config() override {
        fs::copy(TETHER_ASSETS_DIR, assets.path() / "assets", fs::copy_options::recursive);
        const fs::path table = assets.path() / "assets/layouts/vulcan.txt";
        std::string text = test::TempDir::read(table);
        auto change = [&](const std::string& from, const std::string& to) {
            text = std::regex_replace(text, std::regex(from), to, std::regex_constants::format_first_only);
        };
        change(R"(\n1 \| Vulcan1_Cave \| 0 \| [^|]+\|)", "\n1 | Vulcan1_Cave | 0 | nan,nan |");
        change(R"(\n2 \| Vulcan2_Cave \|)", "\n2 | Lost_Cave |");
        change(R"(\n3 \| Vulcan3_Cave \|)", "\n3 | Vulcan2_Cave |");
        change(R"(\n5 \|[^\n]*)", "\n# level 5 has no row");
        test::TempDir::write(table, text);
        test::TempDir::write(assets.path() / "assets/caves/Vulcan4_Cave.json", "{\"width\": 3");
        clearLayoutCache();
        RuntimeConfig cfg = GameFixture::config();
        cfg.assetsRoot = (assets.path() / "assets").string();
        return cfg;
    }
    void TearDown() override {
        GameFixture::TearDown();
        clearLayoutCache();
    }
    // What a level end writes: best scores, the ranking totals and the coins.
    std::map<std::string, int> progress() {
        std::map<std::string, int> out;
        for (auto& [k, v] : rt->store().all())
            if (k.starts_with("score") || k == "timeTotal") out[k] = v;
        return out;
    }
    std::string menuNote() {
        const nlohmann::json d = dump();
        for (auto& o : d["objects"])
            if (o["path"] == "Canvas/StartMenu/NotLoaded")
                return o["active"] ? o["components"]["Text"]["text"].get<std::string>() : "(hidden)";
        return "(none)";
    }

    test::TempDir assets;
};

TEST_F(RefusedLevel, ALevelThatCannotBeLoadedIsNotPlayedAndTheMenuSaysWhy) {
    struct Case {
        const char* level;
        const char* why; // after "Vulcan level N could not be loaded: "
    };
    const Case cases[] = {
        {"1", "layouts/vulcan.txt:5: start position: 'nan,nan' is not a position x,y"},
        {"2", "its cave 'Lost_Cave' cannot be made: no template named 'Lost_Cave'"},
        {"4", "its cave 'Vulcan4_Cave' cannot be made: caves/Vulcan4_Cave.json"},
        {"5", "layouts/vulcan.txt has no row for level 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        run("store set scoreLvl1Vulcan 7");
        startVulcanLevel(c.level);
        EXPECT_EQ(rt->sceneName(), "Menu") << "the menu loads in the level's place";
        const std::string said = std::string("Vulcan level ") + c.level + " could not be loaded: " + c.why;
        EXPECT_EQ(menuNote().substr(0, said.size()), said);
        EXPECT_EQ(ScoreControle::score, 0);
        run("frames 2");
        EXPECT_EQ(progress(), (std::map<std::string, int>{{"scoreLvl1Vulcan", 7}})) << "nothing saved";
        EXPECT_EQ(Phase_Controller::levelNotLoaded, "") << "said once";
        run("load Menu");
        EXPECT_EQ(menuNote(), "(hidden)");
    }
    // The other levels still play.
    startVulcanLevel("6");
    EXPECT_EQ(rt->sceneName(), "Phase_Cave");
}

TEST_F(RefusedLevel, AScoreIsSavedOnlyUnderTheLevelPlayed) {
    // Level 3's row names level 2's cave: its score is not level 2's.
    startVulcanLevel("3");
    ASSERT_EQ(rt->sceneName(), "Phase_Cave");
    ScoreControle::setScoreLevelVulcan(25); // as the level end does
    EXPECT_EQ(rt->store().getInt("scoreLvl2Vulcan"), 0);
    EXPECT_EQ(rt->store().getInt("scoreLvl3Vulcan"), 0);
    EXPECT_EQ(rt->store().getInt("timeTotal"), 0);
}

} // namespace
