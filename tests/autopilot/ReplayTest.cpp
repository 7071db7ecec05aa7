// Replays: an attempt recorded frame by frame plays back to the same end; the recorder keeps
// the last 20; a damaged or foreign file stops with its file and line, and nothing else.
#include "headless/Replay.h"
#include "autopilot/Autopilot.h"
#include "autopilot/LevelRun.h"
#include "headless/Runner.h"
#include "platform/SmallDisk.h"
#include "platform/StateRegistry.h"
#include "platform/TempDir.h"
#include "platform/Ui.h"
#include "start/ProgramStart.h"
#include "state/Planet.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

#include <sys/stat.h>

namespace tether::test {
namespace {

std::unique_ptr<Runtime> programStart(const std::string& store = ":memory:") {
    std::string error;
    auto rt = startProgram(store, "", 0, error);
    EXPECT_TRUE(rt) << error;
    return rt;
}

struct Attempt {
    std::string file;
    int score = 0;
    Vec3 ship{};
    std::string scene;
    std::map<std::string, int> store;
};

// An attempt as the window makes one: the level page's choice, a load, the autopilot at the
// controls, the recorder around every frame. It ends after `seconds`, or with the level.
// Without a folder nothing watches: the same flight as the game plays it unrecorded.
Attempt recordAttempt(const std::string& folder, int level, int ship, double seconds) {
    auto rt = programStart();
    const bool record = !folder.empty();
    ReplayRecorder recorder(*rt, folder);
    autopilot::Autopilot pilot(*rt);
    *planetDef(Planet::Vulcan).lvlSelected = std::to_string(level);
    std::string error;
    EXPECT_TRUE(StateRegistry::instance().set("Nave_Menu.selectedNave", "Nave_" + std::to_string(ship), error));
    rt->loadScene("Phase_Cave");
    for (int f = 0; f < int(seconds * 60); ++f) {
        pilot.beforeFrame();
        if (record) recorder.beforeFrame();
        rt->frame(ScriptRunner::kFrame);
        if (record) recorder.afterFrame();
        if (f > 10 && rt->sceneName() != "Phase_Cave") break;
    }
    Attempt a;
    a.scene = rt->sceneName();
    a.score = StateRegistry::instance().dump()["ScoreControle.score"].get<int>();
    if (Object* s = rt->findWithTag("Player")) a.ship = s->position();
    a.store = rt->store().all();
    recorder.finish();
    a.file = recorder.lastFile();
    return a;
}

nlohmann::json replay(const std::string& file, std::string* error = nullptr) {
    auto rt = programStart();
    ScriptRunner runner(*rt);
    std::ostringstream out, err;
    const bool ok = playReplay(runner, file, out, err);
    if (error) *error = err.str();
    if (!ok) return nullptr;
    return nlohmann::json::parse(runner.dump());
}

const nlohmann::json* object(const nlohmann::json& dump, const std::string& tag) {
    for (const auto& o : dump["objects"])
        if (o["tag"] == tag && o["activeInHierarchy"] == true) return &o;
    return nullptr;
}

TEST(Replay, AnAttemptPlaysBackToTheSameScoreAndShipPosition) {
    TempDir dir;
    for (int ship : {1, 3}) {
        const Attempt a = recordAttempt(dir / "replays", 9, ship, 40);
        ASSERT_FALSE(a.file.empty());
        ASSERT_GE(a.score, 5) << "the autopilot scored nothing to compare";
        const nlohmann::json d = replay(a.file);
        ASSERT_FALSE(d.is_null());
        EXPECT_EQ(d["scene"], "Phase_Cave");
        EXPECT_EQ(d["state"]["ScoreControle.score"], a.score);
        const nlohmann::json* s = object(d, "Player");
        ASSERT_NE(s, nullptr);
        EXPECT_EQ((*s)["name"], "Nave_" + std::to_string(ship) + "(Clone)");
        // The dump tidies floats to the shortest text that reads back the same float.
        EXPECT_FLOAT_EQ((*s)["position"][0].get<float>(), a.ship.x);
        EXPECT_FLOAT_EQ((*s)["position"][1].get<float>(), a.ship.y);
    }
}

// The recorder only watches: it neither draws a number nor runs a frame, so an attempt flies
// the same with it as without it.
TEST(Replay, RecordingChangesNothingInTheAttempt) {
    TempDir dir;
    const Attempt recorded = recordAttempt(dir / "replays", 9, 1, 20);
    const Attempt plain = recordAttempt("", 9, 1, 20);
    ASSERT_FALSE(recorded.file.empty());
    EXPECT_TRUE(plain.file.empty());
    EXPECT_EQ(recorded.score, plain.score);
    EXPECT_EQ(recorded.ship.x, plain.ship.x);
    EXPECT_EQ(recorded.ship.y, plain.ship.y);
}

// A replay lifts its fingers with `touch up ID`: that ends where the finger is, so a raw tap
// clicks the button under it (it used to lift at the screen's corner and click nothing).
TEST(Replay, ARawTouchUpClicksWhereTheFingerIs) {
    auto rt = programStart();
    ScriptRunner runner(*rt);
    std::ostringstream out;
    std::string error;
    for (const char* l : {"set VulcanLoad_Phase.lvlSelected 1", "load Phase_Cave"})
        ASSERT_TRUE(runner.runLine(l, out, error)) << error;
    const Vec2 at = rt->findPath("Canvas/ShootButton")->get<Widget>()->screenRect().center();
    rt->log().takeRecent();
    const std::string down = "touch down 5 " + std::to_string(at.x) + " " + std::to_string(at.y);
    for (const std::string& l : {down, std::string("frames 1"), std::string("touch up 5"), std::string("frames 1")})
        ASSERT_TRUE(runner.runLine(l, out, error)) << error;
    // The shoot button's click handler logs the touches it sees.
    const std::vector<std::string> log = rt->log().takeRecent();
    EXPECT_NE(std::find(log.begin(), log.end(), "1 / Ended"), log.end()) << log.size();
}

// To the level's end and the menu after it: the same score, and the same stored settings
// (the best score when the clock ran out; none after a game over).
TEST(Replay, AWholeLevelEndsWithTheSameStoredSettings) {
    TempDir dir;
    const Attempt a = recordAttempt(dir / "replays", 4, 1, 130);
    ASSERT_EQ(a.scene, "Menu");
    ASSERT_GE(a.score, 5);
    const nlohmann::json d = replay(a.file);
    ASSERT_FALSE(d.is_null());
    EXPECT_EQ(d["scene"], "Menu");
    EXPECT_EQ(d["state"]["ScoreControle.score"], a.score);
    using Settings = std::map<std::string, int>;
    EXPECT_EQ(d["store"].get<Settings>(), a.store);
}

// An autopilot flight is recorded as the window records an attempt, and its replay through
// the runner is the same flight: the dump after the level has ended (the menu, the saved best
// score, every class-wide field) reads the same. Each is the second attempt of its program, as
// a retry in the window is: the first has drawn random numbers and left the state behind it.
// Light 23 with ship 1 and seed 2 once replayed to another score; Dark 16 has a shield.
TEST(Replay, AnAutopilotFlightPlaysBackToTheSameDump) {
    struct Case {
        Planet planet;
        int level, ship;
        uint32_t seed;
    };
    for (const Case& c : {Case{Planet::Light, 23, 1, 2}, Case{Planet::Dark, 16, 3, 2}}) {
        SCOPED_TRACE(std::string(planetName(c.planet)) + " " + std::to_string(c.level));
        TempDir dir;
        std::string error;
        auto rt = startProgram(dir / "store.db", "", c.seed, error);
        ASSERT_TRUE(rt) << error;
        ReplayRecorder recorder(*rt, replayFolderFor(dir / "store.db"));
        RecorderWatch watch(recorder);
        autopilot::LevelRun first, run;
        first.planet = run.planet = c.planet;
        first.level = c.level == 1 ? 2 : 1;
        run.level = c.level;
        run.ship = c.ship;
        ASSERT_TRUE(autopilot::playLevel(*rt, first, error, &watch)) << error;
        ASSERT_TRUE(autopilot::playLevel(*rt, run, error, &watch)) << error;
        ASSERT_EQ(run.ending, "time-out");
        recorder.finish();
        ASSERT_FALSE(recorder.lastFile().empty());
        ASSERT_GT(rt->random().position().draws, 0u) << "nothing drawn: the second attempt shows nothing";
        const nlohmann::json flown = nlohmann::json::parse(ScriptRunner(*rt).dump());
        rt.reset(); // one runtime at a time
        const nlohmann::json replayed = replay(recorder.lastFile(), &error);
        ASSERT_FALSE(replayed.is_null()) << error;
        EXPECT_EQ(replayed["state"]["ScoreControle.score"], run.score);
        for (const char* part : {"scene", "state", "store"}) EXPECT_EQ(flown[part], replayed[part]) << part;
        EXPECT_TRUE(flown["objects"] == replayed["objects"]) << "the objects differ";
    }
}

TEST(Replay, TheLastTwentyAreKept) {
    TempDir dir;
    auto rt = programStart();
    ReplayRecorder recorder(*rt, dir / "replays");
    *planetDef(Planet::Vulcan).lvlSelected = "1";
    std::vector<std::string> files;
    for (int attempt = 0; attempt < kReplaysKept + 3; ++attempt) {
        rt->loadScene("Phase_Cave");
        for (int f = 0; f < 3; ++f) {
            recorder.beforeFrame();
            rt->frame(ScriptRunner::kFrame);
            recorder.afterFrame();
        }
        rt->loadScene("Menu");
        recorder.beforeFrame();
        rt->frame(ScriptRunner::kFrame);
        recorder.afterFrame();
        files.push_back(recorder.lastFile());
    }
    int left = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path() / "replays")) left += e.is_regular_file();
    EXPECT_EQ(left, kReplaysKept);
    EXPECT_FALSE(std::filesystem::exists(files[0]));
    EXPECT_FALSE(std::filesystem::exists(files[2]));
    EXPECT_TRUE(std::filesystem::exists(files[3]));
    EXPECT_TRUE(std::filesystem::exists(files.back()));
}

