/*
 * Walks the arguments once from left to right and copies each option into the caller's
 * CommandLine. Rules about combinations are checked after the loop, so the order of options does
 * not matter. The first problem ends the parse with a message, and the options read before it stay
 * in the struct. When an option with a value is repeated, the later value replaces the earlier
 * one.
 */
#include "headless/CommandLine.h"

#include "platform/Options.h"
#include "platform/Portability.h"
#include "state/Endless_Run.h"

#include <charconv>
#include <cmath>

namespace tether {

bool parseSeed(std::string_view text, uint32_t& seed, std::string& error) { return options::seed(text, seed, error); }

bool parseCommandLine(int argc, char** argv, CommandLine& o, std::string& error) {
    // These two record that an option was given when its value cannot show it: --after 0 and
    // --ship 1 equal the defaults.
    bool sawAfter = false;
    bool sawShip = false;
    // Names the last window-only option met, for the message that refuses it beside --headless.
    const char* windowOnly = nullptr;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // read it as an option. A missing or empty value leaves the target as it was: a final
        // --seed gives "--seed needs a value".
        auto value = [&](std::string& into) {
            if (i + 1 >= argc || std::string_view(argv[i + 1]).empty()) {
                error = a + " needs a value";
                return false;
            }
            into = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
            // Returning here also skips the combination checks below.
            return true; // whatever follows: the usage is all that is asked for
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--scene") {
            if (!value(o.scene)) return false;
        } else if (a == "--store") {
            if (!value(o.storePath)) return false;
        } else if (a == "--out") {
            if (!value(o.outDir)) return false;
        } else if (a == "--script") {
            if (!value(o.script)) return false;
        } else if (a == "--endless") {
            if (!value(v)) return false;
            // The comma form sets the message first and then returns false; the prefix tells the
            // user which option the inner parser refused.
            if (!endless::parseRunSeed(v, o.endlessSeed, error)) return error = "--endless: " + error, false;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            if (!parseSeed(v, o.seed, error)) return error = "--seed: " + error, false;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return false;
            windowOnly = "--screenshot";
        } else if (a == "--after") {
            if (!value(v)) return false;
            // isfinite is needed beside the range test, because a NaN is neither below 0 nor above
            // 3600 and would pass both comparisons.
            if (!parseFloatingPoint(v, o.after) || !std::isfinite(o.after) || o.after < 0 || o.after > 3600)
                return error = "--after needs a number of seconds from 0 to 3600, not '" + v + "'", false;
            sawAfter = true;
            windowOnly = "--after";
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
            windowOnly = "--fullscreen";
        } else if (a == "--window") {
            // A window of another shape (a phone held upright, a wide phone): the
            // game's screen is fitted into it.
            if (!value(v)) return false;
            int w = 0, h = 0;
            // The first x splits the text: 1280x720 gives 1280 and 720.
            size_t x = v.find('x');
            // Parses into a long long first and narrows to int only once the value is known to lie
            // in 160 to 8192.
            auto okPart = [](std::string_view t, int& n) {
                long long m = 0;
                if (!options::whole(t, 160, 8192, m)) return false;
                n = int(m);
                return true;
            };
            // A text without an x is refused before either half is parsed.
            if (x == std::string::npos || !okPart(std::string_view(v).substr(0, x), w) ||
                !okPart(std::string_view(v).substr(x + 1), h))
                return error = "--window needs WIDTHxHEIGHT, each from 160 to 8192, not '" + v + "'", false;
            // Stored only when both halves are good, so a bad height does not leave a new width
            // behind.
            o.windowWidth = w;
            o.windowHeight = h;
            windowOnly = "--window";
        } else if (a == "--dpi") {
            // For a display that reports no DPI or a wrong one: the controls are sized by it.
            if (!value(v)) return false;
            long long n = 0;
            if (!options::whole(v, 1, 10000, n))
                return error = "--dpi needs a whole number of dots per inch from 1 to 10000, not '" + v + "'", false;
            o.dpi = float(n);
            windowOnly = "--dpi";
        } else if (a == "--debug-view") {
            o.debugView = true;
            windowOnly = "--debug-view";
        } else if (a == "--autopilot") {
            o.autopilot = true;
        } else if (a == "--planet") {
            if (!value(o.planet)) return false;
        } else if (a == "--level" || a == "--ship") {
            if (!value(v)) return false;
            long long n = 0;
            // The two options share this branch and differ in their upper limit and target:
            // --level 7 is accepted, --ship 7 is refused.
            const int top = a == "--level" ? 30 : 6;
            if (!options::whole(v, 1, top, n))
                return error = a + " needs a whole number from 1 to " + std::to_string(top) + ", not '" + v + "'",
                       false;
            (a == "--level" ? o.level : o.ship) = int(n);
            if (a == "--ship") sawShip = true;
        } else if (a == "--replay") {
            if (!value(o.replay)) return false;
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    if (o.headless && windowOnly) return error = std::string(windowOnly) + " needs the window, not --headless", false;
    // Level 0 means not given, since the option itself accepts nothing below 1. The ship may be
    // left out and is then 1.
    if (o.autopilot && (!o.headless || o.planet.empty() || o.level == 0))
        return error = "--autopilot goes with --headless, --planet P and --level N", false;
    // The other direction: these options are refused without --autopilot instead of being silently
    // ignored.
    if (!o.autopilot && (!o.planet.empty() || o.level != 0 || sawShip))
        return error = "--planet, --level and --ship go with --autopilot", false;
    if (o.autopilot && !o.replay.empty()) return error = "--autopilot and --replay do not go together", false;
    if (sawAfter && o.screenshot.empty()) return error = "--after goes with --screenshot FILE", false;
    return true;
}

} // namespace tether
