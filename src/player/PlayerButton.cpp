/*
 * Describes the button's pressed state under the field name "IsPressed".
 */
#include "player/PlayerButton.h"

using namespace tether;

TETHER_DESCRIBE(PlayerButton, d) { d.field("IsPressed", &PlayerButton::IsPressed); }
