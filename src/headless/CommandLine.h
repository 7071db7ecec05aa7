// The game's command line, for the window and for `--headless` alike: one
// parser, so that an option means the same in both and is refused in both.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tether {

struct CommandLine {
    bool help = false;      // --help: the usage on standard output, nothing else
    bool headless = false;  // the script runner instead of the window
    std::string scene;      // empty: scene 0
    std::string storePath;  // empty: the default store
    std::string script;     // empty or "-" with --headless: standard input; in the window: none
    std::string screenshot; // window: save a PNG after `after` seconds of game time, then exit
    std::string outDir;     // the folder a script's screenshots go below; empty: the current folder
    double after = 0;
    uint32_t seed = 0;
    bool fullscreen = false;
    bool debugView = false; // as F3 turns it on
    // The autopilot plays one level to its end (--autopilot --planet P --level N [--ship S]).
    bool autopilot = false;
    std::string planet;
    int level = 0;
    int ship = 1;
    std::string replay;                         // a recorded attempt to play back
    int endlessSeed = -1;                       // --endless SEED: that endless run; -1 none
    int windowWidth = 1280, windowHeight = 720; // window points (--window WxH)
    float dpi = 0;                              // --dpi N: the display's DPI instead of what it reports
};

/// Parses argv[1..]; false with `error` set on a bad, unknown or misplaced option
/// (window-only options are refused with --headless).
bool parseCommandLine(int argc, char** argv, CommandLine& out, std::string& error);

/// A seed: a whole number from 0 to 4294967295 in decimal, nothing else. False
/// with `error` set otherwise; `seed` is then left as it was.
bool parseSeed(std::string_view text, uint32_t& seed, std::string& error);

inline constexpr const char* kCommandLineUsage =
    "usage: tether [--scene NAME] [--store PATH] [--seed N] [--fullscreen] [--debug-view] [--window WxH]\n"
    "              [--dpi N] [--script FILE] [--out DIR] [--screenshot FILE.png [--after SECONDS]]\n"
    "              [--replay FILE] [--endless SEED]\n"
    "       tether --headless [--script FILE|-] [--seed N] [--store PATH] [--scene NAME] [--out DIR]\n"
    "                         [--endless SEED]\n"
    "       tether --headless --autopilot --planet P --level N [--ship S] [--seed N]\n"
    "       tether --headless --replay FILE\n"
    "       tether --help\n";

} // namespace tether
