// tether: the game. `--headless` runs the script runner instead of the window.
#include "app/Windowed.h"
#include "headless/CommandLine.h"
#include "headless/Runner.h"

#include <iostream>

int main(int argc, char** argv) {
    tether::CommandLine opts;
    std::string error;
    if (!tether::parseCommandLine(argc, argv, opts, error)) {
        std::cerr << "tether: " << error << "\n" << tether::kCommandLineUsage;
        return 2;
    }
    if (opts.help) {
        std::cout << tether::kCommandLineUsage;
        return 0;
    }
    return opts.headless ? tether::runHeadless(opts) : tether::app::runWindowed(opts);
}
