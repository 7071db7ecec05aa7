/*
 * Passes button input on to the player's ship and looks after the matching sounds and button
 * colours. Each physics step polls the held buttons and makes at most one move; shootBall stands
 * apart from that polling and acts on the phase of the first touch. The ship is looked up through
 * player on each use, so without one the sounds and colours still work.
 */
#include "player/Controls_Touch.h"

#include "platform/Components.h"
#include "platform/Runtime.h"
#include "platform/Ui.h"
#include "player/PlayerCube2D.h"
#include "state/SharedState.h"

using namespace tether;

namespace {
AudioSource* soundOf(Object* o) { return o ? o->get<AudioSource>() : nullptr; }
Object* objectOf(const Ref<PlayerButton>& b) { return b ? &b->object() : nullptr; }
void pressedGreen(Object* o) {
    if (Button* b = o ? o->get<Button>() : nullptr) b->colors.pressed = Color{0, 1, 0, 1};
}
const char* phaseName(TouchPhase p) {
    switch (p) {
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Stationary: return "Stationary";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Canceled: return "Canceled";
    }
    return "";
}
} // namespace

void Controls_Touch::onStart() {
    player = findWithTag("Player");
    // Read once at start: a later change of the setting is not applied here.
    if (!shared::Options_Menu::gameEffects) {
        if (AudioSource* a = soundOf(objectOf(upBtn))) a->mute = true;
        if (AudioSource* a = soundOf(shootBallBtn.get())) a->mute = true;
    }
}

void Controls_Touch::onPhysicsStep() {
    // The order is the priority: with up and right both held, only the thrust runs.
    if (upBtn && upBtn->IsPressed) moveUpBtn();
    else if (rightBtn && rightBtn->IsPressed) rotateRightBtn();
    else if (leftBtn && leftBtn->IsPressed) rotateLeftBtn();
}

static PlayerCube2D* shipOf(const Ref<Object>& player) { return player ? player->get<PlayerCube2D>() : nullptr; }

void Controls_Touch::moveUpBtn() {
    // Asked for again on every physics step while the button is held.
    if (AudioSource* a = soundOf(objectOf(upBtn))) a->play();
    pressedGreen(objectOf(upBtn));
    if (PlayerCube2D* ship = shipOf(player)) ship->moveUpBtn();
}

// One turn step: the button shows green while pressed; the thrust sound and
// the exhaust stop.
void Controls_Touch::turnStep(const Ref<PlayerButton>& button, bool right) {
    pressedGreen(objectOf(button));
    PlayerCube2D* ship = shipOf(player);
    if (ship) right ? ship->rotateRightBtn() : ship->rotateLeftBtn();
    // The thrust sound sits on the up button, so a turn has to stop it there.
    if (AudioSource* a = soundOf(objectOf(upBtn))) a->stop();
    if (ship) ship->deactiveNaveParticles();
}

void Controls_Touch::rotateRightBtn() { turnStep(rightBtn, true); }
void Controls_Touch::rotateLeftBtn() { turnStep(leftBtn, false); }

void Controls_Touch::shootBall() {
    Input& in = runtime().input();
    // touch(0) below needs at least one touch.
    if (in.touchCount() < 1) return;
    log(std::to_string(in.touchCount()) + " / " + phaseName(in.touch(0).phase));
    // Fires on release: a call while the first touch has just begun is logged and then dropped.
    if (in.touch(0).phase != TouchPhase::Ended) return;
    if (PlayerCube2D* ship = shipOf(player)) ship->naveSpringShootBall();
    if (AudioSource* a = soundOf(shootBallBtn.get())) a->play();
}

TETHER_DESCRIBE(Controls_Touch, d) {
    d.required("upBtn", &Controls_Touch::upBtn)
        .required("rightBtn", &Controls_Touch::rightBtn)
        .required("leftBtn", &Controls_Touch::leftBtn)
        .required("shootBallBtn", &Controls_Touch::shootBallBtn)
        .field("player", &Controls_Touch::player)
        .method("moveUpBtn", &Controls_Touch::moveUpBtn)
        .method("rotateRightBtn", &Controls_Touch::rotateRightBtn)
        .method("rotateLeftBtn", &Controls_Touch::rotateLeftBtn)
        .method("shootBall", &Controls_Touch::shootBall);
}
