// The class-wide game state: fields that belong to a class rather than to an
// object, live for the whole run and carry values between scenes. The fields
// themselves are static members of the classes that own them; this module
// gives each its program-start value and registers it by "Class.field".
#pragma once

#include "platform/Math.h"

#include <array>

namespace tether {

/// A point of the world, as the game stores its level positions.
using Position = Vec2;
template <size_t N> using PositionList = std::array<Position, N>;

/// Restores every class-wide field to its program-start value.
void resetClassWideState();

} // namespace tether
