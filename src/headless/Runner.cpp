/*
 * Drives the game from a text script: run passes lines one by one to runLine, which cuts the
 * comment, looks up the first word in the command table and calls its handler. Handlers act on the
 * Runtime behind rt_; those that let game time pass go through advance, where the autopilot acts
 * before a frame and frameHook after it. dump turns the resulting state into one line of JSON,
 * repairing floats and text as its last step. runHeadless starts the program, picks autopilot
 * level, replay or script, and turns the outcome into the exit status.
 */
#include "headless/Runner.h"

#include "autopilot/Autopilot.h"
#include "autopilot/LevelRun.h"
#include "headless/Replay.h"
#include "platform/Portability.h"
#include "platform/StateRegistry.h"
#include "platform/Ui.h"
#include "start/ProgramStart.h"
#include "state/Endless_Run.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

namespace tether {

namespace {

// Stream extraction skips runs of whitespace, so a blank line gives an empty list, which runLine
// takes as nothing to do.
std::vector<std::string> split(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The text after the first `n` words.
std::string restAfter(const std::string& line, int n) {
    // Skips words by the same whitespace rule as split, then trims both ends. With n = 2, "set A.b
    // one  two " gives "one  two": the inner spaces stay. With fewer than n words, i stops at the
    // end and the result is empty.
    size_t i = 0;
    for (int w = 0; w < n; ++w) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) i++;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) i++;
    }
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) i++;
    size_t end = line.size();
    while (end > i && std::isspace(static_cast<unsigned char>(line[end - 1]))) end--;
    return line.substr(i, end - i);
}

// '#' starts a comment at the start of a word, except in `load #N`.
std::string withoutComment(const std::string& line) {
    std::vector<std::string> words = split(line);
    // `load #3` names a scene by number, so there the second word may begin with '#'. A third word
    // that does so is still a comment: "load #3 # boss" becomes "load #3 ".
    bool loadIndex = words.size() >= 2 && words[0] == "load" && words[1].starts_with("#");
    int word = -1;
    for (size_t i = 0; i < line.size(); ++i) {
        bool startsWord = !std::isspace(static_cast<unsigned char>(line[i])) &&
                          (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])));
        // Counts from 0, so word == 1 is the argument of `load`. A '#' inside a word, as in "a#b",
        // starts no comment.
        if (startsWord) word++;
        if (line[i] == '#' && startsWord && !(loadIndex && word == 1)) return line.substr(0, i);
    }
    return line;
}

// The finite test matters to callers: NaN compares false with both ends of a range and would slip
// through a check such as `s < 0 || s > max`.
bool readNumber(const std::string& s, double& out) { return parseFloatingPoint(s, out) && std::isfinite(out); }

// The whole text must be consumed, so "12x", " 12", "+12" and "" fail, as does a number too large
// for long long. On failure `out` keeps its old value.
bool integer(const std::string& s, long long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Floats become doubles in JSON (0.1f reads 0.10000000149011612); print the
// shortest text that gives back the same float.
void tidyFloats(Json& j) {
    // Values that were doubles from the start are narrowed here too, so a dump carries no more
    // than float precision.
    if (j.is_number_float()) {
        double d = j.get<double>();
        float f = float(d);
        // JSON cannot write infinity or NaN; null stands in for them.
        if (!std::isfinite(f)) {
            j = nullptr;
            return;
        }
        char buf[32];
        // Nine significant digits are enough to give back any finite float, so the loop ends with
        // a match. 0.1f already matches at six digits, as "0.1".
        for (int prec = 6; prec <= 9; ++prec) {
            std::snprintf(buf, sizeof buf, "%.*g", prec, double(f));
            if (std::strtof(buf, nullptr) == f) break;
        }
        double tidy = std::strtod(buf, nullptr);
        // Whole values are written without a fraction, 2.0 as 2 and minus zero as 0. The bound of
        // 1e15 keeps the cast well inside long long, and doubles below it hold whole numbers
        // exactly.
        if (tidy == std::floor(tidy) && std::fabs(tidy) < 1e15) j = (long long)tidy;
        else j = tidy;
        return;
    }
    if (j.is_structured())
        for (auto& e : j) tidyFloats(e);
}

// Three numbers in braces make a JSON array, so a vector is dumped as [x, y, z].
Json vec(Vec3 v) { return {v.x, v.y, v.z}; }

// Valid UTF-8 is kept as it is; every byte of a broken sequence is written as
// the four characters \xNN, so that any name or log line can be dumped.
std::string validUtf8(const std::string& s) {
    std::string out;
    size_t i = 0;
    // True for a byte of the form 10xxxxxx. The bounds test comes first, so a sequence cut off by
    // the end of the string counts as broken.
    auto cont = [&](size_t k) { return k < s.size() && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80; };
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The high bits of the first byte give the length. 0 marks a byte that cannot start a
        // character: a stray continuation byte, or 0xF8 and above.
        size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        bool ok = len > 0;
        for (size_t k = 1; ok && k < len; ++k) ok = cont(i + k);
        if (ok && len > 1) {
            unsigned char c1 = static_cast<unsigned char>(s[i + 1]);
            // No overlong forms, no surrogates, nothing past U+10FFFF.
            if (len == 2) ok = c >= 0xC2;
            // The second byte settles it: E0 80 to E0 9F would encode values below U+0800, which
            // fit in two bytes, and ED A0 to ED BF would encode U+D800 to U+DFFF.
            if (len == 3) ok = !(c == 0xE0 && c1 < 0xA0) && !(c == 0xED && c1 >= 0xA0);
            // F0 80 to F0 8F would encode values below U+10000, and F4 90 would start at U+110000.
            // F5 to F7 pass the length test above and are refused here.
            if (len == 4) ok = !(c == 0xF0 && c1 < 0x90) && !(c == 0xF4 && c1 >= 0x90) && c <= 0xF4;
        }
        if (ok) {
            out.append(s, i, len);
            i += len;
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
            // Steps over one byte only, so that whatever follows a broken start is judged on its
            // own: the bytes C3 41 become \xC3 followed by A.
            i += 1;
        }
    }
    return out;
}

