// Blows a gust every two seconds from a random height on its own vertical line,
// down and to the left.
#pragma once

#include "platform/Behaviour.h"
#include "platform/Registry.h"

class EnemyRespawn_Wind : public tether::Behaviour {
public:
    tether::TemplateRef wind = nullptr;
    tether::Ref<tether::Object> windObj; // the last gust made

    /// The lowest and highest heights a gust can start at, both possible.
    static constexpr int kMinHeight = -28, kMaxHeight = 120;

    void respawnWind();
    void onStart() override;
    TETHER_BEHAVIOUR(EnemyRespawn_Wind)
};
