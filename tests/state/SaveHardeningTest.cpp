// Saved progress under hostile values and failures: sums of huge stored bests,
// heals that would overflow, and a level-end save that cannot be completed.
#include "GameFixture.h"

#include "../platform/StoreFile.h"
#include "level/ScoreControle.h"
#include "planets/VulcanPhase_Controller.h"
#include "player/Health.h"
#include "state/Ranking.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <map>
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

namespace {

using tether::test::onDisk;

// Another program holds the write lock across the level end: no frame waits for
// it, nothing is lost, and the rows land once it lets go.
TEST_F(LevelEndSave, AHeldWriteLockDelaysNoFrame) {
    startVulcanLevel("1");
    run("set ScoreControle.score 20\nset SpaceCoin_Controller.spaceCoinScore 3\nrun 121.9");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    double slowest = 0;
    auto frame = [&] {
        auto t0 = std::chrono::steady_clock::now();
        run("frames 1");
        slowest =
            std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    };
    for (int i = 0; i < 30 && rt->sceneName() != "Menu"; ++i) frame();
    ASSERT_EQ(rt->sceneName(), "Menu");
    for (int i = 0; i < 120; ++i) frame(); // two seconds on the menu with the lock still held
    // Generous for a loaded machine: the old store waited 2 s per try here.
    EXPECT_LT(slowest, 50.0);
    std::printf("slowest frame with the write lock held: %.2f ms\n", slowest);
    EXPECT_EQ(rt->store().getInt(scoreKey(Planet::Vulcan, 1)), 20); // shown at once
    EXPECT_GT(rt->store().pendingWrites(), 0);
    EXPECT_FALSE(onDisk(path_).count(scoreKey(Planet::Vulcan, 1)));
    EXPECT_NE(dump()["storeStatus"]["notice"].get<std::string>().find("another program"), std::string::npos);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    int frames = 0;
    while (rt->store().pendingWrites() > 0 && frames < 200) frame(), frames++;
    std::printf("landed %d frames after the lock was let go\n", frames);
    EXPECT_LE(frames, Store::kMaxBackoff + 1);
    std::map<std::string, int> disk = onDisk(path_);
    EXPECT_EQ(disk[scoreKey(Planet::Vulcan, 1)], 20);
    EXPECT_EQ(disk["timeTotal"], 2);
    EXPECT_EQ(disk["scoreTotalRanking"], 20);
    EXPECT_EQ(disk["scoreSpaceCoinsTotalRanking"], 3);
    EXPECT_EQ(disk["VulcanInstanceScorePhaseVulcan"], 20);
    EXPECT_EQ(rt->store().failedWrites(), 0);
    EXPECT_EQ(rt->store().notice(), "");
    // Derived totals that come out as they were are not written again.
    run("load Menu");
    EXPECT_EQ(rt->store().pendingWrites(), 0);
}

} // namespace
