// A black hole of the Dark planet: it turns 30 degrees a second and throws a
// shot every two seconds the way it faces, so its fire sweeps around it; its
// touch goes to the shield while the shield is up.
#pragma once

#include "platform/Behaviour.h"
#include "platform/Registry.h"

#include <string>

class BlackHole_Vilao : public tether::Behaviour {
public:
    tether::TemplateRef bulletBlackHole = nullptr;
    std::string objectCollided; // "HealthShield" or "Player", chosen at the last touch

    void FireBlackHole();
    void onStart() override;
    void onPhysicsStep() override;
    void onTriggerEnter(const tether::Contact& c) override;
    TETHER_BEHAVIOUR(BlackHole_Vilao)
};
