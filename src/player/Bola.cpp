/*
 * Runs the ball's side of a shot. addForceBall sets inReach; each physics step then measures the
 * distance from the ship, clears inReach once the ball is out, and only after that may clear the
 * shared atirar flag. resetBall ends the wait early.
 */
#include "player/Bola.h"

#include "platform/Physics.h"
#include "platform/Runtime.h"

#include "platform/StateRegistry.h"

using namespace tether;

void Bola::onStart() {
    nave = findWithTag("Player");
    // weight is static, so any ball that starts sets it back to 1 for all.
    weight = 1;
}

void Bola::onPhysicsStep() {
    Object* ship = nave.get();
    if (!ship) return;
    if (inReach) {
        // The reach is measured from the spring's anchor; a ship without a
        // spring has none.
        const SpringJoint* spring = ship->get<SpringJoint>();
        // The spring's anchor is in the ship's own axes, so it turns with the ship.
        Vec3 anchor = spring ? ship->position() + ship->rotation().rotate({spring->anchor.x, spring->anchor.y, 0})
                             : ship->position();
        float reach = spring ? spring->maxDistance : 0;
        if ((object().position() - anchor).length() > reach) inReach = false;
    }
    if (!inReach && object().position().x > ship->position().x) atirar = false;
}

void Bola::resetBall() {
    if (Body* b = object().get<Body>()) {
        b->setVelocity({0, 0});
        b->setAngularVelocity(0);
    }
    object().setRotation(Quat{});
    inReach = false;
}

void Bola::addForceBall(Object& ship) {
    struct Shot {
        const char* name;
        int direction; // 0 ship's up, 1 ship's right, 2 world right
        float impulse;
    };
    static const Shot table[] = {{"Nave_1", 0, 5}, {"Nave_2", 1, 5}, {"Nave_3", 1, 8},
                                 {"Nave_4", 2, 5}, {"Nave_5", 2, 8}, {"Nave_6", 0, 8}};
    inReach = true; // let go beside the ship, impulse or not
    for (const Shot& s : table) {
        // Matches anywhere in the name, first row first; a ship with no row gets no impulse.
        if (ship.name().find(s.name) == std::string::npos) continue;
        Vec3 d = s.direction == 0 ? ship.up() : s.direction == 1 ? ship.right() : Vec3{1, 0, 0};
        if (Body* b = object().get<Body>()) {
            // Set before the impulse, which changes speed by impulse over mass: 5 / 0.1 = 50.
            b->setMass(0.1f);
            b->addImpulse(Vec2{d.x, d.y} * s.impulse);
        }
        return;
    }
}

TETHER_CLASS_WIDE(Bola, weight, 1);
TETHER_CLASS_WIDE(Bola, atirar, false);

TETHER_DESCRIBE(Bola, d) {
    d.field("nave", &Bola::nave).field("inReach", &Bola::inReach).method("resetBall", &Bola::resetBall);
}
