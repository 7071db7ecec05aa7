/*
 * Turns play into a runner script and plays such scripts back. beforeFrame and afterFrame have to
 * bracket each frame: the first copies the queued inputs into a text held in memory, the second
 * watches the scene and opens or closes the attempt. start writes the state the attempt began
 * from, and finish writes the text to disk and prunes old files. Frames are only counted until
 * another line has to be written, so the count is flushed before it. playReplay feeds a file back
 * line by line, accepting just the commands a replay may hold.
 */
#include "headless/Replay.h"

#include "headless/Runner.h"
#include "platform/StateRegistry.h"
#include "start/ProgramStart.h"
#include "state/Endless_Run.h"
#include "state/Planet.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <utility>
#include <vector>

namespace tether {

namespace fs = std::filesystem;

namespace {

// Nine significant digits bring a 32-bit float back exactly: 0.1f is written as 0.100000001.
std::string numberText(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

// Gives the script line for one input, or an empty text for a key the input system does not know;
// beforeFrame skips those.
std::string eventLine(const InputEvent& e) {
    switch (e.kind) {
    case InputEvent::Kind::TouchDown:
        return "touch down " + std::to_string(e.id) + " " + numberText(e.position.x) + " " + numberText(e.position.y);
    case InputEvent::Kind::TouchMove:
        return "touch move " + std::to_string(e.id) + " " + numberText(e.position.x) + " " + numberText(e.position.y);
    case InputEvent::Kind::TouchUp: return "touch up " + std::to_string(e.id);
    case InputEvent::Kind::KeyDown: return Input::isKnownKey(e.key) ? "key down " + e.key : "";
    case InputEvent::Kind::KeyUp: return Input::isKnownKey(e.key) ? "key up " + e.key : "";
    }
    return "";
}

// Written under a temporary name (a dot file, which pruning never takes) and renamed
// into place once it is all on disk: a full disk or a crash leaves no cut replay.
bool writeWhole(const fs::path& file, const std::string& text, std::string& why) {
    const fs::path temp = file.parent_path() / ("." + file.filename().string() + ".part");
    // O_TRUNC empties a leftover of the same name, and O_NOFOLLOW fails instead of writing through
    // a symbolic link.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return why = std::strerror(errno), false;
    int error = 0;
    // write may take fewer bytes than asked, so each pass goes on from done. An interrupted call
    // is retried because error stays 0; a result of 0 becomes an error, or the loop could spin.
    for (size_t done = 0; done < text.size() && !error;) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n > 0) done += size_t(n);
        else if (n == 0) error = EIO;
        else if (errno != EINTR) error = errno;
    }
    if (!error && ::fsync(fd) != 0) error = errno;
    // Closed even after a failure so the descriptor does not leak, while the first error is the
    // one kept.
    if (::close(fd) != 0 && !error) error = errno;
    if (!error && ::rename(temp.c_str(), file.c_str()) != 0) error = errno;
    if (!error) return true;
    ::unlink(temp.c_str());
    // Uses the saved code, since unlink may have changed errno.
    why = std::strerror(error);
    return false;
}

} // namespace

// Writes a JSON value as the text of a `set` line. Objects are refused, and so are strings that
// are empty, hold a line break or #, or have a blank at either end: "a b" passes, " a" does not. A
// refused string has already been copied to out, so callers must go by the result.
bool classWideText(const Json& v, std::string& out) {
    if (v.is_boolean()) out = v.get<bool>() ? "true" : "false";
    else if (v.is_number_integer()) out = std::to_string(v.get<long long>());
    else if (v.is_number_float()) out = numberText(v.get<double>());
    else if (v.is_null()) out = "null";
    else if (v.is_array()) out = v.dump();
    else if (v.is_string()) {
        out = v.get<std::string>();
        if (out.empty() || out.find_first_of("\n\r#") != std::string::npos ||
            std::isspace((unsigned char)out.front()) || std::isspace((unsigned char)out.back()))
            return false;
    } else return false;
    return true;
}

std::vector<std::pair<std::string, std::string>> settableState() {
    return StateRegistry::instance().settable(classWideText);
}

// A bare file name has no parent folder, so "game.db" gives the relative folder "replays".
std::string replayFolderFor(const std::string& storePath) {
    if (storePath.empty() || storePath == ":memory:") return {};
    return (fs::path(storePath).parent_path() / "replays").string();
}