// Json::dump throws on a string that is not valid UTF-8, so the whole tree is repaired before it
// is written, keys included.
void validUtf8(Json& j) {
    if (j.is_string()) {
        j = validUtf8(j.get_ref<const std::string&>());
    } else if (j.is_object()) {
        // Keys cannot be changed in place, so the object is rebuilt. The values are moved out of
        // the old one, which is then replaced as a whole.
        Json fixed = Json::object();
        for (auto it = j.begin(); it != j.end(); ++it) {
            Json v = std::move(it.value());
            validUtf8(v);
            fixed[validUtf8(it.key())] = std::move(v);
        }
        j = std::move(fixed);
    } else if (j.is_array()) {
        for (auto& e : j) validUtf8(e);
    }
}

} // namespace

// Keeps only a reference, so the Runtime must outlive the runner.
ScriptRunner::ScriptRunner(Runtime& rt) : rt_(rt) {}
// Defined here because deleting pilot_ needs the complete Autopilot type, which the header only
// forward-declares.
ScriptRunner::~ScriptRunner() = default;

int ScriptRunner::run(std::istream& in, const std::string& sourceName, std::ostream& out) {
    std::string line;
    int number = 0;
    // quit_ is tested before the read, so nothing after a `quit` is taken from the input. It is
    // not reset here: a second run on the same runner would return 0 at once.
    while (!quit_ && std::getline(in, line)) {
        // Blank and comment lines count too, so the number reported matches the line in the
        // script.
        number++;
        std::string error;
        bool ok;
        try {
            ok = runLine(line, out, error);
        } catch (const std::exception& e) {
            // Nothing a script does may take the program down unreported.
            ok = false;
            error = std::string("internal error: ") + e.what();
        }
        // Stops at the first bad line. What earlier lines did to the game stays done.
        if (!ok) {
            std::cerr << sourceName << ":" << number << ": " << error << "\n";
            return 1;
        }
    }
    return 0;
}

// The pilot comes before the frame so that its input can count in that same frame, and the hook
// after it, when there is a result to draw. A count of 0 runs nothing.
void ScriptRunner::advance(int frames) {
    for (int i = 0; i < frames; ++i) {
        if (pilot_) pilot_->beforeFrame();
        rt_.frame(kFrame);
        if (frameHook) frameHook();
    }
}

// On a miss the message is left in `error`, so a handler only has to return false for runLine to
// pass it on.
Object* ScriptRunner::path(const std::string& p, std::string& error) const {
    Object* o = rt_.findPath(p);
    if (!o) error = "no object at path '" + p + "'";
    return o;
}

