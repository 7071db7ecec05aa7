// The music and effects switches are kept in the store: a new program start
// reads them back, and erasing the progress keeps them.
#include "headless/Runner.h"
#include "platform/Components.h"
#include "platform/TempDir.h"
#include "platform/Ui.h"
#include "start/ProgramStart.h"
#include "state/SharedState.h"

#include <gtest/gtest.h>
#include <sstream>

namespace tether::test {
namespace {

// Every start() within one test opens the same store file, so whatever a later start reads back
// must have come through that file. Each test gets its own directory and begins with nothing
// stored.
class SoundSettings : public ::testing::Test {
protected:
    // Stands in for closing and reopening the program. The runner goes first because it was built
    // on the runtime, and the runtime goes before startProgram opens the store file again.
    void start() {
        runner.reset();
        rt.reset();
        std::string error;
        rt = startProgram(storeFile, "", 1, error);
        ASSERT_TRUE(rt) << error;
        rt->log().echo = false;
        runner = std::make_unique<ScriptRunner>(*rt);
    }
    // Plays one command per line and stops at the first that fails, naming that line and its
    // error.
    void run(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out;
        std::string line, error;
        while (std::getline(in, line)) ASSERT_TRUE(runner->runLine(line, out, error)) << line << ": " << error;
    }
    bool toggleOn(const std::string& name) { return rt->findPath("Canvas/OptionsMenu/" + name)->get<Toggle>()->isOn; }
    bool menuMusicMuted() { return rt->findWithTag("MainCamera")->get<AudioSource>()->mute; }

    // Declaration order matters: storeFile is built from dir, and destruction runs in reverse, so
    // the runner goes before the runtime and the runtime before the directory.
    TempDir dir;
    std::string storeFile = dir / "settings.db";
    std::unique_ptr<Runtime> rt;
    std::unique_ptr<ScriptRunner> runner;
};

TEST_F(SoundSettings, SwitchesSurviveARestartAndAnErase) {
    start();
    EXPECT_TRUE(shared::Options_Menu::gameMusic);
    run("frames 1\ntap Canvas/StartMenu/OptionsButton\ntap Canvas/OptionsMenu/MusicToggle\n"
        "tap Canvas/OptionsMenu/EffectsToggle\nstore set scoreLvl1Vulcan 20");
    // Makes sure the tap really switched the music off; otherwise the checks after the restart
    // would prove nothing.
    ASSERT_FALSE(shared::Options_Menu::gameMusic);

    start(); // a new program on the same store
    EXPECT_FALSE(shared::Options_Menu::gameMusic);
    EXPECT_FALSE(shared::Options_Menu::gameEffects);
    run("frames 1");
    EXPECT_TRUE(menuMusicMuted());
    run("tap Canvas/StartMenu/OptionsButton");
    EXPECT_FALSE(toggleOn("MusicToggle"));
    EXPECT_FALSE(toggleOn("EffectsToggle"));
    // Effects back on, then every progress erased.
    run("tap Canvas/OptionsMenu/EffectsToggle\ntap Canvas/OptionsMenu/BackButton\n"
        "tap Canvas/StartMenu/RankingButton\ntap Canvas/RankingMenu/ResetButton\ntap "
        "Canvas/ConfirmReset/Box/YesButton");
    // The score of 20 stored earlier now reads 0, which shows that the erase ran before the
    // switches are checked again.
    EXPECT_EQ(rt->store().getInt("scoreLvl1Vulcan"), 0);

    start();
    EXPECT_FALSE(shared::Options_Menu::gameMusic);
    EXPECT_TRUE(shared::Options_Menu::gameEffects);
}

TEST_F(SoundSettings, AStoredValueOtherThanOffOrOnLeavesItOnAndSaysSo) {
    {
        // The block closes this store before start() opens the same file.
        Store s(storeFile);
        s.setInt("gameMusicOff", 7);
        s.setInt("gameEffectsOff", 1);
    }
    start();
    EXPECT_TRUE(shared::Options_Menu::gameMusic);
    EXPECT_FALSE(shared::Options_Menu::gameEffects);
    bool named = false;
    // One single log line must hold both the file and the bad value; two separate lines would not
    // count.
    for (const std::string& line : rt->log().recent())
        named |= line.find(storeFile) != std::string::npos && line.find("gameMusicOff is 7") != std::string::npos;
    EXPECT_TRUE(named);
}

} // namespace
} // namespace tether::test
