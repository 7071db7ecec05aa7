// The store under hostile conditions: saves that belong together, other
// programs writing at once, files it may read but not write, and writes that
// fail. Nothing healthy is ever moved aside, and nothing is lost unreported.
#include "StoreFile.h"
#include "TempDir.h"
#include "Unprivileged.h"
#include "platform/Store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace tether::test {
namespace {

using Lines = std::vector<std::string>;

TEST(StoreTransaction, WritesLandTogetherOrNotAtAll) {
    TempDir dir;
    const std::string path = dir / "settings.db";
    Store s(path);
    s.setInt("timeTotal", 2);
    // A body that stops half-way (here by throwing) leaves nothing of itself.
    EXPECT_THROW(s.transaction([&] {
        s.setInt("scoreLvl1Vulcan", 20);
        s.setInt("timeTotal", 4);
        throw std::runtime_error("killed");
    }),
                 std::runtime_error);
    EXPECT_EQ(s.getInt("timeTotal"), 2);
    EXPECT_FALSE(s.hasKey("scoreLvl1Vulcan"));
    EXPECT_TRUE(s.flush());
    EXPECT_EQ(onDisk(path), (std::map<std::string, int>{{"timeTotal", 2}}));
    // Nested calls join the outer transaction: another program sees all or nothing.
    EXPECT_TRUE(s.transaction([&s] {
        s.setInt("scoreLvl1Vulcan", 20);
        s.transaction([&s] { s.setInt("timeTotal", s.getInt("timeTotal") + 2); });
    }));
    EXPECT_EQ(s.getInt("timeTotal"), 4);     // in memory at once
    EXPECT_EQ(onDisk(path)["timeTotal"], 2); // not yet in the file
    EXPECT_TRUE(s.flush());
    EXPECT_EQ(onDisk(path), (std::map<std::string, int>{{"scoreLvl1Vulcan", 20}, {"timeTotal", 4}}));
    EXPECT_EQ(s.failedWrites(), 0);
}

// When the transaction is written, its reads see the file, which no other
// program changes before its writes land: a best another program saved in the
// meantime is compared with, and a total is added to.
TEST(StoreTransaction, ReadsTheFileUnderTheWriteLockWhenItIsWritten) {
    TempDir dir;
    const std::string path = dir / "settings.db";
    Store s(path);
    s.setInt("scoreLvl1Vulcan", 5);
    s.setInt("coins", 10);
    ASSERT_TRUE(s.flush());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    std::vector<int> otherWrites;
    auto levelEnd = [&s, &otherWrites, other] {
        // Another program tries to write while the body runs: in memory it can,
        // while the body runs on the file it cannot.
        otherWrites.push_back(sqlite3_exec(other, "UPDATE settings SET value = value + 1 WHERE key = 'coins'", nullptr,
                                           nullptr, nullptr));
        if (s.getInt("scoreLvl1Vulcan") < 20) s.setInt("scoreLvl1Vulcan", 20);
        s.setInt("coins", s.getInt("coins") + 3);
    };
    s.transaction(levelEnd);
    EXPECT_EQ(s.getInt("scoreLvl1Vulcan"), 20);
    EXPECT_EQ(s.getInt("coins"), 13);
    // Meanwhile another copy of the game saves a better score.
    ASSERT_EQ(
        sqlite3_exec(other, "UPDATE settings SET value = 99 WHERE key = 'scoreLvl1Vulcan'", nullptr, nullptr, nullptr),
        SQLITE_OK);
    EXPECT_TRUE(s.flush());
    sqlite3_close(other);
    ASSERT_EQ(otherWrites.size(), 2u);
    EXPECT_EQ(otherWrites[0], SQLITE_OK);
    EXPECT_EQ(otherWrites[1], SQLITE_BUSY);
    EXPECT_EQ(onDisk(path), (std::map<std::string, int>{{"coins", 14}, {"scoreLvl1Vulcan", 99}}));
    EXPECT_EQ(s.all(), onDisk(path)); // memory holds what the file holds
}

// Six programs writing at once, each flushing once a frame as the game does:
// every write is there afterwards, and a total they all add to keeps every part.
TEST(StoreTransaction, BusyWritersLoseNothing) {
    TempDir dir;
    const std::string path = dir / "settings.db";
    { Store create(path); }
    constexpr int kWriters = 6, kWrites = 60;
    std::vector<int> failed(kWriters, 0);
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&failed, &path, w] {
            Store s(path, [](const std::string&) {});
            const std::string own = "w" + std::to_string(w);
            for (int i = 0; i < kWrites; ++i) {
                s.transaction([&s, own] {
                    s.setInt(own, s.getInt(own) + 1);
                    s.setInt("coins", s.getInt("coins") + 1);
                });
                s.flush();
            }
            s.flushAtQuit(20);
            failed[size_t(w)] = s.failedWrites();
        });
    for (auto& t : writers) t.join();
    Store check(path);
    for (int w = 0; w < kWriters; ++w) {
        EXPECT_EQ(failed[size_t(w)], 0) << w;
        EXPECT_EQ(check.getInt("w" + std::to_string(w)), kWrites) << w;
    }
    EXPECT_EQ(check.getInt("coins"), kWriters * kWrites);
}

