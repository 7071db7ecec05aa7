/*
 * Gives the ship a shield on contact: a copy of the template is made at the ship's place and
 * parented to it, then the pickup hides, the bar shows and a flag in DarkPhase_Controller is set.
 * The controller's schedule tests that flag and the pickup's hidden state before it shows the
 * pickup again.
 */
#include "planets/HealShieldItem.h"

#include "planets/DarkPhase_Controller.h"
#include "platform/Runtime.h"

using namespace tether;

TETHER_SHARED_FIELD(HealShieldItem, positions, tether::PositionList<2>{});

void HealShieldItem::onTriggerEnter(const Contact& c) {
    if (c.otherTag() != "Player") return;
    Object& ship = c.other;
    // Without a shield to hand out the pickup stays as it is (a fault of the
    // scene data, reported when the pickup loaded).
    Object* shield = runtime().instantiate(healthShield, ship.position(), ship.rotation());
    if (!shield) return;
    shield->setParent(&ship, true);
    object().setActive(false);
    if (Object* bar = healthShieldPlayerBar.get()) bar->setActive(true);
    // While this is true activateHealShieldItem returns early, so no second shield is offered; the
    // controller's onLoad clears it.
    DarkPhase_Controller::isActivatedHealthShield = true;
    if (AudioSource* s = pickupSound.get()) s->play();
}

void HealShieldItem::changePositionHealShieldItem() {
    int r = runtime().random().range(0, int(positions.size()));
    object().setPosition(Vec3{positions[size_t(r)].x, positions[size_t(r)].y, 0});
}

TETHER_DESCRIBE(HealShieldItem, d) {
    d.required("healthShieldPlayerBar", &HealShieldItem::healthShieldPlayerBar)
        .required("healthShield", &HealShieldItem::healthShield)
        .field("pickupSound", &HealShieldItem::pickupSound)
        .method("changePositionHealShieldItem", &HealShieldItem::changePositionHealShieldItem);
}
