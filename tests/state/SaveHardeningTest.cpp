// Saved progress under hostile values and failures: sums of huge stored bests,
// heals that would overflow, and a level-end save that cannot be completed.
#include "GameFixture.h"

#include "level/ScoreControle.h"
#include "planets/VulcanPhase_Controller.h"
#include "player/Health.h"
#include "state/Ranking.h"

#include <sqlite3.h>

#include <climits>
#include <filesystem>
#include <random>

using namespace tether;

namespace {

class Hostile : public test::GameFixture {};

TEST_F(Hostile, RankingSumsOfHugeBestsHoldToTheIntRange) {
    for (Planet p : kPlanets)
        for (int n = 1; n <= kLevelsPerPlanet; ++n) rt->store().setInt(scoreKey(p, n), INT_MAX - 1);
    rt->store().setInt("timeTotal", INT_MAX);
    rt->store().setInt(scoreKey(Planet::Vulcan, 1), 0);
    VulcanPhase_Controller::mapa = &rt->create("Vulcan1_Cave(Clone)");
    ScoreControle::setScoreLevelVulcan(INT_MAX);
    EXPECT_EQ(rt->store().getInt(scoreKey(Planet::Vulcan, 1)), INT_MAX);
    EXPECT_EQ(Ranking::scoreTotalVulcan, INT_MAX);
    EXPECT_EQ(Ranking::scoreTotalDark, INT_MAX);
    EXPECT_EQ(Ranking::scoreTotalRanking, INT_MAX);
    EXPECT_EQ(rt->store().getInt("scoreTotalRanking"), INT_MAX);
    EXPECT_EQ(Ranking::timeTotal, INT_MAX);
    // Negative bests (a hand-edited store) sum the same way.
    for (int n = 1; n <= kLevelsPerPlanet; ++n) rt->store().setInt(scoreKey(Planet::Wind, n), INT_MIN);
    Ranking::setScoreTotalTimeRanking();
    EXPECT_EQ(Ranking::scoreTotalWind, INT_MIN);
}

TEST_F(Hostile, HealingNeverHarms) {
    run("load Health_Lab");
    Health* h = at("Nave_1").get<Health>();
    ASSERT_NE(h, nullptr);
    struct Case {
        int before, amount, after;
    };
    const Case cases[] = {{100, INT_MAX, 100}, {1, INT_MAX, 100}, {50, 30, 80},
                          {50, -1000, 50},     {50, INT_MIN, 50}, {-5, 3, -2}};
    for (const Case& c : cases) {
        h->currentHealth = c.before;
        run("call tag:Player healPlayer " + std::to_string(c.amount));
        EXPECT_EQ(h->currentHealth, c.after) << c.before << " + " << c.amount;
    }
    // Damage has no lower limit, but it does not wrap round either.
    h->currentHealth = -5;
    run("call tag:Player CollisionDamage 2147483647");
    EXPECT_EQ(h->currentHealth, INT_MIN);
    h->currentHealth = 5;
    run("call tag:Player CollisionDamage -2147483648");
    EXPECT_EQ(h->currentHealth, INT_MAX);
    // A message argument past the int range arrives held to it.
    h->currentHealth = 10;
    run("call tag:Player healPlayer 1.2e21");
    EXPECT_EQ(h->currentHealth, 100);
    run("call tag:Player healPlayer nan");
    EXPECT_EQ(h->currentHealth, 100);
}

// A level end whose save cannot be completed leaves nothing of itself half written.
class LevelEndSave : public test::GameFixture {
protected:
    RuntimeConfig config() override {
        path_ = (std::filesystem::temp_directory_path() /
                 ("tether-levelend-" + std::to_string(std::random_device{}()) + ".db"))
                    .string();
        RuntimeConfig cfg;
        cfg.echoLog = false;
        cfg.storePath = path_;
        return cfg;
    }
    void TearDown() override {
        GameFixture::TearDown();
        for (const char* s : {"", "-wal", "-shm"}) std::filesystem::remove(path_ + s);
    }
    void sql(const std::string& statements) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, statements.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    std::string path_;
};

TEST_F(LevelEndSave, IsOneTransaction) {
    // The last write of the level end fails: its earlier writes must not stay.
    sql("CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.key = 'scoreSpaceCoinsTotalRanking' "
        "BEGIN SELECT RAISE(ABORT, 'no room'); END;");
    startVulcanLevel("1");
    run("set ScoreControle.score 20\nrun 124");
    nlohmann::json d = dump();
    EXPECT_EQ(d["scene"], "Menu");
    EXPECT_FALSE(d["store"].contains("scoreLvl1Vulcan")) << d["store"];
    EXPECT_FALSE(d["store"].contains("timeTotal")) << d["store"];
    EXPECT_FALSE(d["store"].contains("scoreTotalRanking")) << d["store"];
    EXPECT_EQ(d["storeStatus"]["saveFailed"], true);
    EXPECT_EQ(d["storeStatus"]["failedWrites"], 1);
    bool said = false;
    for (auto& l : d["log"]) said |= l.get<std::string>().find("progress could not be saved") != std::string::npos;
    EXPECT_TRUE(said) << d["log"];
}

TEST_F(LevelEndSave, AStoredBestOnlyRises) {
    startVulcanLevel("1");
    // Another copy of the game saved a better score while this level ran.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    sqlite3_exec(other, "INSERT INTO settings VALUES('scoreLvl1Vulcan', 20)", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    run("set ScoreControle.score 5\nrun 124");
    nlohmann::json d = dump();
    EXPECT_EQ(d["scene"], "Menu");
    EXPECT_EQ(d["store"]["scoreLvl1Vulcan"], 20);
    EXPECT_EQ(d["storeStatus"]["saveFailed"], false);
}

} // namespace
