#include "headless/CommandLine.h"

#include <charconv>
#include <cmath>

namespace tether {

bool parseSeed(std::string_view text, uint32_t& seed, std::string& error) {
    // from_chars into an unsigned type takes no sign, so "-1" cannot wrap
    // around to 4294967295, and a value past the top is out of range.
    uint32_t n = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) {
        error = "a seed is a whole number from 0 to 4294967295, not '" + std::string(text) + "'";
        return false;
    }
    seed = n;
    return true;
}

bool parseCommandLine(int argc, char** argv, CommandLine& o, std::string& error) {
    bool sawAfter = false;
    const char* windowOnly = nullptr;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc || std::string_view(argv[i + 1]).empty()) {
                error = a + " needs a value";
                return false;
            }
            into = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--scene") {
            if (!value(o.scene)) return false;
        } else if (a == "--store") {
            if (!value(o.storePath)) return false;
        } else if (a == "--out") {
            if (!value(o.outDir)) return false;
        } else if (a == "--script") {
            if (!value(o.script)) return false;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            if (!parseSeed(v, o.seed, error)) return error = "--seed: " + error, false;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return false;
            windowOnly = "--screenshot";
        } else if (a == "--after") {
            if (!value(v)) return false;
            auto r = std::from_chars(v.data(), v.data() + v.size(), o.after);
            if (r.ec != std::errc() || r.ptr != v.data() + v.size() || !std::isfinite(o.after) || o.after < 0 ||
                o.after > 3600)
                return error = "--after needs a number of seconds from 0 to 3600, not '" + v + "'", false;
            sawAfter = true;
            windowOnly = "--after";
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
            windowOnly = "--fullscreen";
        } else if (a == "--debug-view") {
            o.debugView = true;
            windowOnly = "--debug-view";
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    if (o.headless && windowOnly) return error = std::string(windowOnly) + " needs the window, not --headless", false;
    if (sawAfter && o.screenshot.empty()) return error = "--after goes with --screenshot FILE", false;
    return true;
}

} // namespace tether
