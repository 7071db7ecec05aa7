// The ship's health: damage and healing, the health bar on the canvas, and the
// red tint of a hit.
#pragma once

#include "platform/Behaviour.h"
#include "platform/Ui.h"

class Health : public tether::Behaviour {
public:
    static constexpr int maxHealth = 100;
    /// The canvas child whose child 0 is the health bar.
    static constexpr int kCanvasBar = 3;

    int currentHealth = 100;
    tether::Ref<tether::Widget> healthBar; // canvas child kCanvasBar -> child 0
    tether::Ref<tether::Object> canvas;

    /// Takes `damage` off; there is no lower limit.
    void CollisionDamage(int damage);
    /// Adds `amount`, up to maxHealth; a negative amount heals nothing (a heal never harms).
    void healPlayer(int amount);

    void onStart() override;
    TETHER_BEHAVIOUR(Health)

private:
    void showHealth();
    tether::Sequence FadeColorPlayer();
    float lastHit_ = -1; // game time of the latest hit, for its flash
};

/// The hit tint shared by the ship and the shield: the sprite of `self` turns
/// towards red by the ping-pong of game time, then white again a second later.
tether::Sequence fadeHitColor(tether::Behaviour& self, float gameTime);

/// How long a hit's flash shows, in seconds of game time.
inline constexpr float kHitFlashSeconds = 0.15f;
/// Every hit shows, whatever the tint's wave gives: the object's "HitFlash"
/// child (a red copy drawn over it), if it has one, is shown for a moment from
/// `*lastHit` (the game time of the latest hit, kept by the caller).
tether::Sequence flashHit(tether::Behaviour& self, const float* lastHit);
