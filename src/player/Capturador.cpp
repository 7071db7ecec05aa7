#include "player/Capturador.h"

#include "platform/Physics.h"
#include "platform/Runtime.h"

using namespace tether;

// Every body in this game is 2-D, so both ways of letting go do the same: the
// ball's body stops being kinematic and the capturer's first child is let go.
void Capturador::unchildParent(Object& ball) {
    if (Body* b = ball.get<Body>()) b->setKinematic(false);
    if (Object* held = object().child(0)) held->setParent(nullptr);
}

void Capturador::unchildParent2D() {
    Object* held = object().child(0);
    if (!held) return;
    if (Body* b = held->get<Body>()) b->setKinematic(false);
    held->setParent(nullptr);
}

TETHER_DESCRIBE(Capturador, d) { d.method("unchildParent2D", &Capturador::unchildParent2D); }