// A write that cannot be saved is retried, then reported and counted.
TEST(StoreTransaction, AFailedWriteIsReportedAndCounted) {
    TempDir dir;
    const std::string path = dir / "settings.db";
    { Store create(path); }
    ASSERT_TRUE(
        sql(path, "CREATE TRIGGER refuse BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'disk says no'); END;"));
    Lines lines;
    Store s(path, [&](const std::string& l) { lines.push_back(l); });
    EXPECT_FALSE(s.saveFailed());
    s.transaction([&] { s.setInt("scoreLvl1Vulcan", 20); });
    s.flush();
    EXPECT_TRUE(s.saveFailed());
    EXPECT_EQ(s.failedWrites(), 1);
    EXPECT_FALSE(s.hasKey("scoreLvl1Vulcan")); // memory holds what the file holds
    EXPECT_EQ(s.pendingWrites(), 0);           // not tried again and again
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("progress could not be saved"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("disk says no"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(path), std::string::npos) << lines[0];
}

// A file another program holds is not written: each write then counts as lost.
TEST(StoreTransaction, WritesToAFileInUseCountAsFailed) {
    TempDir dir;
    const std::string path = dir / "settings.db";
    { Store create(path); }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    Lines lines;
    {
        Store s(path, [&](const std::string& l) { lines.push_back(l); });
        EXPECT_TRUE(s.savesOff());
        s.setInt("timeTotal", 2);
        EXPECT_FALSE(s.transaction([&] { s.setInt("scoreLvl1Vulcan", 5); }));
        EXPECT_EQ(s.getInt("timeTotal"), 2); // for this run
        EXPECT_EQ(s.failedWrites(), 2);
    }
    sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_EQ(lines.size(), 2u); // in use, then the first lost write
    EXPECT_NE(lines[1].find("progress could not be saved"), std::string::npos) << lines[1];
}

// Database files the store fuzzer found (first byte 0: the rest is the file). Each
// is read as the fuzzer reads it: the store opens it, and every key reads back the
// value the full listing gives.
TEST(StoreFuzzFindings, ReadConsistently) {
    const fs::path folder = fs::path(TETHER_FUZZ_REGRESSIONS) / "store_values";
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string bytes = TempDir::read(entry.path());
        ASSERT_FALSE(bytes.empty());
        ASSERT_EQ(bytes[0] % 2, 0) << entry.path() << ": only database files are kept here";
        TempDir dir;
        const std::string path = dir / "settings.db";
        TempDir::write(path, bytes.substr(1));
        Store s(path, [](const std::string&) {});
        for (auto& [k, v] : s.all()) EXPECT_EQ(s.getInt(k), v) << entry.path() << ": " << k;
        s.setInt("timeTotal", 2);
        EXPECT_EQ(s.getInt("timeTotal"), 2) << entry.path();
        files++;
    }
    EXPECT_GT(files, 0);
}

// The quick check passes a file whose key index no longer matches its rows.
TEST(StoreOpen, AnIndexOutOfStepWithItsTableIsDamage) {
    TempDir dir;
    const std::string path = dir / "settings.db";
    TempDir::write(
        path, TempDir::read(fs::path(TETHER_FUZZ_REGRESSIONS) / "store_values/index_out_of_step_with_table").substr(1));
    Lines lines;
    Store s(path, [&](const std::string& l) { lines.push_back(l); });
    EXPECT_FALSE(s.movedAsideTo().empty());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("damaged"), std::string::npos) << lines[0];
}

