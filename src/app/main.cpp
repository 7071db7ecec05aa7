// tether: the game. `--headless` runs the script runner instead of the window.
#include "app/Windowed.h"
#include "headless/Runner.h"

#include <cstring>
#include <iostream>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--headless") == 0) {
            tether::HeadlessOptions opts;
            std::string error;
            if (!tether::parseHeadlessOptions(argc, argv, opts, error)) {
                std::cerr << "tether: " << error << "\n"
                          << "usage: tether --headless [--script FILE|-] [--seed N] [--store PATH] [--scene NAME]\n";
                return 2;
            }
            return tether::runHeadless(opts);
        }
    return tether::app::runWindowed(argc, argv);
}
