// The shield of the Dark planet: its own health and bar; at 0 or less it breaks
// on its next physics step, hiding and refilling its bar.
#pragma once

#include "platform/Behaviour.h"
#include "platform/Ui.h"

class HealthShield : public tether::Behaviour {
public:
    static int maxHealth;
    /// The canvas child that is the shield bar's frame (its child 0 the bar).
    static constexpr int kCanvasBar = 14;

    int currentHealth = maxHealth;             // full when the shield object is made
    tether::Ref<tether::Widget> foregroundBar; // canvas child kCanvasBar
    tether::Ref<tether::Widget> healthBar;     // its child 0
    tether::Ref<tether::Object> canvas;

    void CollisionDamage(int damage);

    void onStart() override;
    void onPhysicsStep() override;
    TETHER_BEHAVIOUR(HealthShield)

private:
    tether::Sequence FadeColorHealthShield();
    float lastHit_ = -1; // game time of the latest hit, for its flash
};
