// Throws a tornado every three seconds along a line chosen by the Wind cave the
// level stands in; the spawner moves to each spawn point itself.
#pragma once

#include "platform/Behaviour.h"
#include "platform/Registry.h"

class EnemyRespawn_Tornado : public tether::Behaviour {
public:
    tether::TemplateRef tornado = nullptr;
    tether::Ref<tether::Object> tornadoObj; // the last tornado made
    float posX = 0, posY = 0;               // the next spawn point
    tether::Vec2 direction{};

    /// The lowest and highest speeds a tornado can get, both possible.
    static constexpr int kMinSpeed = 25, kMaxSpeed = 100;

    void respawnTornado();
    void onStart() override;
    TETHER_BEHAVIOUR(EnemyRespawn_Tornado)
};
