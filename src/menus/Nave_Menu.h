// Ship selection: the ship template every level instantiates. The choice
// lasts for the run of the program and starts as ship 1.
#pragma once

#include "platform/Behaviour.h"
#include "platform/Registry.h"
#include "state/SharedState.h"

#include <vector>

class Nave_Menu : public tether::Behaviour {
public:
    /// The chosen ship; shared game state, read by every level controller.
    static inline tether::TemplateRef& selectedNave = tether::shared::Nave_Menu::selectedNave;

    std::vector<tether::TemplateRef> naves;  // the six ship templates, in order; set by the scene

    // The selection panel and its unlock rules come with the menus; until then
    // the first visit of the menu chooses ship 1.
    void onStart() override;
    TETHER_BEHAVIOUR(Nave_Menu)
};
