// The results card's buttons, over the start menu after a level: the same
// level again, the next one (when it is open), that planet's level page at
// the level's page, or the start menu under the card. The card itself is
// built by the menu scene from the level's LevelResult.
#pragma once

#include "platform/Behaviour.h"

#include <vector>

class Results_Menu : public tether::Behaviour {
public:
    tether::Ref<tether::Object> card;                    // the card; empty when no level just ended
    tether::Ref<tether::Object> startMenu;               // tagged "Start_Menu"
    tether::Ref<tether::Object> carousel;                // carries Phases_Menu
    std::vector<tether::Ref<tether::Object>> levelPages; // one per planet, in the planets' order

    void Retry();
    void Next();
    /// The planet's level page, turned to the page of the level just played.
    void Levels();
    /// Closes the card: the start menu is under it.
    void Menu();

    void onLoad() override;
    TETHER_BEHAVIOUR(Results_Menu)

private:
    void play(int level);
    tether::Sequence turnToPage(tether::Ref<tether::Object> page, int target);
};
