// Ship selection: the ship template every level instantiates. Ship 1 is
// always there; ships 2-6 open as whole planets are completed with high
// totals. The chosen ship's panel is green. The choice lasts for the run of
// the program and starts as ship 1.
#pragma once

#include "platform/Behaviour.h"
#include "platform/Registry.h"
#include "state/SharedState.h"

#include <vector>

class Nave_Menu : public tether::Behaviour {
public:
    /// The chosen ship; shared game state, read by every level controller.
    static inline tether::TemplateRef& selectedNave = tether::shared::Nave_Menu::selectedNave;
    /// The chosen ship's panel and its button, in the current menu scene.
    static tether::Ref<tether::Object> selectedPanel;
    static tether::Ref<tether::Object> btnSelectedNave;

    tether::Ref<tether::Object> naveMenu;   // the ship-selection panel
    tether::Ref<tether::Object> backButton; // closes it
    tether::Ref<tether::Object> panel1, panel2, panel3, panel4, panel5, panel6;
    std::vector<tether::TemplateRef> naves; // the six ship templates, in order

    void getSelectedNave();
    void selectN1();
    void selectN2();
    void selectN3();
    void selectN4();
    void selectN5();
    void selectN6();
    void hideNaves();
    void showNaves();
    void naveOptionsMenu();
    void backOptionsMenu();

    void onLoad() override;
    void onStart() override;
    TETHER_BEHAVIOUR(Nave_Menu)

    tether::Object* panel(int k) const;
    /// The button that chooses ship k: on the panel itself or below it.
    tether::Object* buttonOf(int k) const;

private:
    void select(int k);
};
