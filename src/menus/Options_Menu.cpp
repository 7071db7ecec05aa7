#include "menus/Options_Menu.h"

TETHER_SHARED_FIELD(Options_Menu, gameMusic, true);
TETHER_SHARED_FIELD(Options_Menu, gameEffects, true);
