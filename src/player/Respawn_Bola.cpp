#include "player/Respawn_Bola.h"

#include "platform/Runtime.h"

#include <cstdio>

using namespace tether;

void Respawn_Bola::onStart() {
    Object* b = ball.get();
    if (!b) return;
    // A copy of the watched ball: the template the ball was made from, where it is one.
    std::string name = b->name();
    if (name.size() > 7 && name.ends_with("(Clone)")) name.resize(name.size() - 7);
    runtime().instantiate(Registry::instance().findTemplate(name), b->position(), b->rotation());
}

void Respawn_Bola::onFrame() {
    Object* b = ball.get();
    if (!b) return;
    Vec3 p = b->position();
    char buf[96];
    std::snprintf(buf, sizeof buf, "Posicao: (%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    log(buf);
    if (p.y <= 0) {
        log("MENOR QUE ZERO");
        b->setPosition(Vec3{0, 8, 0});
    }
}

TETHER_DESCRIBE(Respawn_Bola, d) { d.required("ball", &Respawn_Bola::ball); }
