/*
 * Pages through stacked panels: next shows one more on top, previous hides the top one and
 * uncovers the one below. numberPhase is class-wide, and Start_Menu sets it to 0 on entering.
 */
#include "menus/Phases_Menu.h"

#include "menus/MenuWidgets.h"
#include "platform/Runtime.h"
#include "platform/StateRegistry.h"

using namespace tether;
using namespace tether::menus;

TETHER_CLASS_WIDE(Phases_Menu, numberPhase, 0);

namespace {
// An index outside the list gives an empty reference, which show ignores.
Ref<Object> panelAt(const std::vector<Ref<Object>>& panels, int i) {
    return i >= 0 && i < int(panels.size()) ? panels[size_t(i)] : Ref<Object>();
}
} // namespace

void Phases_Menu::onStart() {
    onClick(nextButton, this, &Phases_Menu::selectNextButton);
    onClick(previousButton, this, &Phases_Menu::selectPreviousButton);
    startMenu = findWithTag("Start_Menu");
}

void Phases_Menu::selectNextButton() {
    numberPhase = addClamped(numberPhase, 1);
    // Panel 4 is the last: stepping from 3 to 4 hides the button.
    if (numberPhase >= 4) show(nextButton, false);
    show(panelAt(selectedPhase, numberPhase), true);
}

// Works on the old number and counts down last: at 4 it hides panel 4, brings next back and ends
// at 3.
void Phases_Menu::selectPreviousButton() {
    if (numberPhase > 0) show(panelAt(selectedPhase, numberPhase), false);
    if (numberPhase == 4) show(nextButton, true);
    if (numberPhase <= 0) {
        show(startMenu, true);
        // Back to 0 first, so repeated presses end at -1 and go no lower.
        numberPhase = 0;
    }
    numberPhase = addClamped(numberPhase, -1);
}

void Phases_Menu::resetPhases() { runtime().loadScene("Menu"); }

TETHER_DESCRIBE(Phases_Menu, d) {
    d.required("selectedPhase", &Phases_Menu::selectedPhase)
        .required("nextButton", &Phases_Menu::nextButton)
        .required("previousButton", &Phases_Menu::previousButton)
        .field("startMenu", &Phases_Menu::startMenu)
        .method("selectNextButton", &Phases_Menu::selectNextButton)
        .method("selectPreviousButton", &Phases_Menu::selectPreviousButton)
        .method("resetPhases", &Phases_Menu::resetPhases);
}
