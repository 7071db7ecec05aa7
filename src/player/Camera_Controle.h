// The following camera: centred on the ship every frame.
#pragma once

#include "platform/Behaviour.h"

class Camera_Controle : public tether::Behaviour {
public:
    tether::Ref<tether::Object> target;

    void onStart() override { target = findWithTag("Player"); }
    void onFrame() override;
    TETHER_BEHAVIOUR(Camera_Controle)
};
