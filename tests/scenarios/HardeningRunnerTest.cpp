// The runner driven as a hostile user would: numbers past every range, text
// that is not UTF-8, screenshots aimed outside their folder, non-finite
// positions sent to the ship, and a store that refuses to save.
#include "GameFixture.h"

#include "headless/CommandLine.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;
using tether::test::GameFixture;

class RunnerHardening : public GameFixture {};

TEST_F(RunnerHardening, OutOfRangeNumbersAreRefused) {
    run("load Phase_Cave");
    struct Case {
        const char* line;
        const char* error;
    };
    // Many values sit just past a limit: 216000 frames is one hour at 60 a second, and 2147483648
    // is one more than a 32-bit int holds. Others would change silently if narrowed: 4294967296 is
    // 2^32 and would wrap to 0, naming the first scene or touch 0, and 1e39 is beyond the range of
    // a float.
    const Case cases[] = {
        {"frames 2147483648", "frames: not a count from 0 to 216000: '2147483648'"},
        {"frames 216001", "frames: not a count from 0 to 216000: '216001'"},
        {"run 1e300", "run: not a number of seconds from 0 to 3600: '1e300'"},
        {"run 3600.5", "run: not a number of seconds from 0 to 3600: '3600.5'"},
        {"run inf", "run: not a number of seconds from 0 to 3600: 'inf'"},
        {"load #4294967296", "no scene '#4294967296'"},
        {"load #-2147483649", "no scene '#-2147483649'"},
        {"touch down 4294967296 1 1", "usage: touch down ID X Y | touch move ID X Y | touch up ID"},
        {"touch up -2147483649", "usage: touch down ID X Y | touch move ID X Y | touch up ID"},
        {"move tag:Player 1e39 0", "move: X and Y must be numbers from -1e6 to 1e6"},
        {"move tag:Player 0 -1000001", "move: X and Y must be numbers from -1e6 to 1e6"},
        {"move tag:Player nan 0", "move: X and Y must be numbers from -1e6 to 1e6"},
        {"set GoalController.positions [[1e39,0],[0,0],[0,0],[0,0],[0,0]]",
         "GoalController.positions: each position must be [x, y] with numbers from -1e6 to 1e6"},
        {"set HealItem.positions [[0,0],[0,0],[0,0],[0,0],[0,-1e300]]",
         "HealItem.positions: each position must be [x, y] with numbers from -1e6 to 1e6"},
    };
    // A refusal is a false result with the exact message in error, not an exception.
    for (const Case& c : cases) {
        std::ostringstream out;
        std::string error;
        EXPECT_FALSE(runner->runLine(c.line, out, error)) << c.line;
        EXPECT_EQ(error, c.error) << c.line;
    }
    // A time scale near zero cannot make `run` endless: it stops after an hour of frames.
    run("load Menu");
    // At this scale one game second would take about 6e31 frames, so only the cap on frames can
    // end the command.
    rt->setTimeScale(1e-30f);
    const uint64_t before = rt->frameCount();
    run("run 1");
    EXPECT_EQ(rt->frameCount() - before, uint64_t(tether::ScriptRunner::kMaxFramesPerCommand));
}

TEST_F(RunnerHardening, NonFinitePositionsNeverReachThePhysics) {
    run("set VulcanLoad_Phase.lvlSelected 1\nload Phase_Cave");
    const nlohmann::json start = dump();
    // The first call passes plain NaN; in the second, 1e39 does not fit a float and the other
    // number is infinite. The second that follows gives the physics time to spread a bad position
    // if one got in.
    run("call tag:Player resetPlayerPosition nan,nan\ncall tag:Player resetPlayerPosition 1e39,inf\nrun 1");
    nlohmann::json d = dump();
    std::string refused;
    // Keeps the last matching log line, and stays empty when there is none, which fails the check
    // below.
    for (auto& l : d["log"])
        if (l.get<std::string>().find("refused position") != std::string::npos) refused = l;
    EXPECT_NE(refused.find("resetPlayerPosition"), std::string::npos) << d["log"];
    EXPECT_EQ(d["state"]["ScoreControle.score"], 0); // the goal did not fire every frame
    for (auto& o : d["objects"])
        if (o["tag"] == "Player") {
            // JSON has no NaN or infinity and the library writes them as null, so being a number
            // at all proves that the position is finite.
            EXPECT_TRUE(o["position"][0].is_number()) << o["position"];
            EXPECT_LT(std::abs(o["position"][0].get<double>()), 1e6);
        }
}

TEST_F(RunnerHardening, TextThatIsNotUtf8IsDumpedEscaped) {
    // Three kinds of broken UTF-8: bytes that can never occur in it, a lead byte followed by "("
    // and not by a continuation byte, and an encoded surrogate, U+D800.
    run(std::string("store set bad\xff\xfekey 3\nset MapGenerator.phaseArq caf\xc3(\nset VulcanLoad_Phase.lvlSelected "
                    "\xed\xa0\x80"));
    // C0 AF is an overlong form of "/", and F4 90 80 80 would be U+110000, one past the last code
    // point.
    rt->log().line("a log line \xc0\xaf and \xf4\x90\x80\x80 end");
    std::string text;
    // The JSON library throws on invalid UTF-8 by default, so the bytes must be escaped before the
    // text is written.
    ASSERT_NO_THROW(text = runner->dump());
    nlohmann::json d = nlohmann::json::parse(text);
    // Each bad byte becomes a backslash, an x and two capital hex digits; the good characters
    // around it stay.
    EXPECT_EQ(d["store"]["bad\\xFF\\xFEkey"], 3);
    EXPECT_EQ(d["state"]["MapGenerator.phaseArq"], "caf\\xC3(");
    EXPECT_EQ(d["state"]["VulcanLoad_Phase.lvlSelected"], "\\xED\\xA0\\x80");
    EXPECT_EQ(d["log"].back(), "a log line \\xC0\\xAF and \\xF4\\x90\\x80\\x80 end");
    // Valid UTF-8 stays as it is.
    run("set MapGenerator.phaseArq caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x80");
    EXPECT_EQ(dump()["state"]["MapGenerator.phaseArq"], "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x80");
}

