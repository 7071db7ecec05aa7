#include "headless/Runner.h"

#include "platform/Portability.h"
#include "platform/StateRegistry.h"
#include "platform/Ui.h"
#include "scenes/Scenes.h"
#include "state/ClassWideState.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

namespace tether {

namespace {

std::vector<std::string> split(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The text after the first `n` words.
std::string restAfter(const std::string& line, int n) {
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
    bool loadIndex = words.size() >= 2 && words[0] == "load" && words[1].starts_with("#");
    int word = -1;
    for (size_t i = 0; i < line.size(); ++i) {
        bool startsWord = !std::isspace(static_cast<unsigned char>(line[i])) &&
                          (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])));
        if (startsWord) word++;
        if (line[i] == '#' && startsWord && !(loadIndex && word == 1)) return line.substr(0, i);
    }
    return line;
}

bool number(const std::string& s, double& out) {
    return parseFloatingPoint(s, out) && std::isfinite(out);
}

bool integer(const std::string& s, long long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Floats become doubles in JSON (0.1f reads 0.10000000149011612); print the
// shortest text that gives back the same float.
void tidyFloats(Json& j) {
    if (j.is_number_float()) {
        double d = j.get<double>();
        float f = float(d);
        if (!std::isfinite(f)) {
            j = nullptr;
            return;
        }
        char buf[32];
        for (int prec = 6; prec <= 9; ++prec) {
            std::snprintf(buf, sizeof buf, "%.*g", prec, double(f));
            if (std::strtof(buf, nullptr) == f) break;
        }
        double tidy = std::strtod(buf, nullptr);
        if (tidy == std::floor(tidy) && std::fabs(tidy) < 1e15) j = (long long)tidy;
        else j = tidy;
        return;
    }
    if (j.is_structured())
        for (auto& e : j) tidyFloats(e);
}

Json vec(Vec3 v) { return {v.x, v.y, v.z}; }

} // namespace

int ScriptRunner::run(std::istream& in, const std::string& sourceName, std::ostream& out) {
    std::string line;
    int number = 0;
    while (!quit_ && std::getline(in, line)) {
        number++;
        std::string error;
        if (!runLine(line, out, error)) {
            std::cerr << sourceName << ":" << number << ": " << error << "\n";
            return 1;
        }
    }
    return 0;
}

void ScriptRunner::advance(int frames) {
    for (int i = 0; i < frames; ++i) {
        rt_.frame(kFrame);
        if (frameHook) frameHook();
    }
}

Object* ScriptRunner::path(const std::string& p, std::string& error) const {
    Object* o = rt_.findPath(p);
    if (!o) error = "no object at path '" + p + "'";
    return o;
}

int ScriptRunner::touchIdFor(const std::string& p) {
    auto it = heldTouches_.find(p);
    if (it != heldTouches_.end()) return it->second;
    return heldTouches_[p] = nextTouchId_++;
}

