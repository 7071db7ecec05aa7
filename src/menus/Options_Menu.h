// The options panel: music and effects switches, on for the whole run unless
// changed. Shared game state: the level reads the music switch, the ship's
// controls the effects switch (state/SharedState.h).
#pragma once

#include "state/SharedState.h"

class Options_Menu {
public:
    static inline bool& gameMusic = tether::shared::Options_Menu::gameMusic;
    static inline bool& gameEffects = tether::shared::Options_Menu::gameEffects;
};