// On a full disk the attempt cannot be written: no empty or cut file is left where the next
// start would take it for a replay, and the log says which file and why.
TEST(Replay, OnAFullDiskNoFileIsLeftAndTheLogSaysWhy) {
    std::string skipped;
    const std::string failures = onSmallDisk(
        256,
        [](const fs::path& disk) {
            auto rt = programStart();
            const fs::path folder = disk / "replays";
            fs::create_directories(folder);
            fillDisk(disk);
            ReplayRecorder recorder(*rt, folder.string());
            *planetDef(Planet::Vulcan).lvlSelected = "1";
            rt->loadScene("Phase_Cave");
            for (int f = 0; f < 3; ++f) {
                recorder.beforeFrame();
                rt->frame(ScriptRunner::kFrame);
                recorder.afterFrame();
            }
            recorder.finish();
            std::string out;
            if (!recorder.lastFile().empty()) out += "named as written: " + recorder.lastFile() + "; ";
            for (const auto& e : fs::directory_iterator(folder))
                out += "left " + e.path().filename().string() + " (" + std::to_string(e.file_size()) + " bytes); ";
            bool said = false;
            for (const std::string& l : rt->log().recent())
                said = said || (l.find("replay: cannot write " + folder.string()) == 0 &&
                                l.find(std::strerror(ENOSPC)) != std::string::npos);
            if (!said) out += "the log does not say the disk is full; ";
            return out;
        },
        skipped);
    if (!skipped.empty()) GTEST_SKIP() << "no small disk can be made here: " << skipped;
    EXPECT_EQ(failures, "");
}

