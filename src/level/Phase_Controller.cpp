#include "level/Phase_Controller.h"

#include "menus/Options_Menu.h"
#include "platform/Components.h"
#include "platform/Physics.h"
#include "platform/Runtime.h"
#include "platform/Ui.h"
#include "player/Bola.h"
#include "player/PlayerCube2D.h"

#include <nlohmann/json.hpp>

using namespace tether;

void Phase_Controller::checkSoundGameOptions() {
    Object* cam = findWithTag("MainCamera");
    AudioSource* music = cam ? cam->get<AudioSource>() : nullptr;
    if (music && !Options_Menu::gameMusic) music->mute = true;
}

void Phase_Controller::resetGameObjectsPhase() {
    PlayerCube2D* ship = player ? player->get<PlayerCube2D>() : nullptr;
    if (ship) ship->deactiveSpringJoint2D();
    int a = runtime().random().range(0, int(ballRespawn.size()));
    Object* spot = size_t(a) < ballRespawn.size() ? ballRespawn[size_t(a)].get() : nullptr;
    Object* b = ball.get();
    if (b && spot) {
        b->setPosition(spot->position());
        if (Bola* bola = b->get<Bola>()) bola->resetBall();
        struct BallType {
            const char* respawn;
            Color color;
            float mass;
            int weight;
        };
        static const BallType types[] = {{"Ball_NormalRespawn", Color::white(), 0.1f, 1},
                                         {"Ball_MoonRespawn", Color{0, 0, 1, 1}, 0.15f, 2},
                                         {"Ball_SunRespawn", Color{1, 0.92f, 0.016f, 1}, 0.3f, 3}};
        for (const BallType& t : types) {
            if (spot->name() != t.respawn) continue;
            if (SpriteRenderer* s = b->get<SpriteRenderer>()) s->color = t.color;
            if (Body* body = b->get<Body>()) body->setMass(t.mass);
            Bola::weight = t.weight;
            break;
        }
    }
    if (Object* icon = ballType.get())
        if (Image* img = icon->get<Image>(); img && size_t(a) < ballTypeSprite.size()) img->sprite = ballTypeSprite[size_t(a)];
    if (ship)
        if (Object* start = playerPos.get()) ship->resetPlayerPosition(start->position().x, start->position().y);
}

// The pickup schedules come with the pickups; until then they show nothing.
void Phase_Controller::activateHealItem() {}
void Phase_Controller::activateSpaceCoinItem() {}

void Phase_Controller::methods(MethodTable& t) {
    t.add("checkSoundGameOptions", [this] { checkSoundGameOptions(); });
    t.add("resetGameObjectsPhase", [this] { resetGameObjectsPhase(); });
    t.add("activateHealItem", [this] { activateHealItem(); });
    t.add("activateSpaceCoinItem", [this] { activateSpaceCoinItem(); });
}

void Phase_Controller::inspect(Json& out) const {
    auto list = [](const PositionList<5>& l) {
        Json a = Json::array();
        for (auto& p : l) a.push_back({p.x, p.y});
        return a;
    };
    out["player"] = player ? Json(player->name()) : Json(nullptr);
    out["goalPositions"] = list(goalPositions);
    out["healItemPositions"] = list(healItemPositions);
    out["spaceCoinItemPositions"] = list(spaceCoinItemPositions);
}