// Ties `press` and `release` together: the first use of a path takes a new id, and later uses get
// the same one until `release` erases it. Ids count up from 100 and `tap` draws from the same
// counter, so a script's own `touch` ids stay apart from these when they are below 100.
int ScriptRunner::touchIdFor(const std::string& p) {
    auto it = heldTouches_.find(p);
    if (it != heldTouches_.end()) return it->second;
    return heldTouches_[p] = nextTouchId_++;
}

struct ScriptRunner::Line {
    std::string text;               // without its comment
    std::vector<std::string> words; // words[0] is the command
    // Unchecked, so a handler must know that the word exists: through minArgs or its own args()
    // test.
    const std::string& operator[](size_t i) const { return words[i]; }
    // words must not be empty, or the subtraction wraps round to a huge count. runLine returns
    // before calling a handler when a line has no words.
    size_t args() const { return words.size() - 1; }
    // The text after the first `n` words, spaces kept (a text argument).
    std::string rest(int n) const { return restAfter(text, n); }
};

// `run` is a plain function pointer, so handlers capture nothing and get the runner as an
// argument. That lets one table serve every ScriptRunner.
struct ScriptRunner::Command {
    const char* usage;
    size_t minArgs, maxArgs; // words after the command's name
    // False with `error` set on a bad line; false with `error` empty gives the usage.
    bool (*run)(ScriptRunner& r, const Line& l, std::ostream& out, std::string& error);
};

namespace {
// For commands whose last argument is free text and may hold spaces.
constexpr size_t kAnyCount = SIZE_MAX;

// Gives the place to touch as the widget stands at this moment. `at` is left unset on failure, so
// callers must stop there.
bool widgetCentre(Object& o, Vec2& at, std::string& error) {
    Widget* wd = o.get<Widget>();
    if (!wd) {
        error = "'" + o.path() + "' is not a widget";
        return false;
    }
    at = wd->screenRect().center();
    return true;
}
} // namespace

