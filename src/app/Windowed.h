// The window front end: the game as a player runs it.
#pragma once

#include "headless/CommandLine.h"

namespace tether::app {

int runWindowed(const CommandLine& opts);

} // namespace tether::app
