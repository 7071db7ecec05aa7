#include "app/Windowed.h"

#include "headless/Runner.h"

#include <iostream>

namespace tether::app {

// Until the window lands, the game runs headless and says so.
int runWindowed(int, char**) {
    std::cerr << "tether: no window yet; running headless (script from standard input)\n";
    return runHeadless({});
}

} // namespace tether::app