// The table is built on the first call. runLine checks the word count against minArgs and maxArgs
// beforehand, so a handler needs its own count test only for optional words or for forms of
// different length. To add a command, add an entry here.
const std::map<std::string, ScriptRunner::Command, std::less<>>& ScriptRunner::commands() {
    // Handlers are written here, inside a member, so that they reach the runner's state.
    static const std::map<std::string, Command, std::less<>> table = {
        {"seed",
         {"seed N [DRAWS]", 1, 2,
          [](ScriptRunner& r, const Line& l, std::ostream&, std::string& error) {
              uint32_t n;
              // The comma expression used throughout the table sets the message and yields false
              // in one statement.
              if (!parseSeed(l[1], n, error)) return error = "seed: " + error, false;
              // DRAWS: as far on as that many numbers drawn (where a replayed level started).
              long long draws = 0;
              if (l.args() == 2 && (!integer(l[2], draws) || draws < 0 || draws > kMaxSeedDraws))
                  return error = "seed: not a count of draws from 0 to " + std::to_string(kMaxSeedDraws) + ": '" +
                                 l[2] + "'",
                         false;
              // Without DRAWS the count is 0, the start of the seed's sequence; `seed 7 120` asks
              // for the place after 120 draws.
              r.rt_.random().seek({n, uint64_t(draws)});
              return true;
          }}},
        {"store",
         {"store set KEY N | store clear", 1, 3,
          [](ScriptRunner& r, const Line& l, std::ostream&, std::string& error) {
              // The two forms differ in length, so the table allows 1 to 3 words and the exact
              // count is checked here. `store set KEY` without a number fails with no message of
              // its own and so prints the usage.
              if (l.args() == 1 && l[1] == "clear") {
                  r.rt_.store().deleteAll();
                  return true;
              }
              if (l.args() != 3 || l[1] != "set") return false;
              long long n;
              // The range is checked before the cast to int, which would otherwise change the
              // value: 3000000000 is refused, not wrapped.
              if (!integer(l[3], n) || n < INT32_MIN || n > INT32_MAX)
                  return error = "store set: not a 32-bit whole number: '" + l[3] + "'", false;
              r.rt_.store().setInt(l[2], int(n));
              return true;
          }}},
        {"set",
         {"set CLASS.FIELD VALUE", 2, kAnyCount,
          [](ScriptRunner&, const Line& l, std::ostream&, std::string& error) {
              // The value is the rest of the line, not one word, so it may contain spaces.
              return StateRegistry::instance().set(l[1], l.rest(2), error);
          }}},
        {"load",
         {"load SCENE | load #N", 1, 1,
          [](ScriptRunner& r, const Line& l, std::ostream&, std::string& error) {
              bool ok;
              if (l[1].starts_with("#")) {
                  long long n;
                  // The order of the tests matters: the text must parse and fit an int before the
                  // cast. A lone "#" leaves an empty text, which does not parse.
                  ok = integer(l[1].substr(1), n) && n >= INT32_MIN && n <= INT32_MAX && r.rt_.loadScene(int(n));
              } else {
                  ok = r.rt_.loadScene(l[1]);
              }
              if (!ok) return error = "no scene '" + l[1] + "'", false;
              // As a button would: the request takes effect at the end of the current
              // scene's frame; then the new scene runs its first frame.
              r.advance(1);
              if (r.rt_.sceneLoadPending()) r.rt_.applyPendingSceneLoad();
              r.advance(1);
              return true;
          }}},
        {"endless",
         {"endless SEED", 1, 1,
          [](ScriptRunner& r, const Line& l, std::ostream&, std::string& error) {
              int seed = 0;
              if (!endless::parseRunSeed(l[1], seed, error)) return false;
              // The run is started with its seed before the scene is requested, so that is done by
              // the time the scene's first frame runs.
              startEndlessRun(seed);
              // As the panel's button would: the load at the end of the frame, then its first frame.
              r.rt_.loadScene(kEndlessScene);
              r.advance(1);
              if (r.rt_.sceneLoadPending()) r.rt_.applyPendingSceneLoad();
              r.advance(1);
              return true;
          }}},
        {"frames",
         {"frames N", 1, 1,
          [](ScriptRunner& r, const Line& l, std::ostream&, std::string& error) {
              long long n;
              // Bounded before the cast to int. The limit of 216000 is 3600 seconds of 60 frames.
              if (!integer(l[1], n) || n < 0 || n > kMaxFramesPerCommand)
                  return error = "frames: not a count from 0 to " + std::to_string(kMaxFramesPerCommand) + ": '" +
                                 l[1] + "'",
                         false;
              r.advance(int(n));
              return true;
          }}},
        {"run",
         {"run SECONDS", 1, 1,
          [](ScriptRunner& r, const Line& l, std::ostream&, std::string& error) {
              double s;
              if (!readNumber(l[1], s) || s < 0 || s > kMaxRunSeconds)
                  return error = "run: not a number of seconds from 0 to 3600: '" + l[1] + "'", false;
              if (r.rt_.timeScale() <= 0) {
                  // Game time stands still; let the same span of frames go by.
                  r.advance(int(std::ceil(s / kFrame - 1e-6)));
              } else {
                  // A tiny time scale would make the span endless: at most an hour of frames.
                  double until = r.rt_.time() + s - 1e-9;
                  // The clock is read again for each frame, since the game may change its time
                  // scale on the way; should it drop to 0, the frame limit ends the loop. The 1e-9
                  // taken off `until` keeps the rounding of many added steps from causing one
                  // extra frame.
                  for (long long n = 0; r.rt_.time() < until && !r.quit_ && n < kMaxFramesPerCommand; ++n) r.advance(1);
              }
              return true;
          }}},
        {"tap",
         {"tap PATH", 1, 1,
          [](ScriptRunner& r, const Line& l, std::ostream&, std::string& error) {
              Object* o = r.path(l[1], error);
              Vec2 at;
              if (!o || !widgetCentre(*o, at, error)) return false;
              // A new id that is not entered in heldTouches_, because the touch ends within this
              // command.
              int id = r.nextTouchId_++;
              r.rt_.input().push({InputEvent::Kind::TouchDown, id, at, {}});
              // A frame runs between down and up so that the game sees the button held. The up
              // reuses the stored point, and the object is not looked at again, since this frame
              // may move or destroy it.
              r.advance(1);
              r.rt_.input().push({InputEvent::Kind::TouchUp, id, at, {}});
              r.advance(1);
              return true;
          }}},
        {"press",
         {"press PATH", 1, 1,
          [](ScriptRunner& r, const Line& l, std::ostream&, std::string& error) {
              Object* o = r.path(l[1], error);
              Vec2 at;
              if (!o || !widgetCentre(*o, at, error)) return false;
              // The id is remembered under the path exactly as written, so `release` must spell it
              // the same way to end this touch.
              r.rt_.input().push({InputEvent::Kind::TouchDown, r.touchIdFor(l[1]), at, {}});
              r.advance(1);
              return true;
          }}},
        {"release",
         {"release PATH", 1, 1,
          [](ScriptRunner& r, const Line& l, std::ostream&, std::string& error) {
              Object* o = r.path(l[1], error);
              Vec2 at;
              if (!o || !widgetCentre(*o, at, error)) return false;
              // The path is looked up anew, so the widget must still exist. The touch ends at its
              // present centre, which may differ from where it was pressed.
              r.rt_.input().push({InputEvent::Kind::TouchUp, r.touchIdFor(l[1]), at, {}});
              // Forgotten so that the next `press` of this path begins a touch with a new id.
              r.heldTouches_.erase(l[1]);
              r.advance(1);
              return true;
          }}},
        {"touch",
         {"touch down ID X Y | touch move ID X Y | touch up ID", 2, 4,
          [](ScriptRunner& r, const Line& l, std::ostream&, std::string&) {
              long long id;
              double x = 0, y = 0;
              const std::string& how = l[1];
              // `down` and `move` need four words and `up` exactly two. The count is tested before
              // l[3] and l[4] are read, and any mismatch ends in the usage text.
              bool ok = integer(l[2], id) && id >= INT32_MIN && id <= INT32_MAX;
              if (how == "down" || how == "move")
                  ok = ok && l.args() == 4 && readNumber(l[3], x) && readNumber(l[4], y);
              else ok = ok && how == "up" && l.args() == 2;
              if (!ok) return false;
              auto kind = how == "down"   ? InputEvent::Kind::TouchDown
                          : how == "move" ? InputEvent::Kind::TouchMove
                                          : InputEvent::Kind::TouchUp;
              // Only queued: no frame runs here, so several touches can be set up for the same
              // frame. The last field is true while the finger is on the screen.
              r.rt_.input().push({kind, int(id), {float(x), float(y)}, {}, how != "up"});
              return true;
          }}},
        {"screen",
         {"screen W H [LEFT RIGHT BOTTOM TOP]", 2, 6,
          [](ScriptRunner& r, const Line& l, std::ostream&, std::string& error) {
              double v[6] = {0, 0, 0, 0, 0, 0};
              // Margins come all four or not at all; without them they stay 0.
              if (l.args() != 2 && l.args() != 6) return false;
              for (size_t i = 0; i < l.args(); ++i)
                  if (!readNumber(l[i + 1], v[i])) return error = "screen: not a number: '" + l[i + 1] + "'", false;
              if (v[0] < 100 || v[0] > 10000 || v[1] < 100 || v[1] > 10000)
                  return error = "screen: a size from 100 to 10000 units each way", false;
              // A quarter at most on each side leaves at least half of the short side between two
              // opposite margins: at 1920 by 1080 the limit is 270, which leaves 540.
              const double most = std::min(v[0], v[1]) / 4;
              for (int i = 2; i < 6; ++i)
                  if (v[i] < 0 || v[i] > most)
                      return error = "screen: margins from 0 to a quarter of the short side", false;
              Screen s;
              s.size = {float(v[0]), float(v[1])};
              s.safe = {float(v[2]), float(v[3]), float(v[4]), float(v[5])};
              r.rt_.setScreen(s);
              return true;
          }}},
        {"key",
         {"key down NAME | key up NAME", 2, 2,
          [](ScriptRunner& r, const Line& l, std::ostream&, std::string& error) {
              if (l[1] != "down" && l[1] != "up") return false;
              // A misspelt key stops the script here instead of being queued as an event.
              if (!Input::isKnownKey(l[2])) return error = "unknown key '" + l[2] + "'", false;
              r.rt_.input().push({l[1] == "down" ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, 0, {}, l[2]});
              return true;
          }}},
        {"call",
         {"call PATH METHOD [ARG]", 2, kAnyCount,
          [](ScriptRunner& r, const Line& l, std::ostream&, std::string& error) {
              Object* o = r.path(l[1], error);
              if (!o) return false;
              // Empty when no ARG was given, and then the method gets a default Arg.
              std::string argText = l.rest(3);
              Arg arg;
              double d;
              // Text that reads as a number is sent as a number, so `call P M 5` passes 5 and not
              // the text "5".
              if (!argText.empty()) arg = readNumber(argText, d) ? Arg(d) : Arg(argText);
              if (!r.rt_.sendMessage(*o, l[2], arg))
                  return error = "'" + o->path() + "' has no method '" + l[2] + "'", false;
              return true;
          }}},
        {"move",
         {"move PATH X Y", 3, 3,
          [](ScriptRunner& r, const Line& l, std::ostream&, std::string& error) {
              double x, y;
              Object* o = r.path(l[1], error);
              if (!o) return false;
              // Within the bounds the platform keeps positions to (and so within the float range).
              auto inRange = [](double v) { return std::fabs(v) <= Object::kMaxCoordinate; };
              if (!readNumber(l[2], x) || !readNumber(l[3], y) || !inRange(x) || !inRange(y))
                  return error = "move: X and Y must be numbers from -1e6 to 1e6", false;
              // Z becomes 0, whatever it was before.
              o->setPosition(Vec3{float(x), float(y), 0});
              return true;
          }}},
        // As scene wiring would show or hide a panel; no frame runs, so a
        // script sees the change in the very next dump.
        {"activate",
         {"activate PATH", 1, 1,
          [](ScriptRunner& r, const Line& l, std::ostream&, std::string& error) {
              Object* o = r.path(l[1], error);
              if (o) o->setActive(true);
              return o != nullptr;
          }}},
        {"deactivate",
         {"deactivate PATH", 1, 1,
          [](ScriptRunner& r, const Line& l, std::ostream&, std::string& error) {
              Object* o = r.path(l[1], error);
              if (o) o->setActive(false);
              return o != nullptr;
          }}},
        {"dump",
         {"dump", 0, 0,
          [](ScriptRunner& r, const Line&, std::ostream& out, std::string&) {
              out << r.dump() << "\n";
              // Flushed so that a program driving the runner through a pipe gets the answer before
              // it sends its next command.
              out.flush();
              return true;
          }}},
        {"screenshot",
         {"screenshot FILE", 1, 1,
          [](ScriptRunner& r, const Line& l, std::ostream&, std::string& error) {
              if (!r.screenshot) return error = "screenshot needs a window (run without --headless)", false;
              // The callback gets only a path that has passed this check, never the script's own
              // text.
              auto full = scriptOutputPath(r.outputFolder, l[1], error);
              if (!full) return error = "screenshot: " + error, false;
              return r.screenshot(*full, error);
          }}},
        // The autopilot takes the controls from the next frame on; off lets go of its buttons.
        {"autopilot",
         {"autopilot on | autopilot off", 1, 1,
          [](ScriptRunner& r, const Line& l, std::ostream&, std::string&) {
              if (l[1] == "on") {
                  // A second `on` keeps the pilot already flying, along with its state.
                  if (!r.pilot_) r.pilot_ = std::make_unique<autopilot::Autopilot>(r.rt_);
              } else if (l[1] == "off") {
                  // Has to come before the reset: once the pilot is gone, nothing would let go of
                  // what it holds. `off` without a pilot does nothing and succeeds.
                  if (r.pilot_) r.pilot_->releaseAll();
                  r.pilot_.reset();
              } else {
                  return false;
              }
              return true;
          }}},
        {"quit",
         {"quit", 0, 0,
          [](ScriptRunner& r, const Line&, std::ostream&, std::string&) {
              r.quit_ = true;
              return true;
          }}},
    };
    return table;
}