TEST(Replay, ADamagedOrForeignFileNamesItsLine) {
    TempDir dir;
    const std::string head = std::string(kReplayHeader) + "\nset VulcanLoad_Phase.lvlSelected 2\nload Phase_Cave\n";
    struct Case {
        const char* name;
        std::string text;
        std::string error; // after "FILE:"
    };
    const Case cases[] = {
        {"foreign.script", "load Phase_Cave\ndump\n",
         "1: not a tether replay (a replay starts with '# tether replay 1')"},
        {"empty.script", "", "1: not a tether replay (the file is empty)"},
        {"cut.script", head + "frames 10\ntouch down 7100 1184\n",
         "5: usage: touch down ID X Y | touch move ID X Y | touch up ID"},
        {"garbled.script", head + "frames 1O\n", "4: frames: not a count from 0 to 216000: '1O'"},
        {"screenshot.script", head + "screenshot /tmp/x.png\n", "4: 'screenshot' has no place in a replay"},
        {"wipe.script", head + "store clear\n", "4: 'store' has no place in a replay"},
        {"scene.script", std::string(kReplayHeader) + "\nload Nowhere\n", "2: no scene 'Nowhere'"},
    };
    for (const Case& c : cases) {
        TempDir::write(dir.path() / c.name, c.text);
        std::string error;
        EXPECT_TRUE(replay(dir / c.name, &error).is_null()) << c.name;
        EXPECT_EQ(error, dir / c.name + ":" + c.error + "\n");
    }
}

