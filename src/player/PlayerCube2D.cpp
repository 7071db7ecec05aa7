/*
 * Flies the ship and handles its hold on the ball. Start picks the speeds from the object's name,
 * and the button methods then use them to thrust and turn. Touching the ball ties it to the ship's
 * spring joint; a shot frees the joint, sets the shared Bola::atirar flag and has the ball push
 * itself away. While that flag is set, no touch catches the ball.
 */
#include "player/PlayerCube2D.h"

#include "platform/Runtime.h"
#include "player/Bola.h"

using namespace tether;

void PlayerCube2D::onStart() {
    rigidbodyPlayer = object().get<Body>();
    deactiveNaveParticles();
    const std::string& n = object().name();
    auto has = [&](const char* s) { return n.find(s) != std::string::npos; };
    // The name is searched, not compared, so "Nave_2(Clone)" matches too. A ship that matches
    // nothing keeps 15 and 5, and "Nave_2" changes only the turn step.
    if (has("Nave_2")) velZ = 6;
    else if (has("Nave_3")) velY = 16;
    else if (has("Nave_4")) velY = 18;
    else if (has("Nave_5")) {
        velY = 18;
        velZ = 8;
    }
    if (has("Nave_6")) {
        velY = 20;
        velZ = 10;
    }
}

void PlayerCube2D::moveUpBtn() {
    activeNaveParticles();
    if (Body* b = rigidbodyPlayer.get()) {
        Vec3 up = object().up();
        // Replaces the whole velocity, so earlier drift is lost: with up at (-1, 0) and velY 15
        // the ship moves at (-15, 0).
        b->setVelocity(Vec2{up.x, up.y} * velY);
    }
}

void PlayerCube2D::rotateRightBtn() { object().rotate({0, 0, 1}, -velZ); }
void PlayerCube2D::rotateLeftBtn() { object().rotate({0, 0, 1}, velZ); }

void PlayerCube2D::activeNaveParticles() {
    // Only the first two entries are played, and an empty list or null ref is skipped.
    for (size_t i = 0; i < particulasNave.size() && i < 2; ++i)
        if (ParticleSystem* p = particulasNave[i].get()) p->play();
}

void PlayerCube2D::deactiveNaveParticles() {
    for (size_t i = 0; i < particulasNave.size() && i < 2; ++i)
        if (ParticleSystem* p = particulasNave[i].get()) p->stop();
}

void PlayerCube2D::onCollisionEnter(const Contact& c) {
    if (c.otherTag() != "Bola" || Bola::atirar) return;
    SpringJoint* j = joint();
    Body* ball = c.other.get<Body>();
    if (!j || !ball) return;
    j->setEnabled(true);
    j->setConnectedBody(ball);
    // The caught ball has its mass set to 0 while the spring holds it.
    ball->setMass(0);
}

void PlayerCube2D::naveSpringShootBall() {
    SpringJoint* j = joint();
    if (!j || !j->isActive() || !j->enabled()) return;
    j->setConnectedBody(nullptr);
    j->setEnabled(false);
    Bola::atirar = true;
    // Must come after the release above, because resetSpringJoint returns early while the joint is
    // enabled or still has a body.
    resetSpringJoint();
}

void PlayerCube2D::resetSpringJoint() {
    SpringJoint* j = joint();
    if (!j || j->connectedBody() || j->enabled()) return;
    if (Object* ball = findWithTag("Bola"))
        if (Bola* b = ball->get<Bola>()) b->addForceBall(object());
}

void PlayerCube2D::deactiveSpringJoint2D() {
    if (SpringJoint* j = joint()) {
        j->setConnectedBody(nullptr);
        j->setEnabled(false);
    }
}

void PlayerCube2D::resetPlayerPosition(float posX, float posY) {
    // Lets go of the ball before the move, so the spring does not join it to a ship that has
    // jumped elsewhere.
    deactiveSpringJoint2D();
    object().setPosition(Vec3{posX, posY, 0});
}

TETHER_DESCRIBE(PlayerCube2D, d) {
    d.base<PlayerControle>()
        .field("rigidbodyPlayer", &PlayerCube2D::rigidbodyPlayer)
        .field("particulasNave", &PlayerCube2D::particulasNave)
        .field("velY", &PlayerCube2D::velY)
        .field("velZ", &PlayerCube2D::velZ)
        .method("moveUpBtn", &PlayerCube2D::moveUpBtn)
        .method("rotateRightBtn", &PlayerCube2D::rotateRightBtn)
        .method("rotateLeftBtn", &PlayerCube2D::rotateLeftBtn)
        .method("naveSpringShootBall", &PlayerCube2D::naveSpringShootBall)
        .method("deactiveSpringJoint2D", &PlayerCube2D::deactiveSpringJoint2D)
        .method("resetSpringJoint", &PlayerCube2D::resetSpringJoint)
        .method("activeNaveParticles", &PlayerCube2D::activeNaveParticles)
        .method("deactiveNaveParticles", &PlayerCube2D::deactiveNaveParticles);
}
