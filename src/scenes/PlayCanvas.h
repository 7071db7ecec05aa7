// The canvas of the play scenes. The builder hands back its parts by name; the
// health bar is child 3 and the shield bar child 14, where the ship's health
// and shield look for them.
#pragma once

#include "level/PlayCanvasParts.h"
#include "platform/Runtime.h"

namespace tether::build {

PlayCanvasParts playCanvas(Runtime& rt);

} // namespace tether::build