void ReplayRecorder::beforeFrame() {
    if (!recording_) return;
    // A scene's first frame takes no input: what is queued waits, and is written with the
    // frame that takes it. The attempt's own first frame is the replay's `load` line; a
    // scene that loads later on its own (the next cave of a run) is a frame like any other.
    if (rt_.sceneStarting()) {
        // exchange clears the flag as it reads it, so just the first starting frame goes
        // uncounted; counting it would make the replay run one frame too many after `load`.
        if (!std::exchange(loadFrame_, false)) idleFrames_++;
        return;
    }
    const std::vector<InputEvent>& events = rt_.input().queued();
    bool any = false;
    // Touches are logical points of the screen they were made on: a turned or
    // resized window says so before the touches on its new screen.
    if (!(rt_.screen() == screen_)) {
        // Frames already played go out first, or the new screen would apply to them on replay.
        flushFrames();
        any = true;
        writeScreen();
    }
    for (const InputEvent& e : events) {
        std::string line = eventLine(e);
        if (line.empty()) continue;
        if (!any) flushFrames();
        any = true;
        // `touch up` ends where the finger is: move it first when it lifts somewhere else.
        if (e.kind == InputEvent::Kind::TouchUp) {
            auto it = fingers_.find(e.id);
            // A finger last seen at (10, 20) that lifts at (12, 20) gets a `touch move` to (12,
            // 20) before its `touch up`. One that was never recorded gets no move.
            if (it != fingers_.end() && e.hasPosition && e.position != it->second)
                script_ << "touch move " << e.id << " " << numberText(e.position.x) << " " << numberText(e.position.y)
                        << "\n";
            fingers_.erase(e.id);
        } else if (e.kind != InputEvent::Kind::KeyDown && e.kind != InputEvent::Kind::KeyUp) {
            fingers_[e.id] = e.position;
        }
        script_ << line << "\n";
    }
    // The frame that takes the inputs is counted after their lines. Three quiet frames and then a
    // key give `frames 3`, the key line, and a 1 that goes into the next `frames` line.
    idleFrames_++;
}

// Remembers the screen as it writes it, so that beforeFrame writes another line only when the
// runtime's screen differs. The insets go out in the order left, right, bottom, top.
void ReplayRecorder::writeScreen() {
    screen_ = rt_.screen();
    const Insets& m = screen_.safe;
    script_ << "screen " << numberText(screen_.size.x) << " " << numberText(screen_.size.y) << " " << numberText(m.left)
            << " " << numberText(m.right) << " " << numberText(m.bottom) << " " << numberText(m.top) << "\n";
}

// Writes the waiting count as one line and resets it; a count of zero writes nothing, so repeated
// calls are harmless.
void ReplayRecorder::flushFrames() {
    if (idleFrames_ > 0) script_ << "frames " << idleFrames_ << "\n";
    idleFrames_ = 0;
}

void ReplayRecorder::afterFrame() {
    // An endless run loads its scene afresh for every cave: one attempt until the scene changes.
    const bool runGoesOn = sceneName_ == kEndlessScene && rt_.sceneName() == sceneName_;
    // A reload keeps the scene's name, so the loss of the marked object is what ends the attempt
    // then. This comes before the start check, so one call can close an attempt and open the next.
    if (recording_ && !runGoesOn && (!scene_ || rt_.sceneName() != sceneName_)) finish();
    if (!recording_ && !folder_.empty() && (planetOfScene(rt_.sceneName()) || rt_.sceneName() == kEndlessScene)) {
        Object* mark = rt_.findWithTag("PhaseController");
        // scene_ stays set after finish, so an attempt that was ended while its scene is still
        // there is not recorded again from the middle.
        if (mark && mark != scene_.get()) start();
    }
}

