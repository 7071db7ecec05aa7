// The single-mode panel: ENDLESS starts a new run of caves from a random seed, DAILY the run
// of the day (its seed from the UTC date alone, the same for everyone), BACK closes the panel.
// It shows the best run of each, read from the stored settings.
#pragma once

#include "platform/Behaviour.h"

class Endless_Menu : public tether::Behaviour {
public:
    tether::Ref<tether::Object> endlessButton, dailyButton, backButton;
    tether::Ref<tether::Object> endlessBestText, dailyBestText, dailyDateText;

    void startEndless();
    void startDaily();
    /// A run of a given seed, as `tether --endless SEED` starts one.
    void startSeed(int seed);
    void backMenu();
    /// The best runs' texts from the stored settings.
    void showBests();

    void onStart() override;
    TETHER_BEHAVIOUR(Endless_Menu)
};
