// The options panel: music and effects switches, kept in the store (state/SoundSettings.h) until
// changed again. Shared game state: the level reads the music switch, the ship's
// controls the effects switch (state/SharedState.h). The switches are the
// panel's first two children: music, then effects.
#pragma once

#include "platform/Behaviour.h"
#include "platform/Components.h"
#include "platform/Ui.h"
#include "state/SharedState.h"

class Options_Menu : public tether::Behaviour {
public:
    static inline bool& gameMusic = tether::shared::Options_Menu::gameMusic;
    static inline bool& gameEffects = tether::shared::Options_Menu::gameEffects;

    tether::Ref<tether::Object> backButton;
    /// Declared for the scene; the switches are reached as children 0 and 1.
    tether::Ref<tether::Object> gameMusicToggle, gameEffectToggle;

    void checkSoundsGames();
    void backOptionsMenu();
    void gameMusicOnOff();
    void gameEffectsOnOff();

    void onLoad() override;
    void onStart() override;
    TETHER_BEHAVIOUR(Options_Menu)

    tether::Ref<tether::AudioSource> soundGameMusic; // the menu music, from "MainCamera"

private:
    tether::Toggle* toggle(int child) const;
};
