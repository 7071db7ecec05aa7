// The start menu, the first panel of the menu scene: play (to the planet
// carousel), options, history, how to play, and single mode (the endless
// mode's panel). It also sets the menu music's mute from the music switch, and
// says once which level could not be loaded when one was refused.
#pragma once

#include "platform/Behaviour.h"

class Start_Menu : public tether::Behaviour {
public:
    tether::Ref<tether::Object> phaseButton, singleModeButton, optionsButton, historyButton, howtoplayButton;
    tether::Ref<tether::Object> optionsMenu, historyMenu, howtoplayMenu;
    tether::Ref<tether::Object> notLoadedText;  // says which level could not be loaded, and why
    tether::Ref<tether::Object> singleModeMenu; // the endless mode's panel

    void selectPhaseMenu();
    void selectSingleModeMenu();
    void ShowOptionsMenu();
    void showHistoryMenu();
    void showHowToPlayMenu();

    void onStart() override;
    TETHER_BEHAVIOUR(Start_Menu)
};
