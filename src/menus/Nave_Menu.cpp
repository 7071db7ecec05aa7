#include "menus/Nave_Menu.h"

#include "platform/StateRegistry.h"

using namespace tether;

void Nave_Menu::onStart() {
    if (!selectedNave && !naves.empty()) selectedNave = naves[0];
}

TETHER_SHARED_FIELD(Nave_Menu, selectedNave, TemplateRef(nullptr));

TETHER_DESCRIBE(Nave_Menu, d) { d.field("naves", &Nave_Menu::naves); }
