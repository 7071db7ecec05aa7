// A black-hole ship: it turns 20 degrees a second and fires every two seconds
// along its up direction reversed; its touch goes to the shield while it is up.
#pragma once

#include "platform/Behaviour.h"
#include "platform/Registry.h"

#include <string>

class NaveBlackHole_Atirador : public tether::Behaviour {
public:
    tether::TemplateRef bulletTemplate = nullptr;
    std::string objectCollided;

    void Fire();
    void onStart() override;
    void onFrame() override;
    void onTriggerEnter(const tether::Contact& c) override;
    TETHER_BEHAVIOUR(NaveBlackHole_Atirador)
};