// Only a regular file of a bounded size is read, and opening it never waits.
TEST(Replay, WhatIsNotAReplayFileIsRefusedAtOnce) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "folder.script");
    ASSERT_EQ(mkfifo((dir / "pipe.script").c_str(), 0600), 0);
    TempDir::write(dir.path() / "huge.script", kReplayHeader);
    std::filesystem::resize_file(dir.path() / "huge.script", ScriptRunner::kMaxScriptBytes + 1);
    const std::pair<std::string, std::string> cases[] = {
        {dir / "missing.script", "No such file or directory"},
        {dir / "folder.script", "it is a folder"},
        {dir / "pipe.script", "it is not a regular file"},
        {"/dev/zero", "it is not a regular file"},
        {dir / "huge.script", "it is 16777217 bytes, more than the 16777216 allowed"},
    };
    for (const auto& [file, why] : cases) {
        std::string error;
        EXPECT_TRUE(replay(file, &error).is_null()) << file;
        EXPECT_EQ(error, "cannot read '" + file + "': " + why + "\n");
    }
}

// Replays go beside the store in use; a store in memory has no folder, so none are written.
TEST(Replay, AStoreInMemoryRecordsNone) {
    EXPECT_EQ(replayFolderFor("/home/p/.local/share/tether/settings.db"), "/home/p/.local/share/tether/replays");
    EXPECT_EQ(replayFolderFor(":memory:"), "");
    auto rt = programStart();
    ReplayRecorder recorder(*rt, replayFolderFor(":memory:"));
    *planetDef(Planet::Vulcan).lvlSelected = "1";
    rt->loadScene("Phase_Cave");
    for (int f = 0; f < 3; ++f) {
        recorder.beforeFrame();
        rt->frame(ScriptRunner::kFrame);
        recorder.afterFrame();
    }
    EXPECT_FALSE(recorder.recording());
    recorder.finish();
    EXPECT_EQ(recorder.lastFile(), "");
}

TEST(Replay, OneWrittenWithCrLfLineEndsPlaysAlike) {
    TempDir dir;
    const std::string lf = std::string(kReplayHeader) +
                           "\nseed 5\nset VulcanLoad_Phase.lvlSelected 2\nload Phase_Cave\n" +
                           "touch down 7 1184 100\nframes 30\ntouch up 7\nframes 3\n";
    std::string crlf;
    for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    TempDir::write(dir.path() / "lf.script", lf);
    TempDir::write(dir.path() / "crlf.script", crlf);
    std::string error;
    const nlohmann::json a = replay(dir / "lf.script", &error);
    ASSERT_FALSE(a.is_null()) << error;
    const nlohmann::json b = replay(dir / "crlf.script", &error);
    ASSERT_FALSE(b.is_null()) << error;
    EXPECT_EQ(a.dump(), b.dump());
}

// The replay's head as it was first found: each field set from its text, then the whole
// state dumped to see whether it read back.
std::vector<std::pair<std::string, std::string>> settableByWholeDumps() {
    StateRegistry& state = StateRegistry::instance();
    std::vector<std::pair<std::string, std::string>> out;
    const nlohmann::json all = state.dump();
    for (const auto& [name, value] : all.items()) {
        std::string text, error;
        if (!classWideText(value, text) || !state.set(name, text, error) || state.dump()[name] != value) continue;
        out.emplace_back(name, text);
    }
    return out;
}

TEST(Replay, TheHeadListsWhatSettingEachFieldAndDumpingAllFindsAndChangesNothing) {
    std::vector<std::optional<Planet>> scenes{std::nullopt};
    for (Planet p : kPlanets) scenes.push_back(p);
    for (const std::optional<Planet>& planet : scenes) {
        auto rt = programStart();
        rt->loadScene("Menu");
        rt->frame(ScriptRunner::kFrame);
        if (planet) {
            *planetDef(*planet).lvlSelected = "4";
            rt->loadScene(playScene(*planet));
        }
        for (int f = 0; f < 90; ++f) rt->frame(ScriptRunner::kFrame); // fields set while playing
        SCOPED_TRACE(rt->sceneName());
        const nlohmann::json before = StateRegistry::instance().dump();
        const auto head = settableState();
        EXPECT_EQ(StateRegistry::instance().dump(), before);
        EXPECT_GT(head.size(), 150u);
        EXPECT_EQ(head, settableByWholeDumps());
    }
}

TEST(Replay, AFieldWhoseTextReadsBackOtherwiseIsLeftOutAndKept) {
    auto rt = programStart();
    std::optional<std::string>& level = *planetDef(Planet::Vulcan).lvlSelected;
    level = "null"; // a `set` line would read that as no level at all
    const auto head = settableState();
    for (const auto& [name, text] : head) EXPECT_NE(name, "VulcanLoad_Phase.lvlSelected");
    EXPECT_EQ(level, std::optional<std::string>("null"));
    level.reset();
}

} // namespace
} // namespace tether::test
