// The store under real faults, one table: a full disk (a small tmpfs of the
// test's own), little free space, a read-only folder seen as another user, a
// damaged header, another program holding the write lock, and several copies
// of the game taking coins at once. Each row says what is kept and what is
// said; a row this machine cannot set up is skipped with its reason printed.
#include "../platform/SmallDisk.h"
#include "../platform/StoreFile.h"
#include "../platform/TempDir.h"
#include "../platform/Unprivileged.h"
#include "platform/Store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace tether::test {
namespace {

using Lines = std::vector<std::string>;

// A store as the sqlite3 tool would make it, with one best score of 40.
bool makeStore(const std::string& path, const char* journal) {
    return sql(path, std::string("PRAGMA journal_mode=") + journal +
                         "; CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                         "INSERT INTO settings VALUES('scoreLvl1Vulcan', 40);");
}

bool has(const Lines& lines, const std::string& word) {
    for (const auto& l : lines)
        if (l.find(word) != std::string::npos) return true;
    return false;
}
std::string joined(const Lines& lines) {
    std::string s;
    for (const auto& l : lines) s += "\n  " + l;
    return s;
}

// A store on a full disk (or with little room left): read, not moved aside,
// saves off and said once; once room is made the next start saves again.
std::string fullDisk(const fs::path& folder, const char* journal, off_t leave) {
    const std::string path = (folder / "settings.db").string();
    if (!makeStore(path, journal)) return "cannot make the store";
    const fs::path filler = fillDisk(folder, leave);
    std::string out;
    {
        Lines lines;
        Store s(path, [&](const std::string& l) { lines.push_back(l); });
        if (!s.movedAsideTo().empty()) out += "moved aside; ";
        if (s.getInt("scoreLvl1Vulcan") != 40) out += "the stored best is not read; ";
        if (!s.savesOff()) out += "saves not off; ";
        s.setInt("scoreLvl1Vulcan", 50); // this run only
        s.flush();
        if (s.getInt("scoreLvl1Vulcan") != 50) out += "the run's best is not kept in memory; ";
        if (lines.size() != 1 || !has(lines, "disk is full") || has(lines, "damaged"))
            out += "said:" + joined(lines) + "; ";
        if (s.notice() != "Saves off: the disk is full") out += "notice '" + s.notice() + "'; ";
        s.flushAtQuit(0);
    }
    fs::remove(filler);
    if (fs::exists(path + "-journal") || !fs::exists(path)) out += "the file is not as it was; ";
    Lines lines;
    Store again(path, [&](const std::string& l) { lines.push_back(l); });
    if (again.getInt("scoreLvl1Vulcan") != 40 || again.savesOff()) out += "not read again with room made; ";
    again.setInt("timeTotal", 2);
    if (!again.flush() || onDisk(path)["timeTotal"] != 2) out += "not saved with room made; ";
    return out;
}

// The disk fills while the game plays: the save waits in memory, saves off is
// said once, and the save lands when room is made.
std::string diskFillsDuringPlay(const fs::path& folder) {
    const std::string path = (folder / "settings.db").string();
    std::string out;
    Lines lines;
    Store s(path, [&](const std::string& l) { lines.push_back(l); });
    s.setInt("scoreLvl1Vulcan", 40);
    if (!s.flush()) out += "the first save failed; ";
    const fs::path filler = fillDisk(folder);
    // A level end: enough rows that the file must grow.
    s.transaction([&s] {
        for (int n = 1; n <= 150; ++n) s.setInt("scoreLvl" + std::to_string(n) + "Padding", n);
    });
    for (int i = 0; i < 5; ++i) s.flush();
    s.setInt("timeTotal", 2);
    s.flush();
    if (!s.savesOff() || s.notice() != "Saves off: the disk is full") out += "notice '" + s.notice() + "'; ";
    if (s.getInt("scoreLvl150Padding") != 150 || s.getInt("timeTotal") != 2) out += "not kept in memory; ";
    if (lines.size() != 1 || !has(lines, "disk is full")) out += "said:" + joined(lines) + "; ";
    fs::remove(filler);
    for (int i = 0; i < 700 && s.pendingWrites() > 0; ++i) s.flush();
    std::map<std::string, int> disk = onDisk(path);
    if (disk["scoreLvl150Padding"] != 150 || disk["timeTotal"] != 2 || disk["scoreLvl1Vulcan"] != 40)
        out += "not saved once room was made; ";
    if (s.savesOff() || s.notice() != "" || !has(lines, "saved to")) out += "the end of the fault not said; ";
    return out;
}

// A WAL store in a folder this user may not write: read, saves off, said once.
std::string readOnlyWalFolder(const fs::path& base) {
    const fs::path folder = base / "data";
    fs::create_directories(folder);
    const std::string path = (folder / "settings.db").string();
    if (!makeStore(path, "WAL")) return "cannot make the store";
    if (fs::exists(path + "-shm")) return "the -shm file was left";
    chmod(base.c_str(), 0755);
    chmod(folder.c_str(), 0555); // root writes it anyway: the check runs as another user
    chmod(path.c_str(), 0644);
    std::string out = asUnprivileged([&] {
        std::string o;
        Lines lines;
        Store s(path, [&](const std::string& l) { lines.push_back(l); });
        if (!s.movedAsideTo().empty()) o += "moved aside; ";
        if (s.getInt("scoreLvl1Vulcan") != 40) o += "the stored best is not read; ";
        if (!s.savesOff()) o += "saves not off; ";
        s.setInt("scoreLvl1Vulcan", 50);
        s.flushAtQuit(0);
        if (s.getInt("scoreLvl1Vulcan") != 50) o += "the run's best is not kept; ";
        if (s.saveFailed()) o += "counted as a failed save; ";
        if (lines.size() != 1 || !has(lines, "saves off") || has(lines, "damaged")) o += "said:" + joined(lines);
        if (s.notice().find("Saves off") != 0) o += "notice '" + s.notice() + "'; ";
        return o;
    });
    chmod(folder.c_str(), 0755);
    if (onDisk(path)["scoreLvl1Vulcan"] != 40) out += "the file changed; ";
    return out;
}

// A flipped header byte 18 (the write version) is damage, not a read-only file.
std::string headerByte18(const fs::path& folder) {
    const std::string path = (folder / "settings.db").string();
    if (!makeStore(path, "WAL")) return "cannot make the store";
    {
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekg(18);
        char b = 0;
        f.read(&b, 1);
        b = char(b ^ 0x80);
        f.seekp(18);
        f.write(&b, 1);
    }
    std::string out;
    Lines lines;
    {
        Store s(path, [&](const std::string& l) { lines.push_back(l); });
        if (s.movedAsideTo().empty() || !fs::exists(s.movedAsideTo())) out += "not moved aside; ";
        if (s.savesOff()) out += "saves off; ";
        if (s.getInt("scoreLvl1Vulcan") != 40) out += "its rows are not kept; ";
        if (!has(lines, "damaged") || has(lines, "read-only")) out += "said:" + joined(lines) + "; ";
        s.setInt("timeTotal", 2);
    }
    Store again(path, [](const std::string&) {});
    if (!again.movedAsideTo().empty() || again.getInt("scoreLvl1Vulcan") != 40 || again.getInt("timeTotal") != 2)
        out += "the new file does not hold them; ";
    return out;
}

// Another program holds the write lock: the start does not wait, the progress
// is read, and the writes land once the lock is let go.
std::string heldWriteLock(const fs::path& folder, const char* journal) {
    const std::string path = (folder / "settings.db").string();
    if (!makeStore(path, journal)) return "cannot make the store";
    sqlite3* other = nullptr;
    sqlite3_open(path.c_str(), &other);
    if (sqlite3_exec(other, "BEGIN IMMEDIATE; UPDATE settings SET value = 41", nullptr, nullptr, nullptr) != SQLITE_OK)
        return "cannot take the lock";
    std::string out;
    Lines lines;
    auto t0 = std::chrono::steady_clock::now();
    std::optional<Store> s;
    s.emplace(path, [&](const std::string& l) { lines.push_back(l); });
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::printf("    start-up with the write lock held (%s): %.1f ms\n", journal, ms);
    if (ms > 1000) out += "the start waited " + std::to_string(int(ms)) + " ms; ";
    if (s->getInt("scoreLvl1Vulcan") != 40) out += "the stored best is not read; ";
    if (s->savesOff() || !lines.empty()) out += "saves off at the start:" + joined(lines) + "; ";
    s->setInt("timeTotal", 2);
    if (s->flush()) out += "written through the lock; ";
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    s.reset(); // quit: the write lands now that the lock is free
    if (onDisk(path)["timeTotal"] != 2) out += "not saved once the lock was let go; ";
    return out;
}

// Copies of the game, started together, each play two levels and take a coin
// in each: the stored coin total keeps every coin, the best only rises.
std::string copiesTakingCoins(const fs::path& folder) {
#ifndef TETHER_BINARY
    (void)folder;
    return "";
#else
    const std::string path = (folder / "settings.db").string();
    constexpr int kCopies = 4;
    std::string cmd;
    for (int i = 0; i < kCopies; ++i) {
        const std::string script = (folder / ("copy" + std::to_string(i) + ".script")).string();
        std::string level = "set VulcanLoad_Phase.lvlSelected 15\nload Phase_Cave\nset ScoreControle.score " +
                            std::to_string(20 + i) + "\nmove Nave_1(Clone) 45 -10\nframes 2\nrun 130\n";
        TempDir::write(script, "seed 1\n" + level + level + "quit\n");
        cmd += "'" TETHER_BINARY "' --headless --store '" + path + "' --script '" + script + "' >/dev/null 2>&1 & ";
    }
    if (std::system((cmd + "wait").c_str()) != 0) return "the copies did not run";
    std::map<std::string, int> disk = onDisk(path);
    std::string out;
    if (disk["scoreSpaceCoinsTotalRanking"] != 2 * kCopies)
        out += "coins " + std::to_string(disk["scoreSpaceCoinsTotalRanking"]) + " of " + std::to_string(2 * kCopies) +
               "; ";
    if (disk["scoreLvl15Vulcan"] != 20 + kCopies - 1) out += "best " + std::to_string(disk["scoreLvl15Vulcan"]) + "; ";
    return out;
#endif
}

struct FaultCase {
    const char* name;
    bool smallDisk; // needs a tmpfs of its own
    const char* kept;
    const char* said;
    std::function<std::string(const fs::path&)> check;
};

TEST(StoreFaults, KeepTheProgressAndSaySo) {
    const FaultCase cases[] = {
        {"full disk, rollback-journal store", true, "progress read; the file as it was; saves again with room",
         "saves off: the disk is full", [](const fs::path& f) { return fullDisk(f, "DELETE", 0); }},
        {"full disk, WAL store", true, "progress read (immutable); the file as it was; saves again with room",
         "saves off: the disk is full", [](const fs::path& f) { return fullDisk(f, "WAL", 0); }},
        {"16 KB free, WAL store", true, "progress read; saves again with room", "saves off: the disk is full",
         [](const fs::path& f) { return fullDisk(f, "WAL", 16 * 1024); }},
        {"disk fills during play", true, "the saves in memory, then in the file once room is made",
         "saves off: the disk is full; then saved again", diskFillsDuringPlay},
        {"read-only folder (WAL), another user", false, "progress read; the file as it was", "saves off",
         readOnlyWalFolder},
        {"header byte 18 flipped", false, "moved aside; its rows copied into a new file", "damaged", headerByte18},
        {"another writer holds the lock (WAL)", false, "progress read at once; writes land after",
         "nothing at the start", [](const fs::path& f) { return heldWriteLock(f, "WAL"); }},
        {"another writer holds the lock (rollback journal)", false, "progress read at once; writes land after",
         "nothing at the start", [](const fs::path& f) { return heldWriteLock(f, "DELETE"); }},
        {"four copies of the game taking coins", false, "every coin; the highest best", "nothing", copiesTakingCoins},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string skipped, failures;
        if (c.smallDisk) failures = onSmallDisk(256, c.check, skipped);
        else {
            TempDir dir;
            failures = c.check(dir.path());
        }
        if (!skipped.empty()) std::printf("[ SKIPPED  ] %s: %s\n", c.name, skipped.c_str());
        else
            std::printf("[ %-8s ] %s: kept %s; said %s\n", failures.empty() ? "held" : "FAILED", c.name, c.kept,
                        c.said);
        EXPECT_EQ(failures, "");
    }
}

} // namespace
} // namespace tether::test
