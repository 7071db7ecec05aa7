// A laser beam: each frame a ray from the emitter along its up direction
// reversed; the hit marker goes where the ray stops, and the beam is drawn
// from the emitter to there. The scene's own line keeps its far point as data
// and is not drawn: it would cross solid rock. The beam itself does no harm.
#pragma once

#include "platform/Behaviour.h"
#include "platform/Components.h"

class Laser : public tether::Behaviour {
public:
    tether::Ref<tether::LineRenderer> lineDrawer; // on the same object, found on start
    tether::Ref<tether::Object> laserHit;
    tether::Ref<tether::LineRenderer> beam; // set by the scene: drawn along the ray

    void onStart() override;
    void onFrame() override;
    TETHER_BEHAVIOUR(Laser)
};
