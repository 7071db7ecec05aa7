#include "planets/DarkPhase_Controller.h"

#include "planets/HealShieldItem.h"
#include "platform/StateRegistry.h"
#include "player/Health.h"

using namespace tether;

// A shield belongs to the ship it was attached to; a new level's ship starts
// without one. Clearing the flag before the shared load changes nothing the
// music check reads.
void DarkPhase_Controller::onLoad() {
    isActivatedHealthShield = false;
    Phase_Controller::onLoad();
}

// The shield list is built between the heal and the coin list, and its
// schedule is started between theirs.
void DarkPhase_Controller::setOwnItemPositions() { setHealthShieldItemPosition(); }
void DarkPhase_Controller::startOwnSchedules() { invokeRepeating("activateHealShieldItem", 2, 4); }

void DarkPhase_Controller::setHealthShieldItemPosition() {
    healShieldItemPositions = {};
    if (const LevelLayout* l = layout(); l && l->shieldList) healShieldItemPositions = *l->shieldList;
    if (Object* item = healthShieldItem.get())
        item->setPosition(Vec3{healShieldItemPositions[0].x, healShieldItemPositions[0].y, 0});
    HealShieldItem::positions = healShieldItemPositions;
}

// The counter is compared with 0 for equality only, like the other pickup
// schedules: the showing that finds it at 0 cancels this scene's schedule and
// leaves it at -1, and no later showing in the run cancels again.
void DarkPhase_Controller::activateHealShieldItem() {
    Health* health = player ? player->get<Health>() : nullptr;
    if (!health || health->currentHealth > 40) return;
    Object* item = healthShieldItem.get();
    if (!item || item->activeSelf()) return;
    if (isActivatedHealthShield) return;
    if (countHealShieldItem == 0) cancelInvoke("activateHealShieldItem");
    item->setActive(true);
    --countHealShieldItem;
}

TETHER_SHARED_FIELD(DarkPhase_Controller, mapa, Ref<Object>());
TETHER_SHARED_FIELD(DarkPhase_Controller, isActivatedHealthShield, false);
TETHER_CLASS_WIDE(DarkPhase_Controller, countHealShieldItem, 3);

TETHER_DESCRIBE(DarkPhase_Controller, d) {
    d.base<Phase_Controller>()
        .required("healthShieldItem", &DarkPhase_Controller::healthShieldItem)
        .field("healShieldItemPositions", &DarkPhase_Controller::healShieldItemPositions)
        .method("setHealthShieldItemPosition", &DarkPhase_Controller::setHealthShieldItemPosition)
        .method("activateHealShieldItem", &DarkPhase_Controller::activateHealShieldItem);
}
