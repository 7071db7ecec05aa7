/*
 * Takes 1 from whatever stays in its trigger, sounding only when enemy::hurt returns true.
 */
#include "enemies/Vilao_Vulcao.h"

#include "enemies/EnemyKit.h"
#include "platform/Object.h"

using namespace tether;

void Vilao_Vulcao::onTriggerStay(const Contact& c) {
    if (enemy::hurt(c.other, 1)) enemy::sound(object());
}

TETHER_DESCRIBE(Vilao_Vulcao, d) { (void)d; }
