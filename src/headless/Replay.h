// Replays: every attempt at a level in the window is written as a runner script (the level, the
// ship, the seed, the class-wide state and the stored settings it started from, then its inputs
// frame by frame), so that the runner plays it again exactly. The last 20 are kept in the data
// folder's "replays" folder.
#pragma once

#include "autopilot/LevelRun.h"
#include "platform/Runtime.h"

#include <iosfwd>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tether {

class ScriptRunner;

inline constexpr const char* kReplayHeader = "# tether replay 1";
inline constexpr int kReplaysKept = 20;

/// The runner's `set` text for a class-wide value as the dump writes it, or false when a line
/// cannot carry it (object references, texts a line would change).
bool classWideText(const Json& value, std::string& text);

/// Every class-wide field that a runner `set` line can give back its present value, with that
/// line's text (object references and texts a line would change are left out).
std::vector<std::pair<std::string, std::string>> settableState();

/// The folder replays go to beside the store file in use ("<folder of store>/replays");
/// empty for a store in memory, whose attempts are not recorded.
std::string replayFolderFor(const std::string& storePath);

class ReplayRecorder {
public:
    /// Records into `folder` (created when the first attempt ends); an empty one records nothing.
    ReplayRecorder(Runtime& rt, std::string folder) : rt_(rt), folder_(std::move(folder)) {}
    ~ReplayRecorder() { finish(); }

    /// Before each frame: the frame's queued inputs.
    void beforeFrame();
    /// After each frame: an attempt starts when a play scene has just loaded and ends when the
    /// scene goes. The recorder only watches: it draws no number and runs no frame.
    void afterFrame();
    /// Ends the attempt being recorded, if any, and writes it (as a window's quit does).
    void finish();
    bool recording() const { return recording_; }
    /// The file the last finished attempt went to; empty before.
    const std::string& lastFile() const { return lastFile_; }

private:
    void start();
    void flushFrames();
    void writeScreen();

    Runtime& rt_;
    std::string folder_;
    bool recording_ = false;
    Ref<Object> scene_; // an object of the play scene being recorded
    std::string sceneName_;
    std::ostringstream script_;
    std::ostringstream frameEvents_;
    int idleFrames_ = 0;
    bool loadFrame_ = false;      // the next scene start is the attempt's `load` line
    std::map<int, Vec2> fingers_; // where each recorded finger is
    Screen screen_;               // the screen the last `screen` line wrote
    std::string lastFile_;
};

/// The recorder watching an autopilot flight, as it watches the window's frames.
struct RecorderWatch : autopilot::FlightWatch {
    explicit RecorderWatch(ReplayRecorder& r) : recorder(r) {}
    void beforeFrame() override { recorder.beforeFrame(); }
    void afterFrame() override { recorder.afterFrame(); }
    ReplayRecorder& recorder;
};

/// Plays a replay file through `runner`: "FILE:LINE: what is wrong" on `err` and false for a
/// file that is not a replay or has a damaged line. A replay holds only the lines a recorder
/// writes (seed, store set, set, load, frames, touch, key).
bool playReplay(ScriptRunner& runner, const std::string& file, std::ostream& out, std::ostream& err);

} // namespace tether
