// The meteor launcher: a meteor along its right direction every six seconds.
#pragma once

#include "platform/Behaviour.h"
#include "platform/Registry.h"

class ViloesControle : public tether::Behaviour {
public:
    tether::TemplateRef meteoro = nullptr;
    tether::Ref<tether::Object> meteoroObj; // the last meteor launched

    void RandomPosition();
    void onStart() override;
    TETHER_BEHAVIOUR(ViloesControle)
};