bool ScriptRunner::runLine(const std::string& raw, std::ostream& out, std::string& error) {
    Line l;
    l.text = withoutComment(raw);
    l.words = split(l.text);
    // A line with nothing but space or a comment succeeds.
    if (l.words.empty()) return true;
    auto it = commands().find(l[0]);
    if (it == commands().end()) {
        error = "unknown command '" + l[0] + "'";
        return false;
    }
    const Command& c = it->second;
    // An empty error after a failure means "print the usage", so text left over from an earlier
    // call must not remain.
    error.clear();
    if (l.args() >= c.minArgs && l.args() <= c.maxArgs && c.run(*this, l, out, error)) return true;
    if (error.empty()) error = std::string("usage: ") + c.usage;
    return false;
}

std::string ScriptRunner::dump() {
    Json d;
    d["frame"] = rt_.frameCount();
    d["time"] = rt_.time();
    d["timeSinceLevelLoad"] = rt_.timeSinceLevelLoad();
    d["timeScale"] = rt_.timeScale();
    d["scene"] = rt_.sceneName();
    Json objects = Json::array();
    for (Object* o : rt_.allObjects()) {
        Json j;
        j["path"] = o->path();
        j["name"] = o->name();
        j["tag"] = o->tag();
        j["active"] = o->activeSelf();
        j["activeInHierarchy"] = o->activeInHierarchy();
        j["position"] = vec(o->position());
        j["rotation"] = vec(o->rotation().toEuler());
        j["scale"] = vec(o->localScale());
        Json comps = Json::object();
        std::map<std::string_view, int> seen; // "Collider", "Collider#2", ... in one pass
        for (auto& c : o->components()) {
            // Skipped before the count, so removed components leave no gaps in the "#2", "#3"
            // numbering.
            if (c->isRemoved()) continue;
            const int n = ++seen[c->typeName()];
            std::string key(c->typeName());
            if (n > 1) key += "#" + std::to_string(n);
            Json cj = Json::object();
            c->inspect(cj);
            comps[key] = cj;
        }
        j["components"] = comps;
        objects.push_back(j);
    }
    d["objects"] = objects;
    d["state"] = StateRegistry::instance().dump();
    Json store = Json::object();
    for (auto& [k, v] : rt_.store().all()) store[k] = v;
    d["store"] = store;
    // Whether progress reaches the disk, for a front end (or a script) to show.
    d["storeStatus"] = {{"saveFailed", rt_.store().saveFailed()},
                        {"failedWrites", rt_.store().failedWrites()},
                        {"savesOff", rt_.store().savesOff()},
                        {"pendingWrites", rt_.store().pendingWrites()},
                        {"notice", rt_.store().notice()}};
    d["log"] = rt_.log().takeRecent();
    // Both passes need the finished tree, so anything added to the dump belongs above this line.
    tidyFloats(d);
    validUtf8(d);
    // Written without indentation, and JSON escapes line breaks inside strings, so one dump is one
    // line.
    return d.dump();
}

