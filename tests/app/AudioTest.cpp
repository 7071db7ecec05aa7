// The sound device with SDL's dummy driver: when clips are made, and when they start.
#include "app/Audio.h"
#include "platform/Components.h"
#include "platform/Runtime.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace tether;
using namespace tether::app;

namespace {

// Opens an Audio device on SDL's dummy driver and checks when clips are made and when they start
// to sound. The tests put AudioSource components into a runtime, then alternate update(), which
// acts on those sources, with work(), which makes clips in short slices of time. Music takes the
// full path: one update to ask for it, work until made() is true, and another update to start it.
class AudioDevice : public ::testing::Test {
protected:
    void SetUp() override {
        rt_ = std::make_unique<Runtime>(RuntimeConfig{.storePath = ":memory:", .echoLog = false});
        // SDL's dummy driver takes the sound and plays it nowhere, on any machine.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(audio_.open(rt_->log()));
    }
    AudioSource& source(const char* clip, bool loop) {
        auto& s = rt_->create(clip).add<AudioSource>();
        s.clip = clip;
        s.loop = loop;
        return s;
    }
    std::unique_ptr<Runtime> rt_;
    // Declared after rt_, so it is destroyed first: the device is gone before the runtime whose
    // log it was given.
    Audio audio_;
};

TEST_F(AudioDevice, OpeningMakesNoClip) {
    for (std::string_view name : clipNames()) EXPECT_FALSE(audio_.made(std::string(name))) << name;
    EXPECT_TRUE(audio_.busy()); // the effects, ahead
}

TEST_F(AudioDevice, AnEffectPlayedBeforeItWasMadeAheadStartsAtOnce) {
    source("shot", false).play();
    // No work() call is needed here: for an effect, a single update both makes the clip and starts
    // it.
    audio_.update(*rt_);
    EXPECT_TRUE(audio_.made("shot"));
    EXPECT_EQ(audio_.playing(), 1);
    EXPECT_FALSE(audio_.made("hit")); // the others wait for their turn
}

TEST_F(AudioDevice, MusicStartsWhenItIsMadeBetweenFrames) {
    AudioSource& music = source("menu_music", true);
    music.play();
    audio_.update(*rt_);
    EXPECT_FALSE(audio_.made("menu_music"));
    EXPECT_EQ(audio_.playing(), 0);
    // The music is made before the effects ahead of it.
    while (!audio_.made("menu_music")) audio_.work(0.001);
    EXPECT_FALSE(audio_.made("click"));
    audio_.update(*rt_);
    EXPECT_EQ(audio_.playing(), 1);
    // work() returns true while clips are left to make, so this empties the queue. Music that no
    // source asked for is still not made afterwards.
    while (audio_.work(0.01)) {
    }
    for (std::string_view name : clipNames())
        EXPECT_EQ(audio_.made(std::string(name)), name == "menu_music" || !name.ends_with("music")) << name;
}

TEST_F(AudioDevice, MusicStoppedWhileItIsMadeDoesNotStart) {
    AudioSource& music = source("level_music", true);
    music.play();
    audio_.update(*rt_);
    // The stop falls between the request and the finished clip. The clip is still made, but the
    // next update must look at the source again before starting it.
    music.stop();
    while (!audio_.made("level_music")) audio_.work(0.001);
    audio_.update(*rt_);
    EXPECT_EQ(audio_.playing(), 0);
}

TEST_F(AudioDevice, MusicNoLongerHeardMakesRoomForTheNext) {
    AudioSource& menu = source("menu_music", true);
    menu.play();
    audio_.update(*rt_);
    while (!audio_.made("menu_music")) audio_.work(0.001);
    audio_.update(*rt_);
    menu.stop();
    source("level_music", true).play();
    audio_.update(*rt_);
    while (!audio_.made("level_music")) audio_.work(0.001);
    audio_.update(*rt_);
    EXPECT_EQ(audio_.playing(), 1);
    // made() can turn false again: the samples of stopped music are dropped once other music takes
    // its place.
    EXPECT_FALSE(audio_.made("menu_music"));
}

} // namespace
