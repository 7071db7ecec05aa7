/*
 * Hurts on every step of contact, and sounds only when hurt found a Health.
 */
#include "enemies/RaioGama_Vilao.h"

#include "enemies/EnemyKit.h"
#include "platform/Object.h"

using namespace tether;

void RaioGama_Vilao::onTriggerStay(const Contact& c) {
    if (enemy::hurt(c.other, 5)) enemy::sound(object());
}

TETHER_DESCRIBE(RaioGama_Vilao, d) { (void)d; }
