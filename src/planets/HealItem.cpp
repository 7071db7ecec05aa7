#include "planets/HealItem.h"

#include "platform/Runtime.h"
#include "player/Health.h"

using namespace tether;

TETHER_SHARED_FIELD(HealItem, positions, tether::PositionList<5>{});

void HealItem::onTriggerEnter(const Contact& c) {
    if (c.otherTag() != "Player") return;
    // Something tagged as the ship but without health gains nothing: the pickup
    // stays where it is for the real ship.
    Health* health = c.other.get<Health>();
    if (!health) return;
    health->healPlayer(5);
    object().setActive(false);
    changePositionHealItem();
    if (AudioSource* s = pickupSound.get()) s->play();
}

void HealItem::changePositionHealItem() {
    int r = runtime().random().range(0, int(positions.size()));
    object().setPosition(Vec3{positions[size_t(r)].x, positions[size_t(r)].y, 0});
}

TETHER_DESCRIBE(HealItem, d) {
    d.field("pickupSound", &HealItem::pickupSound).method("changePositionHealItem", &HealItem::changePositionHealItem);
}