bool ScriptRunner::runLine(const std::string& raw, std::ostream& out, std::string& error) {
    std::string line = withoutComment(raw);
    std::vector<std::string> w = split(line);
    if (w.empty()) return true;
    const std::string& cmd = w[0];
    auto need = [&](size_t n, const char* usage) {
        if (w.size() == n) return true;
        error = std::string("usage: ") + usage;
        return false;
    };
    auto widgetCentre = [&](Object& o, Vec2& at) {
        Widget* wd = o.get<Widget>();
        if (!wd) {
            error = "'" + o.path() + "' is not a widget";
            return false;
        }
        at = wd->screenRect().center();
        return true;
    };

    if (cmd == "seed") {
        long long n;
        if (!need(2, "seed N")) return false;
        if (!integer(w[1], n)) return error = "seed: not a whole number: '" + w[1] + "'", false;
        rt_.random().seed(uint32_t(n));
    } else if (cmd == "store") {
        if (w.size() == 2 && w[1] == "clear") {
            rt_.store().deleteAll();
        } else if (w.size() == 4 && w[1] == "set") {
            long long n;
            if (!integer(w[3], n) || n < INT32_MIN || n > INT32_MAX)
                return error = "store set: not a 32-bit whole number: '" + w[3] + "'", false;
            rt_.store().setInt(w[2], int(n));
        } else {
            error = "usage: store set KEY N | store clear";
            return false;
        }
    } else if (cmd == "set") {
        if (w.size() < 3) return error = "usage: set CLASS.FIELD VALUE", false;
        if (!StateRegistry::instance().set(w[1], restAfter(line, 2), error)) return false;
    } else if (cmd == "load") {
        if (!need(2, "load SCENE | load #N")) return false;
        bool ok;
        if (w[1].starts_with("#")) {
            long long n;
            ok = integer(w[1].substr(1), n) && rt_.loadScene(int(n));
        } else {
            ok = rt_.loadScene(w[1]);
        }
        if (!ok) return error = "no scene '" + w[1] + "'", false;
        // As a button would: the request takes effect at the end of the current
        // scene's frame; then the new scene runs its first frame.
        advance(1);
        if (rt_.sceneLoadPending()) rt_.applyPendingSceneLoad();
        advance(1);
    } else if (cmd == "frames") {
        long long n;
        if (!need(2, "frames N")) return false;
        if (!integer(w[1], n) || n < 0) return error = "frames: not a count: '" + w[1] + "'", false;
        advance(int(n));
    } else if (cmd == "run") {
        double s;
        if (!need(2, "run SECONDS")) return false;
        if (!number(w[1], s) || s < 0) return error = "run: not a number of seconds: '" + w[1] + "'", false;
        if (rt_.timeScale() <= 0) {
            // Game time stands still; let the same span of frames go by.
            advance(int(std::ceil(s / kFrame - 1e-6)));
        } else {
            double until = rt_.time() + s - 1e-9;
            while (rt_.time() < until && !quit_) advance(1);
        }
    } else if (cmd == "tap" || cmd == "press" || cmd == "release") {
        if (!need(2, "tap|press|release PATH")) return false;
        Object* o = path(w[1], error);
        Vec2 at;
        if (!o || !widgetCentre(*o, at)) return false;
        if (cmd == "tap") {
            int id = nextTouchId_++;
            rt_.input().push({InputEvent::Kind::TouchDown, id, at, {}});
            advance(1);
            rt_.input().push({InputEvent::Kind::TouchUp, id, at, {}});
            advance(1);
        } else if (cmd == "press") {
            rt_.input().push({InputEvent::Kind::TouchDown, touchIdFor(w[1]), at, {}});
            advance(1);
        } else {
            rt_.input().push({InputEvent::Kind::TouchUp, touchIdFor(w[1]), at, {}});
            heldTouches_.erase(w[1]);
            advance(1);
        }
    } else if (cmd == "touch") {
        long long id;
        double x = 0, y = 0;
        bool ok = w.size() >= 3 && integer(w[2], id);
        if (ok && (w[1] == "down" || w[1] == "move"))
            ok = w.size() == 5 && number(w[3], x) && number(w[4], y);
        else if (ok && w[1] == "up") ok = w.size() == 3;
        else ok = false;
        if (!ok) return error = "usage: touch down ID X Y | touch move ID X Y | touch up ID", false;
        auto kind = w[1] == "down" ? InputEvent::Kind::TouchDown
                    : w[1] == "move" ? InputEvent::Kind::TouchMove
                                     : InputEvent::Kind::TouchUp;
        rt_.input().push({kind, int(id), {float(x), float(y)}, {}});
    } else if (cmd == "key") {
        if (!need(3, "key down NAME | key up NAME") || (w[1] != "down" && w[1] != "up"))
            return error = "usage: key down NAME | key up NAME", false;
        if (!Input::isKnownKey(w[2])) return error = "unknown key '" + w[2] + "'", false;
        rt_.input().push({w[1] == "down" ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp, 0, {}, w[2]});
    } else if (cmd == "call") {
        if (w.size() < 3) return error = "usage: call PATH METHOD [ARG]", false;
        Object* o = path(w[1], error);
        if (!o) return false;
        std::string argText = restAfter(line, 3);
        Arg arg;
        double d;
        if (!argText.empty()) arg = number(argText, d) ? Arg(d) : Arg(argText);
        if (!rt_.sendMessage(*o, w[2], arg))
            return error = "'" + o->path() + "' has no method '" + w[2] + "'", false;
    } else if (cmd == "move") {
        double x, y;
        if (!need(4, "move PATH X Y")) return false;
        Object* o = path(w[1], error);
        if (!o) return false;
        if (!number(w[2], x) || !number(w[3], y)) return error = "move: X and Y must be numbers", false;
        o->setPosition(Vec3{float(x), float(y), 0});
    } else if (cmd == "dump") {
        out << dump() << "\n";
        out.flush();
    } else if (cmd == "screenshot") {
        if (!need(2, "screenshot FILE")) return false;
        if (!screenshot) return error = "screenshot needs a window (run without --headless)", false;
        if (!screenshot(w[1], error)) return false;
    } else if (cmd == "quit") {
        quit_ = true;
    } else {
        error = "unknown command '" + cmd + "'";
        return false;
    }
    return true;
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
        for (auto& c : o->components()) {
            if (c->isRemoved()) continue;
            std::string key(c->typeName());
            for (int n = 2; comps.contains(key); ++n) key = std::string(c->typeName()) + "#" + std::to_string(n);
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
    d["log"] = rt_.log().takeRecent();
    tidyFloats(d);
    return d.dump();
}

bool parseHeadlessOptions(int argc, char** argv, HeadlessOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            into = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") continue;
        if (a == "--script") {
            if (!value(o.script)) return false;
        } else if (a == "--store") {
            if (!value(o.storePath)) return false;
        } else if (a == "--scene") {
            if (!value(o.scene)) return false;
        } else if (a == "--seed") {
            long long n;
            if (!value(v)) return false;
            if (!integer(v, n)) return error = "--seed needs a whole number", false;
            o.seed = uint32_t(n);
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    return true;
}

std::unique_ptr<Runtime> startProgram(const std::string& storePath, const std::string& scene, uint32_t seed,
                                      std::string& error) {
    registerGameScenes();
    resetClassWideState();
    RuntimeConfig cfg;
    cfg.storePath = storePath.empty() ? Store::defaultPath() : storePath;
    cfg.seed = seed;
    auto rt = std::make_unique<Runtime>(cfg);
    if (!(scene.empty() ? rt->loadScene(0) : rt->loadScene(scene))) {
        error = "no scene '" + scene + "'";
        return nullptr;
    }
    rt->applyPendingSceneLoad();
    return rt;
}

int runHeadless(const HeadlessOptions& opts) {
    std::string error;
    std::unique_ptr<Runtime> program = startProgram(opts.storePath, opts.scene, opts.seed, error);
    if (!program) {
        std::cerr << "tether: " << error << "\n";
        return 2;
    }
    Runtime& rt = *program;
    ScriptRunner runner(rt);
    if (opts.script == "-") return runner.run(std::cin, "<stdin>", std::cout);
    std::ifstream in(opts.script);
    if (!in) {
        std::cerr << "tether: cannot read script '" << opts.script << "'\n";
        return 2;
    }
    return runner.run(in, opts.script, std::cout);
}

} // namespace tether
