// A laser beam: each frame a ray from the emitter along its up direction
// reversed; the hit marker goes where the ray stops. The beam itself does no harm.
#pragma once

#include "platform/Behaviour.h"
#include "platform/Components.h"

class Laser : public tether::Behaviour {
public:
    tether::Ref<tether::LineRenderer> lineDrawer; // on the same object, found on start
    tether::Ref<tether::Object> laserHit;

    void onStart() override;
    void onFrame() override;
    TETHER_BEHAVIOUR(Laser)
};
