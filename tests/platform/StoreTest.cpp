/*
 * Checks the settings store against real SQLite files in a temporary folder: what must survive a
 * reopen, when a write reaches the disk, and what happens when the path cannot be used. Values go
 * in through one Store and are read back through another on the same path, so the file and not
 * memory is being tested. The damage tests put bytes at the path before opening it, then compare
 * movedAsideTo() and the logged messages with what is on disk. A damaged file is moved aside,
 * while a folder or a database locked by another connection stays where it is; in each case the
 * store must still work for the current run.
 */
#include "TempDir.h"

#include "platform/Runtime.h"
#include "platform/Store.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tether::test {
namespace {

namespace fs = std::filesystem;

TEST(Store, SettingsLastAcrossCloseAndReopen) {
    TempDir dir;
    const std::string path = dir / "nested/settings.db"; // missing folders are made
    {
        // The inner scopes end each Store before the next one opens the path, and no flush is
        // called, so the values must be saved by the time the destructor is done.
        Store s(path);
        // A missing key reads as 0, the same as a stored zero; hasKey is what tells the two apart.
        EXPECT_EQ(s.getInt("absent"), 0);
        EXPECT_FALSE(s.hasKey("absent"));
        s.setInt("lives", 3);
        s.setInt("best", -7);
        s.setInt("lives", 4); // overwrite
        // The largest 32-bit int, to show that the top of the range comes back unchanged.
        s.setInt("big", 2147483647);
    }
    {
        Store s(path);
        EXPECT_TRUE(s.movedAsideTo().empty());
        EXPECT_EQ(s.getInt("lives"), 4);
        EXPECT_EQ(s.getInt("best"), -7);
        EXPECT_EQ(s.getInt("big"), 2147483647);
        EXPECT_EQ(s.getInt("absent"), 0);
        // Comparing the whole map also proves that reading "absent" did not create an entry for
        // it.
        EXPECT_EQ(s.all(), (std::map<std::string, int>{{"best", -7}, {"big", 2147483647}, {"lives", 4}}));
        s.deleteAll();
        EXPECT_EQ(s.getInt("lives"), 0);
        EXPECT_TRUE(s.all().empty());
    }
    Store s(path);
    EXPECT_TRUE(s.all().empty()); // the delete reached the disk too
}

// A write is in memory at once and in the file at the next safe point.
TEST(Store, WriteReachesTheFileAtTheNextFlush) {
    TempDir dir;
    const std::string path = dir / "settings.db";
    Store writer(path);
    writer.setInt("coins", 12);
    EXPECT_EQ(writer.getInt("coins"), 12);
    EXPECT_EQ(writer.pendingWrites(), 1);
    EXPECT_TRUE(writer.flush());
    EXPECT_EQ(writer.pendingWrites(), 0);
    // The writer is still open here, so a flush must leave the data committed and the file
    // readable by a second connection.
    Store reader(path); // as a second process would see it
    EXPECT_EQ(reader.getInt("coins"), 12);
    writer.setInt("coins", 12); // the same value again is not written again
    EXPECT_EQ(writer.pendingWrites(), 0);
}

TEST(Store, MemoryStoreWorks) {
    // SQLite's special name for a private database in RAM, so no folder or file is needed.
    Store s(":memory:");
    s.setInt("k", 5);
    EXPECT_EQ(s.getInt("k"), 5);
    EXPECT_EQ(s.getInt(""), 0);
}

// The parameter is the complete content of the file found at the store's path.
class DamagedStore : public ::testing::TestWithParam<std::string> {};

TEST_P(DamagedStore, IsMovedAsideNeverLost) {
    TempDir dir;
    const std::string path = dir / "settings.db";
    const std::string garbage = GetParam();
    TempDir::write(path, garbage);
    std::vector<std::string> messages;
    // Held in an optional so that reset() can close the store midway, before another one opens the
    // same path.
    std::optional<Store> s;
    s.emplace(path, [&](const std::string& l) { messages.push_back(l); });

    ASSERT_FALSE(s->movedAsideTo().empty());
    ASSERT_TRUE(fs::exists(s->movedAsideTo()));
    EXPECT_EQ(TempDir::read(s->movedAsideTo()), garbage); // the damaged file, untouched
    // One damaged file gives exactly one message, and it must name both the old and the new place
    // so that a player can find the file.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(path), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find(s->movedAsideTo()), std::string::npos) << messages[0];

    EXPECT_TRUE(s->all().empty()); // the game goes on with an empty store
    s->setInt("lives", 2);
    s.reset();
    // The replacement written at the original path must itself be a sound database: it opens
    // without another move and holds the new value.
    Store again(path);
    EXPECT_TRUE(again.movedAsideTo().empty());
    EXPECT_EQ(again.getInt("lives"), 2);
}

std::string sqliteHeaderThenGarbage() {
    // The explicit length keeps the NUL that ends SQLite's 16-byte signature. With the 4080 filler
    // bytes the file is 4096 long and looks like a database only at its very start.
    std::string s("SQLite format 3\0", 16);
    s += std::string(4096 - 16, '\x5a');
    return s;
}

// The length 43 is 39 characters of text, three escaped bytes and the literal's closing NUL.
INSTANTIATE_TEST_SUITE_P(, DamagedStore,
                         ::testing::Values(std::string("this is not a database, just some bytes\x01\x02\xff", 43),
                                           std::string(8192, '\xff'), sqliteHeaderThenGarbage()));

TEST(Store, PathThatIsAFolderIsLeftAlone) {
    TempDir dir;
    const std::string path = dir / "saves";
    // Writing keep.txt creates "saves" as its parent, which is what turns the store's path into a
    // folder.
    TempDir::write(dir.path() / "saves/keep.txt", "player's own file");
    std::vector<std::string> messages;
    Store s(path, [&](const std::string& l) { messages.push_back(l); });
    EXPECT_TRUE(s.movedAsideTo().empty());
    EXPECT_EQ(TempDir::read(dir.path() / "saves/keep.txt"), "player's own file"); // not renamed
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages[0].find(path), std::string::npos) << messages[0];
    s.setInt("lives", 3); // settings still work for this run
    EXPECT_EQ(s.getInt("lives"), 3);
}

