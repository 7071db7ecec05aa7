// The heal pickup: five points of health for the ship that flies through it,
// then it hides and moves to another place of the level's heal list until the
// level controller's heal schedule shows it again. The list is shared game
// state: the level controller fills it (state/SharedState.h).
#pragma once

#include "platform/Behaviour.h"
#include "platform/Components.h"
#include "state/SharedState.h"

class HealItem : public tether::Behaviour {
public:
    static inline tether::PositionList<5>& positions = tether::shared::HealItem::positions;

    /// The short sound of a heal; on an object that stays active (set by the scene).
    tether::Ref<tether::AudioSource> pickupSound;

    /// Moves the pickup to a random entry of `positions`.
    void changePositionHealItem();

    void onTriggerEnter(const tether::Contact& c) override;
    TETHER_BEHAVIOUR(HealItem)
};
