// The planet carousel: a stack of five planet panels over the first one,
// paged with a next and a previous button; previous on the first panel goes
// back to the start menu.
#pragma once

#include "platform/Behaviour.h"

#include <vector>

class Phases_Menu : public tether::Behaviour {
public:
    /// The top panel of the stack, 0-4; -1 once the player went back to the start menu.
    static int numberPhase;

    std::vector<tether::Ref<tether::Object>> selectedPhase; // the planet panels, 0-4
    tether::Ref<tether::Object> nextButton, previousButton;

    void selectNextButton();
    void selectPreviousButton();
    /// The menu scene afresh, as at the first start.
    void resetPhases();

    void onStart() override;
    TETHER_BEHAVIOUR(Phases_Menu)

    tether::Ref<tether::Object> startMenu; // found by its tag "Start_Menu"
};