// A front end reads the rows before its first frame and checks the file after it.
TEST(StoreChecksLater, SettingsHoldAtOnceAndWritesWaitForTheChecks) {
    TempDir dir;
    const std::string path = dir / "settings.db";
    ASSERT_TRUE(sql(path, "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                          "INSERT INTO settings VALUES('scoreLvl1Vulcan', 40);"));
    {
        Store s(path, {}, Store::Checks::Later);
        EXPECT_TRUE(s.checksWaiting());
        EXPECT_EQ(s.getInt("scoreLvl1Vulcan"), 40);
        s.setInt("coins", 3);
        EXPECT_FALSE(s.flush()); // waits for the checks
        EXPECT_EQ(onDisk(path), (std::map<std::string, int>{{"scoreLvl1Vulcan", 40}}));
        s.completeOpen();
        EXPECT_FALSE(s.checksWaiting());
        EXPECT_EQ(s.pendingWrites(), 0);
        EXPECT_EQ(onDisk(path), (std::map<std::string, int>{{"coins", 3}, {"scoreLvl1Vulcan", 40}}));
    }
    {
        Store s(path, {}, Store::Checks::Later);
        s.setInt("coins", 4);
    } // a quit before the checks makes them, then saves
    EXPECT_EQ(onDisk(path), (std::map<std::string, int>{{"coins", 4}, {"scoreLvl1Vulcan", 40}}));
}

// Damage found after the first frame: the file is moved aside as at an open,
// and the new one keeps the rows the game has played on and what it wrote since.
// A file whose rows cannot be read at all is moved aside at the open.
TEST(StoreChecksLater, ADamagedFileIsMovedAsideAndWhatWasPlayedIsKept) {
    auto healthy = [](const std::string& path) {
        ASSERT_TRUE(sql(path, "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                              "INSERT INTO settings VALUES('scoreLvl1Vulcan', 40), ('timeTotal', 2);"));
    };
    auto versions = [&](char write, char read) {
        return [=](const std::string& path) {
            healthy(path);
            std::string bytes = TempDir::read(path);
            bytes[18] = write;
            bytes[19] = read;
            TempDir::write(path, bytes);
        };
    };
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
        bool readable; // its rows can be read before the checks
    };
    const std::vector<Case> cases = {
        {"an index out of step with its table",
         [](const std::string& path) {
             const fs::path fixture = fs::path(TETHER_FUZZ_REGRESSIONS) / "store_values/index_out_of_step_with_table";
             TempDir::write(path, TempDir::read(fixture).substr(1));
         },
         true},
        {"a write version SQLite never writes", versions(3, 1), true},
        {"a read version SQLite never writes", versions(1, 3), false},
        {"garbage", [](const std::string& path) { TempDir::write(path, std::string(8192, '\xff')); }, false},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string path = dir / "settings.db";
        c.make(path);
        const std::string damaged = TempDir::read(path);
        Lines lines;
        Store s(
            path, [&](const std::string& l) { lines.push_back(l); }, Store::Checks::Later);
        EXPECT_EQ(s.getInt("scoreLvl1Vulcan"), c.readable ? 40 : 0) << c.name;
        EXPECT_EQ(lines.size(), c.readable ? 0u : 1u) << c.name;
        s.setInt("timeTotal", 3);
        s.completeOpen();
        ASSERT_FALSE(s.movedAsideTo().empty()) << c.name;
        EXPECT_EQ(TempDir::read(s.movedAsideTo()), damaged) << c.name;
        ASSERT_EQ(lines.size(), c.readable ? 2u : 1u) << c.name;
        EXPECT_NE(lines[0].find("damaged"), std::string::npos) << lines[0];
        if (c.readable) {
            EXPECT_NE(lines[1].find("kept"), std::string::npos) << lines[1];
        }
        EXPECT_FALSE(s.savesOff()) << c.name;
        using Rows = std::map<std::string, int>;
        const Rows kept = c.readable ? Rows{{"scoreLvl1Vulcan", 40}, {"timeTotal", 3}} : Rows{{"timeTotal", 3}};
        EXPECT_EQ(onDisk(path), kept) << c.name;
    }
}

struct ReadOnlyCase {
    const char* name;
    mode_t folderMode, fileMode;
    const char* journal;
    Store::Checks checks = Store::Checks::AtOpen;
};

class ReadOnlyStore : public ::testing::TestWithParam<ReadOnlyCase> {};

// A healthy file this program may read but not write is read, never moved aside.
TEST_P(ReadOnlyStore, IsReadWithSavesOffAndSaidOnce) {
    const ReadOnlyCase c = GetParam();
    TempDir dir;
    const fs::path folder = dir.path() / "data";
    fs::create_directories(folder);
    const std::string path = (folder / "settings.db").string();
    // As the sqlite3 tool would make it.
    ASSERT_TRUE(sql(path, std::string("PRAGMA journal_mode=") + c.journal +
                              "; CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                              "INSERT INTO settings VALUES('scoreLvl1Vulcan', 40);"));
    chmod(path.c_str(), c.fileMode);
    chmod(dir.path().c_str(), 0755);
    chmod(folder.c_str(), c.folderMode);
    std::string failures = asUnprivileged([&] {
        std::string out;
        Lines lines;
        {
            Store s(
                path, [&](const std::string& l) { lines.push_back(l); }, c.checks);
            if (c.checks == Store::Checks::Later) {
                if (s.getInt("scoreLvl1Vulcan") != 40) out += "stored best not read before the checks; ";
                s.setInt("coins", 3); // waits for the checks, which find saves off
                s.completeOpen();
            }
            if (!s.movedAsideTo().empty()) out += "moved aside to " + s.movedAsideTo() + "; ";
            if (!s.savesOff()) out += "saves not off; ";
            if (s.getInt("scoreLvl1Vulcan") != 40) out += "stored best not read; ";
            s.setInt("scoreLvl1Vulcan", 50); // this run only
            if (s.getInt("scoreLvl1Vulcan") != 50) out += "write not kept for the run; ";
            if (s.saveFailed()) out += "saves off counted as a failure; ";
        }
        if (lines.size() != 1) out += std::to_string(lines.size()) + " log lines; ";
        else if (lines[0].find("saves off") == std::string::npos || lines[0].find("damaged") != std::string::npos)
            out += "message: " + lines[0] + "; ";
        return out;
    });
    chmod(folder.c_str(), 0755);
    chmod(path.c_str(), 0644);
    EXPECT_EQ(failures, "");
    EXPECT_TRUE(fs::exists(path));
    Store again(path);
    EXPECT_EQ(again.all(), (std::map<std::string, int>{{"scoreLvl1Vulcan", 40}})); // the file as it was
}

INSTANTIATE_TEST_SUITE_P(, ReadOnlyStore,
                         ::testing::Values(ReadOnlyCase{"ReadOnlyFile", 0777, 0444, "DELETE"},
                                           ReadOnlyCase{"ReadOnlyFolder", 0755, 0666, "DELETE"},
                                           ReadOnlyCase{"BothReadOnly", 0755, 0444, "DELETE"},
                                           ReadOnlyCase{"ReadOnlyFileCheckedLater", 0777, 0444, "DELETE",
                                                        Store::Checks::Later}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StoreOpen, AHealthyFileWithWrongColumnsIsLeftAsItIs) {
    TempDir dir;
    const std::string path = dir / "settings.db";
    ASSERT_TRUE(sql(path, "CREATE TABLE settings(name TEXT, amount REAL); INSERT INTO settings VALUES('a', 1);"));
    Lines lines;
    Store s(path, [&](const std::string& l) { lines.push_back(l); });
    EXPECT_TRUE(s.movedAsideTo().empty());
    EXPECT_TRUE(s.savesOff());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("wrong columns"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find("not an error"), std::string::npos) << lines[0];
    s.setInt("x", 1);
    EXPECT_EQ(s.getInt("x"), 1);
    EXPECT_TRUE(sql(path, "SELECT name, amount FROM settings")); // untouched
}

TEST(StoreOpen, DefaultPathFollowsTheXdgRules) {
    struct Case {
        const char* xdg;  // nullptr: unset
        const char* home; // nullptr: unset
        std::string path; // "" : only that a note is given and the path is absolute
        bool note;
    };
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    const char* savedHome = std::getenv("HOME");
    std::string keepXdg = savedXdg ? savedXdg : "", keepHome = savedHome ? savedHome : "";
    const Case cases[] = {
        {"/data", "/home/p", "/data/tether/settings.db", false},
        {nullptr, "/home/p", "/home/p/.local/share/tether/settings.db", false},
        {"", "/home/p", "/home/p/.local/share/tether/settings.db", false},
        {"relative/dir", "/home/p", "/home/p/.local/share/tether/settings.db", true},
        {nullptr, nullptr, "", true},
    };
    for (const Case& c : cases) {
        c.xdg ? setenv("XDG_DATA_HOME", c.xdg, 1) : unsetenv("XDG_DATA_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        std::string note;
        std::string path = Store::defaultPath(&note);
        if (!c.path.empty()) EXPECT_EQ(path, c.path);
        else EXPECT_TRUE(fs::path(path).is_absolute()) << path;
        EXPECT_EQ(!note.empty(), c.note) << path << ": " << note;
    }
    savedXdg ? setenv("XDG_DATA_HOME", keepXdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    savedHome ? setenv("HOME", keepHome.c_str(), 1) : unsetenv("HOME");
}

} // namespace
} // namespace tether::test