void ReplayRecorder::start() {
    scene_ = rt_.findWithTag("PhaseController");
    sceneName_ = rt_.sceneName();
    // str empties the text and clear resets the stream's error flags; neither does the other's
    // work.
    script_.str("");
    script_.clear();
    idleFrames_ = 0;
    fingers_.clear();
    recording_ = true;
    loadFrame_ = true;

    const std::optional<Planet> planet = planetOfScene(sceneName_);
    const std::optional<std::string> level =
        planet ? *planetDef(*planet).lvlSelected : "run " + std::to_string(Endless_Run::runSeed);
    Object* ship = rt_.findWithTag("Player");
    // The header has to be the first line, exactly, because playReplay compares it. The line after
    // it starts with # and is skipped on replay, so it only informs a reader.
    script_ << kReplayHeader << "\n# " << sceneName_ << ", level " << (level ? *level : "none") << ", ship "
            << (ship ? ship->name() : "none") << "\n";
    // The key is one word of the line, so a key with a blank in it could not be read back whole.
    // Settings, state, screen and seed all go before `load`, so the replayed scene loads with them
    // in place.
    for (const auto& [key, value] : rt_.store().all())
        if (!key.empty() && key.find_first_of(" \t#") == std::string::npos)
            script_ << "store set " << key << " " << value << "\n";
    for (const auto& [name, text] : settableState()) script_ << "set " << name << " " << text << "\n";
    writeScreen();
    // The random source as the scene's load found it, so the replay draws the same numbers.
    const Random::Position from = rt_.sceneRandomStart();
    script_ << "seed " << from.seed;
    // Seed 7 with no draws gives `seed 7`; after 12 draws it gives `seed 7 12`.
    if (from.draws > 0) script_ << " " << from.draws;
    script_ << "\nload " << sceneName_ << "\n";
}

void ReplayRecorder::finish() {
    if (!recording_) return;
    // Cleared first, so a later call, such as the destructor's, writes no second file.
    recording_ = false;
    // Keeps the frames that ran after the last input.
    flushFrames();
    std::error_code ec;
    // A failure is not reported here; writeWhole then cannot open its file, and that is logged.
    fs::create_directories(folder_, ec);
    // Names sort by time: the oldest go first when more than kReplaysKept are there.
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    const long ms = long(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm tm{};
    // UTC with fixed-width fields keeps text order in step with time: daylight saving does not
    // shift it, and 5 ms is written as 005.
    gmtime_r(&t, &tm);
    char name[64];
    std::snprintf(name, sizeof name, "replay-%04d%02d%02d-%02d%02d%02d-%03ld.script", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
    fs::path file = fs::path(folder_) / name;
    // A name already taken gets .2, then .3 and so on, so an earlier replay is not overwritten.
    for (int n = 2; fs::exists(file, ec); ++n) file = fs::path(folder_) / (std::string(name) + "." + std::to_string(n));
    std::string why;
    if (!writeWhole(file, script_.str(), why)) {
        rt_.log().line("replay: cannot write " + file.string() + ": " + why);
        return;
    }
    lastFile_ = file.string();
    std::vector<fs::path> kept;
    for (const auto& e : fs::directory_iterator(folder_, ec))
        if (e.path().filename().string().starts_with("replay-")) kept.push_back(e.path());
    std::sort(kept.begin(), kept.end());
    // With 23 files this removes the first three. Adding on the left avoids an unsigned
    // subtraction that would wrap when fewer than 20 are there.
    for (size_t i = 0; i + kReplaysKept < kept.size(); ++i) fs::remove(kept[i], ec);
}

// Lines run as they are read, so those before a damaged line have already taken effect when this
// returns false.
bool playReplay(ScriptRunner& runner, const std::string& file, std::ostream& out, std::ostream& err) {
    std::string error;
    std::optional<std::string> text = ScriptRunner::readScript(file, error);
    if (!text) {
        err << error << "\n";
        return false;
    }
    std::istringstream in(std::move(*text));
    static const std::set<std::string> allowed = {"seed", "store", "set", "load", "frames", "touch", "key", "screen"};
    std::string line;
    int number = 0;
    // A quit requested by the runner ends the loop early and is not an error.
    while (std::getline(in, line) && !runner.quitRequested()) {
        number++;
        if (!line.empty() && line.back() == '\r') line.pop_back(); // written on another system
        if (number == 1 && line != kReplayHeader) {
            err << file << ":1: not a tether replay (a replay starts with '" << kReplayHeader << "')\n";
            return false;
        }
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command.empty() || command.starts_with("#")) continue;
        // Of the store commands only `store set` is let through, and it must begin the line.
        if (!allowed.count(command) || (command == "store" && line.find("store set ") != 0)) {
            err << file << ":" << number << ": '" << command << "' has no place in a replay\n";
            return false;
        }
        if (!runner.runLine(line, out, error)) {
            err << file << ":" << number << ": " << error << "\n";
            return false;
        }
    }
    // An empty file yields no line at all, so the header check in the loop never ran.
    if (number == 0) {
        err << file << ":1: not a tether replay (the file is empty)\n";
        return false;
    }
    return true;
}

} // namespace tether
