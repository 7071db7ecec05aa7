// One space coin: it lives fifteen seconds on its spawner, spinning, and the
// ship that flies through it gets the effect of its kind (told by its own
// object name: heal, speed, time or double score) and counts it.
#pragma once

#include "planets/SpaceCoin_Controller.h"
#include "platform/Behaviour.h"

#include <string>

class SpaceCoinItem : public tether::Behaviour {
public:
    tether::Ref<SpaceCoin_Controller> spaceCoinController; // the spawner's, found on load
    float time = 15;                                       // seconds of life left
    /// Degrees turned about the coin's own vertical axis. Only the drawing shows
    /// it, as a narrower face: the coin's angle in the play plane never changes.
    float spin = 0;
    /// The clip the spawner plays when this coin is taken (set by the template).
    std::string takenClip;

    void onLoad() override;
    void onPhysicsStep() override;
    void onTriggerEnter(const tether::Contact& c) override;
    TETHER_BEHAVIOUR(SpaceCoinItem)

private:
    bool applyEffect();
    float faceWidth_ = 0;
};
