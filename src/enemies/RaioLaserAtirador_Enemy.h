// The Water planet's twin laser turret: two shots every five seconds, up-left
// or left as its flags say; touching it drains the ship every step.
#pragma once

#include "platform/Behaviour.h"
#include "platform/Registry.h"

class RaioLaserAtirador_Enemy : public tether::Behaviour {
public:
    tether::TemplateRef bulletTemplate = nullptr;
    tether::Ref<tether::Object> bulletSpawn_0;
    tether::Ref<tether::Object> bulletSpawn_1;
    bool enemyShotUp = false;
    bool enemyShotLeft = false;

    void Fire();
    void onStart() override;
    void onTriggerStay(const tether::Contact& c) override;
    TETHER_BEHAVIOUR(RaioLaserAtirador_Enemy)
};
