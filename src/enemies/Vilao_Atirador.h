// A turret that drops a steering shot (Tiro_VA) every three seconds and hurts
// the ship that bumps into it.
#pragma once

#include "platform/Behaviour.h"
#include "platform/Registry.h"

class Vilao_Atirador : public tether::Behaviour {
public:
    tether::TemplateRef tiroTemplate = nullptr;

    void Atirar();
    void onStart() override;
    void onTriggerEnter(const tether::Contact& c) override;
    TETHER_BEHAVIOUR(Vilao_Atirador)
};