// Checks the text of the name first and the disk afterwards, since the later steps rely on a
// relative name without "..". Nothing is created here; a missing folder is an error.
std::optional<std::string> scriptOutputPath(const std::string& folder, const std::string& file, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path name(file);
    // A zero byte would end the name early once it reaches the system's file calls.
    if (file.empty() || file.find('\0') != std::string::npos) return error = "no file name", std::nullopt;
    // Joining with an absolute path drops the left side, so `root / name` below would leave the
    // folder altogether.
    if (name.is_absolute() || name.has_root_name())
        return error = "'" + file + "' is not a path below the output folder '" + folder + "'", std::nullopt;
    // Compared part by part, so a name such as "a..b.png" is still allowed.
    for (const auto& part : name)
        if (part == "..") return error = "'" + file + "' leads out of the output folder through '..'", std::nullopt;
    // A name ending in a slash, such as "shots/", has an empty last part.
    if (name.filename().empty() || name.filename() == ".")
        return error = "'" + file + "' names a folder, not a file", std::nullopt;
    // canonical resolves links and needs the folder to exist. Root and parent are both put in this
    // form, or comparing them would prove nothing.
    fs::path root = fs::canonical(folder.empty() ? "." : folder, ec);
    if (ec || !fs::is_directory(root, ec))
        return error = "the output folder '" + folder + "' is not a folder", std::nullopt;
    fs::path full = root / name;
    // The folder the file goes in, with every link resolved, must still be below the root.
    fs::path parent = fs::canonical(full.parent_path(), ec);
    if (ec) return error = "the folder of '" + file + "' does not exist below '" + folder + "'", std::nullopt;
    // Compares whole path parts, not characters: /a/out2 is not below /a/out, though its text
    // begins the same. Only when every part of the root is matched does r reach the end.
    auto [r, p] = std::mismatch(root.begin(), root.end(), parent.begin(), parent.end());
    if (r != root.end()) return error = "'" + file + "' leads out of the output folder through a link", std::nullopt;
    // Built again from the resolved parent, so the path handed back no longer goes through the
    // links in the name.
    full = parent / name.filename();
    // symlink_status looks at the link itself, where status would follow it. A file that does not
    // exist yet passes all the tests below.
    fs::file_status st = fs::symlink_status(full, ec);
    if (fs::is_symlink(st)) return error = "'" + file + "' is a link; it is not followed", std::nullopt;
    if (fs::exists(st)) {
        if (!fs::is_regular_file(st)) return error = "'" + file + "' exists and is not a file", std::nullopt;
        // Only an earlier screenshot may be replaced.
        std::ifstream in(full, std::ios::binary);
        char head[8] = {};
        in.read(head, sizeof head);
        // The count catches files shorter than the eight-byte PNG signature, empty ones included,
        // and files that could not be opened.
        if (in.gcount() != 8 || std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) != 0)
            return error = "'" + file + "' exists and is not a PNG; it is not overwritten", std::nullopt;
    }
    return full.string();
}

