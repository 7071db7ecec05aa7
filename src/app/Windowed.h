// The window front end: the game as a player runs it.
#pragma once

namespace tether::app {

int runWindowed(int argc, char** argv);

} // namespace tether::app
