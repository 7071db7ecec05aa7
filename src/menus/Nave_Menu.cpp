#include "menus/Nave_Menu.h"

void Nave_Menu::onStart() {
    if (!selectedNave && !naves.empty()) selectedNave = naves[0];
}