std::optional<std::string> ScriptRunner::readScript(const std::string& file, std::string& error) {
    std::string why;
    // The reason comes back without the file's name, which is added below.
    std::optional<std::string> text = readRegularFile(file, kMaxScriptBytes, why);
    if (!text) error = "cannot read '" + file + "': " + why;
    return text;
}

namespace {
// `--autopilot`: one level played to its end, reported in one line.
int runAutopilotLevel(const CommandLine& opts) {
    autopilot::LevelRun run;
    std::optional<Planet> planet;
    // The name must match exactly, capitals included.
    for (Planet p : kPlanets)
        if (opts.planet == planetName(p)) planet = p;
    if (!planet) {
        std::cerr << "tether: --planet: no planet '" << opts.planet << "' (Vulcan, Wind, Water, Light, Dark)\n";
        return 2;
    }
    run.planet = *planet;
    run.level = opts.level;
    run.ship = opts.ship;
    std::string error;
    // A scratch store: a flight of the autopilot never changes the player's progress. On a
    // store of its own it is recorded beside it, as the window records an attempt.
    std::unique_ptr<Runtime> program =
        startProgram(opts.storePath.empty() ? ":memory:" : opts.storePath, "", opts.seed, error);
    if (!program) {
        std::cerr << "tether: " << error << "\n";
        return 2;
    }
    // Declared after the program and before the watch that refers to it, so that destruction runs
    // the other way round: watch, recorder, program.
    ReplayRecorder recorder(*program, replayFolderFor(opts.storePath));
    RecorderWatch watch(recorder);
    if (!autopilot::playLevel(*program, run, error, &watch)) {
        std::cerr << "tether: " << error << "\n";
        return 2;
    }
    // The recording is closed before lastFile is asked for below.
    recorder.finish();
    std::cout << autopilot::describe(run) << "\n";
    if (!recorder.lastFile().empty()) std::cout << "replay: " << recorder.lastFile() << "\n";
    return 0;
}
} // namespace

