// Built instead of the window when SDL is missing at configure time.
#include "app/Windowed.h"

#include "headless/Runner.h"

#include <iostream>

namespace tether::app {

int runWindowed(const CommandLine& opts) {
    std::cerr << "tether: built without SDL, so there is no window; running headless (the script from --script, or "
                 "standard input)\n";
    return runHeadless(opts);
}

} // namespace tether::app