TEST(Store, SecondDamagedFileDoesNotOverwriteTheFirst) {
    TempDir dir;
    const std::string path = dir / "settings.db";
    TempDir::write(path, "first garbage");
    // The temporary Store is gone at the end of this statement, so its file is closed before the
    // next garbage replaces it.
    std::string first = Store(path, [](const std::string&) {}).movedAsideTo();
    TempDir::write(path, "second garbage");
    std::string second = Store(path, [](const std::string&) {}).movedAsideTo();
    ASSERT_NE(first, second);
    EXPECT_EQ(TempDir::read(first), "first garbage");
    EXPECT_EQ(TempDir::read(second), "second garbage");
}

TEST(Store, RuntimeLogsAndGoesOnWithADamagedStore) {
    TempDir dir;
    const std::string path = dir / "settings.db";
    TempDir::write(path, "garbage garbage garbage garbage");
    Runtime rt(RuntimeConfig{.storePath = path, .echoLog = false});
    // The message must already be in the runtime's log once the constructor returns, before a
    // frame has run.
    ASSERT_EQ(rt.log().recent().size(), 1u);
    EXPECT_NE(rt.log().recent()[0].find("moved it to"), std::string::npos);
    rt.store().setInt("x", 1);
    rt.frame(1.0 / 60);
    EXPECT_EQ(rt.store().getInt("x"), 1);
}

} // namespace
} // namespace tether::test

namespace tether::test {
namespace {

// A second copy of the game holding the file locked is not a damaged file.
TEST(Store, DatabaseInUseIsNotMovedAside) {
    TempDir dir;
    std::string path = dir / "settings.db";
    {
        Store first(path);
        first.setInt("scoreLvl1Vulcan", 40);
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // SQLite locks between connections, so this second connection in the same process can stand
    // for another running copy of the game.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    std::vector<std::string> lines;
    {
        Store second(path, [&](const std::string& l) { lines.push_back(l); });
        EXPECT_TRUE(second.movedAsideTo().empty());
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("in use"), std::string::npos) << lines[0];
        second.setInt("timeTotal", 2); // kept for this run only
        EXPECT_EQ(second.getInt("timeTotal"), 2);
    }
    sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
    // In exclusive locking mode the commit alone keeps the file lock. Closing the connection
    // releases it, so the last Store can read the score saved at the start.
    sqlite3_close(other);
    Store again(path);
    EXPECT_EQ(again.getInt("scoreLvl1Vulcan"), 40);
}

} // namespace
} // namespace tether::test
