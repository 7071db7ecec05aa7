// The window front end: the game as a player runs it.
#pragma once

#include "headless/CommandLine.h"

namespace tether::app {

int runWindowed(const CommandLine& opts);

/// Whether libdbus can reach a session bus from this environment: one named in
/// DBUS_SESSION_BUS_ADDRESS, the login session's socket in XDG_RUNTIME_DIR, or
/// dbus-launch on the PATH to start one with.
bool sessionBusFindable();

} // namespace tether::app
