// Builders of the objects that scenes place and levels instantiate.
#pragma once

#include "platform/Runtime.h"
#include "state/Planet.h"

namespace tether::build {

Object& ball(Runtime& rt);
Object& goal(Runtime& rt, std::string name = "Goal");

/// The colours of a planet's cave: rock and its rim.
Color caveColor(Planet p);
Color caveRimColor(Planet p);

} // namespace tether::build
