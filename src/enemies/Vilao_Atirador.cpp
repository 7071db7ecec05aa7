/*
 * Schedules its firing method by name on start, first after two seconds, and takes 5 from the
 * player on contact.
 */
#include "enemies/Vilao_Atirador.h"

#include "enemies/EnemyKit.h"
#include "platform/Object.h"

using namespace tether;

// This text has to match the method name registered in the description below.
void Vilao_Atirador::onStart() { invokeRepeating("Atirar", 2, 3); }

void Vilao_Atirador::Atirar() {
    Object* shot = enemy::fire(*this, tiroTemplate, object().position(), enemy::templateRotation(tiroTemplate), 2);
    enemy::setVelocity(shot, {-50, -50});
}

void Vilao_Atirador::onTriggerEnter(const Contact& c) {
    if (c.other.compareTag("Player")) enemy::hurt(c.other, 5);
}

TETHER_DESCRIBE(Vilao_Atirador, d) {
    d.required("tiroTemplate", &Vilao_Atirador::tiroTemplate).method("Atirar", &Vilao_Atirador::Atirar);
}
