// The shield pickup of the Dark planet: the ship that flies through it gets a
// shield object that follows it, and the shield bar shows. It hides where it
// stands; the Dark controller's shield schedule shows it again. Its list is
// shared game state: the Dark level controller fills it (state/SharedState.h).
#pragma once

#include "platform/Behaviour.h"
#include "platform/Components.h"
#include "platform/Registry.h"
#include "state/SharedState.h"

class HealShieldItem : public tether::Behaviour {
public:
    static inline tether::PositionList<2>& positions = tether::shared::HealShieldItem::positions;

    tether::Ref<tether::Object> healthShieldPlayerBar; // the shield bar on screen (set by the scene)
    tether::TemplateRef healthShield = nullptr;        // the shield object, with HealthShield (set by the scene)
    /// The short sound of a shield taken; on an object that stays active (set by the scene).
    tether::Ref<tether::AudioSource> pickupSound;

    /// Moves the pickup to a random entry of `positions`. Nothing in the game calls it.
    void changePositionHealShieldItem();

    void onTriggerEnter(const tether::Contact& c) override;
    TETHER_BEHAVIOUR(HealShieldItem)
};
