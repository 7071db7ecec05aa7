// The Vulcan level controller: applies the level's layout (cave, positions,
// lists), creates the ship, and reveals enemies as the score grows.
#pragma once

#include "level/Phase_Controller.h"
#include "platform/Object.h"

class VulcanPhase_Controller : public Phase_Controller {
public:
    /// The cave instance of the current level (its name identifies the level).
    static tether::Ref<tether::Object> mapa;

    void onLoad() override;
    void onStart() override;
    void onPhysicsStep() override;
    std::string_view typeName() const override { return "VulcanPhase_Controller"; }

protected:
    void setGoalPosition() override;
    void setHealItemPosition() override;
    void setSpaceCoinItemPosition() override;
};
