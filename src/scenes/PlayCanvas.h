// The canvas of the play scenes, laid out the same way everywhere because the
// game reaches its widgets by child index:
//   0 score label        5 game-over banner    10 coin count
//   1 timer label        6 thrust button       11 ball-type image
//   2 goal banner        7 turn-right button   12 pause button
//   3 health bar frame   8 turn-left button    13 coin icon
//     -> 0 its filling   9 shoot button        14 shield bar frame -> 0 its filling
//   4 time-out banner
#pragma once

#include "platform/Runtime.h"

namespace tether::build {

Object& playCanvas(Runtime& rt);

} // namespace tether::build
