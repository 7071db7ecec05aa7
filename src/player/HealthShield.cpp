#include "player/HealthShield.h"

#include "planets/DarkPhase_Controller.h"
#include "platform/Object.h"
#include "platform/Runtime.h"
#include "player/Health.h"

#include <nlohmann/json.hpp>

using namespace tether;

void HealthShield::onStart() {
    canvas = findWithTag("canvas");
    Object* frame = canvas ? canvas->child(14) : nullptr;
    foregroundBar = frame ? frame->get<Widget>() : nullptr;
    if (frame) frame->setActive(true);
    Object* bar = frame ? frame->child(0) : nullptr;
    healthBar = bar ? bar->get<Widget>() : nullptr;
    if (bar) bar->setActive(true);
}

void HealthShield::CollisionDamage(int damage) {
    currentHealth -= damage;
    if (Widget* bar = healthBar.get()) bar->size.x = float(currentHealth);
    startSequence(FadeColorHealthShield());
}

Sequence HealthShield::FadeColorHealthShield() { return fadeHitColor(*this, time()); }

void HealthShield::onPhysicsStep() {
    if (currentHealth > 0) return;
    runtime().destroy(object());
    if (Widget* f = foregroundBar.get()) f->object().setActive(false);
    if (Widget* b = healthBar.get()) b->object().setActive(false);
    currentHealth = maxHealth;
    if (Widget* b = healthBar.get()) b->size = {float(maxHealth), 10};
    DarkPhase_Controller::isActivatedHealthShield = false;
}

void HealthShield::methods(MethodTable& t) {
    t.add("CollisionDamage", [this](const Arg& a) { CollisionDamage(a.toInt()); });
}

void HealthShield::inspect(Json& out) const { out["currentHealth"] = currentHealth; }
