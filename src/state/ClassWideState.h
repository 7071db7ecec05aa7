// The class-wide game state: fields that belong to a class rather than to an
// object, live for the whole run and carry values between scenes. Each is a
// static member of its class, defined with its program-start value and
// registered by "Class.field" in that class's own .cpp (TETHER_CLASS_WIDE, or
// TETHER_SHARED_FIELD for the fields that lower folders read).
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
