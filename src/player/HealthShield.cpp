/*
 * Keeps the shield's health and its canvas bar in step. Start finds and shows the bar, a hit
 * shortens it and starts the tint and flash, and a physics step that finds no health left ends the
 * shield. The later methods share the refs found at start and check them for null.
 */
#include "player/HealthShield.h"

#include "platform/Object.h"
#include "platform/Runtime.h"
#include "player/Health.h"
#include "state/SharedState.h"

#include "platform/StateRegistry.h"

using namespace tether;

void HealthShield::onStart() {
    canvas = findWithTag("canvas");
    Object* frame = canvas ? canvas->child(kCanvasBar) : nullptr;
    foregroundBar = frame ? frame->get<Widget>() : nullptr;
    if (frame) frame->setActive(true);
    Object* bar = frame ? frame->child(0) : nullptr;
    healthBar = bar ? bar->get<Widget>() : nullptr;
    if (bar) bar->setActive(true);
}

void HealthShield::CollisionDamage(int damage) {
    // A hit of 20 at health 50 leaves 30, so the bar becomes 30 wide.
    currentHealth = addClamped(currentHealth, -(long long)damage); // as Health's: no wrap
    if (Widget* bar = healthBar.get()) bar->size.x = float(currentHealth);
    startSequence(FadeColorHealthShield());
    // Set before flashHit starts, which reads this field through the pointer.
    lastHit_ = time();
    startSequence(flashHit(*this, &lastHit_));
}

Sequence HealthShield::FadeColorHealthShield() { return fadeHitColor(*this, time()); }

void HealthShield::onPhysicsStep() {
    if (currentHealth > 0) return;
    runtime().destroy(object());
    if (Widget* f = foregroundBar.get()) f->object().setActive(false);
    if (Widget* b = healthBar.get()) b->object().setActive(false);
    currentHealth = maxHealth;
    // The bar stays on the canvas after the shield goes, so it is left full.
    if (Widget* b = healthBar.get()) b->size = {float(maxHealth), 10};
    shared::DarkPhase_Controller::isActivatedHealthShield = false;
}

TETHER_CLASS_WIDE(HealthShield, maxHealth, 50);

TETHER_DESCRIBE(HealthShield, d) {
    d.field("currentHealth", &HealthShield::currentHealth)
        .field("foregroundBar", &HealthShield::foregroundBar)
        .field("healthBar", &HealthShield::healthBar)
        .field("canvas", &HealthShield::canvas)
        .method("CollisionDamage", &HealthShield::CollisionDamage);
}