TEST(ScriptOutput, ScreenshotsStayBelowTheirFolderAndReplaceOnlyPngs) {
    const fs::path dir = fs::temp_directory_path() / ("tether-out-" + std::to_string(std::random_device{}()));
    const fs::path out = dir / "out";
    fs::create_directories(out / "shots");
    fs::create_directories(dir / "elsewhere");
    std::ofstream(out / "notes.txt") << "the player's notes";
    // These eight bytes are the PNG signature. They let old.png be replaced, while notes.txt,
    // which lacks them, is refused.
    std::ofstream(out / "old.png", std::ios::binary) << std::string("\x89PNG\r\n\x1a\n", 8) << "rest";
    fs::create_symlink(dir / "elsewhere", out / "link");
    // The target of this link does not exist, so a check that follows links would see a free name;
    // the link itself has to be examined.
    fs::create_symlink(dir / "elsewhere/x.png", out / "x.png");
    struct Case {
        const char* file;
        const char* why; // nullptr: allowed
    };
    // "./shots/../old.png" would end inside the folder and is still refused: the rule goes by the
    // ".." in the path, not by where it leads.
    const Case cases[] = {
        {"shot.png", nullptr},
        {"shots/a.png", nullptr},
        {"./shots/../old.png", "through '..'"},
        {"old.png", nullptr},
        {"../escape.png", "through '..'"},
        {"/tmp/abs.png", "not a path below the output folder"},
        {"link/in.png", "through a link"},
        {"x.png", "is a link"},
        {"notes.txt", "is not a PNG"},
        {"shots", "exists and is not a file"},
        {"nowhere/a.png", "does not exist"},
        {"", "no file name"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto full = tether::scriptOutputPath(out.string(), c.file, error);
        if (!c.why) {
            ASSERT_TRUE(full) << c.file << ": " << error;
            // Compared with the canonical folder, because the system temp folder may itself be
            // reached through a link.
            EXPECT_EQ(fs::path(*full).parent_path().string().rfind(fs::canonical(out).string(), 0), 0u) << *full;
        } else {
            EXPECT_FALSE(full) << c.file;
            EXPECT_NE(error.find(c.why), std::string::npos) << c.file << ": " << error;
        }
    }
    EXPECT_EQ(std::ifstream(out / "notes.txt").rdbuf() ? true : false, true);
    fs::remove_all(dir);
}

TEST(CommandLineHardening, AnEmptyStoreIsRefusedAndOutTakesAFolder) {
    // Takes the words by value so that it can put the program name in front, as main would receive
    // them.
    auto parse = [](std::vector<const char*> args, tether::CommandLine& o, std::string& error) {
        args.insert(args.begin(), "tether");
        return tether::parseCommandLine(int(args.size()), const_cast<char**>(args.data()), o, error);
    };
    tether::CommandLine o;
    std::string error;
    // A value that is given but empty gets the same refusal as a missing one.
    EXPECT_FALSE(parse({"--headless", "--store", ""}, o, error));
    EXPECT_EQ(error, "--store needs a value");
    EXPECT_TRUE(parse({"--out", "/tmp/shots"}, o, error)) << error;
    EXPECT_EQ(o.outDir, "/tmp/shots");
}

// A run whose progress could not be saved does not exit 0.
TEST(RunnerExit, AFailedSaveMakesTheRunFail) {
    const fs::path dir = fs::temp_directory_path() / ("tether-exit-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    const std::string db = (dir / "settings.db").string();
    {
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
        // Prepares a database that opens normally but whose trigger aborts every insert into the
        // settings table, so the failure appears only when something is saved.
        sqlite3_exec(h,
                     "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                     "CREATE TRIGGER refuse BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'full'); END;",
                     nullptr, nullptr, nullptr);
        sqlite3_close(h);
    }
    // Health_Lab saves nothing on its own (the menu writes its planet totals when it loads).
    auto exitOf = [&](const std::string& script) {
        // The temporary stream closes at the end of this statement, so the whole script is on disk
        // before the run reads it.
        std::ofstream(dir / "s.script") << script;
        tether::CommandLine o;
        o.headless = true;
        o.scene = "Health_Lab";
        o.storePath = db;
        o.script = (dir / "s.script").string();
        return tether::runHeadless(o);
    };
    // The control case: with nothing to save, the refusing trigger does no harm and the run exits
    // 0. The next script differs by storing one value, so its exit code 3 comes from the failed
    // save.
    EXPECT_EQ(exitOf("frames 1\n"), 0);
    EXPECT_EQ(exitOf("store set timeTotal 2\n"), 3);
    fs::remove_all(dir);
}

} // namespace
