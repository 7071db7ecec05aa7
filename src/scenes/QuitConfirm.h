// "Quit?" over the start menu: Escape with nothing to go back to asks it where
// the program can be left (a desktop window). "No" is where the keyboard starts.
#pragma once

#include "scenes/Build.h"

namespace tether::build {

/// Hidden when made; returns the panel (its "No" is Box/NoButton).
Object& quitConfirm(Runtime& rt, Object& canvas);

} // namespace tether::build