// The autopilot option wins over a replay, and a replay over a script. The status is 0 for
// success, 1 for a script or replay that failed, 2 when the run could not be set up or the
// autopilot could not play its level, and 3 when only saving failed.
int runHeadless(const CommandLine& opts) {
    if (opts.autopilot) return runAutopilotLevel(opts);
    if (!opts.replay.empty()) {
        // A replay brings its own stored settings: it plays on a scratch store.
        std::string error;
        std::unique_ptr<Runtime> program = startProgram(":memory:", "", opts.seed, error);
        if (!program) {
            std::cerr << "tether: " << error << "\n";
            return 2;
        }
        ScriptRunner runner(*program);
        if (!playReplay(runner, opts.replay, std::cout, std::cerr)) return 1;
        // The state at the end of the replay is printed, so two runs can be compared by their
        // output.
        std::cout << runner.dump() << "\n";
        return 0;
    }
    std::string error;
    std::unique_ptr<Runtime> program = startProgram(opts.storePath, opts.scene, opts.seed, error);
    if (!program) {
        std::cerr << "tether: " << error << "\n";
        return 2;
    }
    Runtime& rt = *program;
    ScriptRunner runner(rt);
    int status;
    // With no script or "-", commands are carried out as they arrive on standard input. A script
    // file is read whole before its first command runs.
    if (opts.script.empty() || opts.script == "-") {
        status = runner.run(std::cin, "<stdin>", std::cout);
    } else {
        std::optional<std::string> text = ScriptRunner::readScript(opts.script, error);
        if (!text) {
            std::cerr << "tether: " << error << "\n";
            return 2;
        }
        std::istringstream in(std::move(*text));
        status = runner.run(in, opts.script, std::cout);
    }
    // A run whose progress did not reach the disk has not succeeded. Quit is
    // where the store waits (a bounded while) for a file another program holds.
    rt.store().flushAtQuit();
    // Asked after the flush, which may still get waiting writes to the disk. A script's own
    // failure keeps its status 1; 3 replaces only a 0.
    if (rt.store().saveFailed()) {
        std::cerr << "tether: " << rt.store().failedWrites() << " write(s) to the stored settings could not be saved\n";
        if (status == 0) status = 3;
    }
    return status;
}

} // namespace tether
