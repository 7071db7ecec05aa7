/*
 * Copies the target's x and y each frame and holds z at -10; without a target the camera stays
 * put.
 */
#include "player/Camera_Controle.h"

#include "platform/Runtime.h"

using namespace tether;

void Camera_Controle::onFrame() {
    if (Object* t = target.get()) {
        Vec3 p = t->position();
        object().setPosition(Vec3{p.x, p.y, -10});
    }
}

TETHER_DESCRIBE(Camera_Controle, d) { d.field("target", &Camera_Controle::target); }
