// The script runner: drives the game without a window, one command per line,
// at fixed frames of 1/60 s. Deterministic: the same script and seed give the
// same dumps, so a script is also a replay.
#pragma once

#include "headless/CommandLine.h"
#include "platform/FrameClock.h"
#include "platform/Runtime.h"

#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace tether {

namespace autopilot {
class Autopilot;
}

class ScriptRunner {
public:
    /// The frame clock's step: a script's frames are the window's and the browser's.
    static constexpr double kFrame = FrameClock::kStep;
    /// The most frames one `frames` or `run` command may advance: one hour of game.
    static constexpr long long kMaxFramesPerCommand = 216000;
    static constexpr double kMaxRunSeconds = 3600;
    /// The furthest `seed N DRAWS` goes: a long session's worth, and quick to reach.
    static constexpr long long kMaxSeedDraws = 1LL << 28;
    /// The most a script or replay file may hold (an hour of recorded play is far less).
    static constexpr size_t kMaxScriptBytes = size_t{16} << 20;
    /// A script or replay file's text: a regular file only, of at most kMaxScriptBytes,
    /// opened without blocking. Nothing, with `error` naming the file, otherwise.
    static std::optional<std::string> readScript(const std::string& file, std::string& error);

    explicit ScriptRunner(Runtime& rt);
    ~ScriptRunner();

    /// Runs every command of `in`; 0 when all ran, 1 at the first bad line
    /// (reported on stderr as "SOURCE:LINE: message").
    int run(std::istream& in, const std::string& sourceName, std::ostream& out);
    /// Runs one command line; false with `error` set when it is bad. Sets `quit`.
    bool runLine(const std::string& line, std::ostream& out, std::string& error);
    bool quitRequested() const { return quit_; }

    /// The dump: one JSON object of the whole game state.
    std::string dump();

    /// Advances one frame (the window front end also draws it here).
    std::function<void()> frameHook;
    /// Saves a screenshot; unset without a window. Gets the checked full path.
    std::function<bool(const std::string& file, std::string& error)> screenshot;
    /// The only folder a script's `screenshot FILE` may write below.
    std::string outputFolder = ".";

    /// Runs `frames` frames of 1/60 s.
    void advance(int frames);

private:
    struct Command;
    struct Line;
    /// Every command by name, with its usage text and its handler.
    static const std::map<std::string, Command, std::less<>>& commands();

    Object* path(const std::string& p, std::string& error) const;
    int touchIdFor(const std::string& path);

    Runtime& rt_;
    std::unique_ptr<autopilot::Autopilot> pilot_; // `autopilot on`: it flies before each frame
    bool quit_ = false;
    std::map<std::string, int> heldTouches_;
    int nextTouchId_ = 100;
};

/// Where a script may write `file`: below `folder`, through no ".." and no
/// symbolic link out of it, and never over anything but a PNG. The full path,
/// or nothing with `error` saying why.
std::optional<std::string> scriptOutputPath(const std::string& folder, const std::string& file, std::string& error);

/// Runs `tether --headless`: a program start, then the script; the exit status.
int runHeadless(const CommandLine& opts);

} // namespace tether
