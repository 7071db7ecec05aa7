// The window's command line.
#pragma once

#include <cstdint>
#include <string>

namespace tether::app {

struct AppOptions {
    std::string scene;       // empty: scene 0
    std::string storePath;   // empty: the default store
    std::string script;      // run in the window, then exit
    std::string screenshot;  // save a PNG after `after` seconds of game time, then exit
    double after = 0;
    uint32_t seed = 0;
    bool fullscreen = false;
    bool debugView = false;  // as F3 turns it on
};

/// False with `error` set on a bad or unknown option.
bool parseAppOptions(int argc, char** argv, AppOptions& opts, std::string& error);

inline const char* kAppUsage =
    "usage: tether [--scene NAME] [--store PATH] [--seed N] [--fullscreen] [--debug-view]\n"
    "              [--script FILE] [--screenshot FILE.png [--after SECONDS]]\n"
    "       tether --headless [--script FILE|-] [--seed N] [--store PATH] [--scene NAME]\n";

} // namespace tether::app
