// The Wind planet's turret: every two seconds a shot along its right direction
// reversed, except when the scene turned it to 350 degrees about x.
#pragma once

#include "platform/Behaviour.h"
#include "platform/Registry.h"

class WindEnemy : public tether::Behaviour {
public:
    tether::TemplateRef bulletTemplate = nullptr;
    tether::Ref<tether::Object> bulletSpawn;
    /// The turn about x the scene gave the turret, in degrees, as it was set:
    /// a rotation read back would give -10 where the scene said 350.
    float angleX = 0;

    void Fire();
    /// Turns the turret about x as a scene would, remembering the angle.
    void setAngleX(float degrees);
    void onStart() override;
    void onTriggerEnter(const tether::Contact& c) override;
    TETHER_BEHAVIOUR(WindEnemy)
};
