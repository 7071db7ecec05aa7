// Built instead of the window when SDL is missing at configure time.
#include "app/Windowed.h"

#include "headless/Runner.h"

#include <iostream>

namespace tether::app {

int runWindowed(int, char**) {
    std::cerr << "tether: built without SDL, so there is no window; running headless (script from standard input)\n";
    return runHeadless({});
}

} // namespace tether::app
