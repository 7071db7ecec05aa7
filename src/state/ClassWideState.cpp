#include "state/ClassWideState.h"

#include "level/GoalController.h"
#include "level/ScoreControle.h"
#include "menus/Load_Phase.h"
#include "menus/Nave_Menu.h"
#include "menus/Options_Menu.h"
#include "planets/DarkPhase_Controller.h"
#include "planets/HealItem.h"
#include "planets/HealShieldItem.h"
#include "planets/LightPhase_Controller.h"
#include "planets/SpaceCoin_Controller.h"
#include "planets/VulcanPhase_Controller.h"
#include "planets/WaterPhase_Controller.h"
#include "planets/WindPhase_Controller.h"
#include "platform/StateRegistry.h"
#include "player/Bola.h"
#include "player/HealthShield.h"

using tether::Object;
using tether::PositionList;
using tether::Ref;
using tether::StateRegistry;
using tether::TemplateRef;

// Each line defines one class-wide field with its program-start value and
// registers it, so the value is written in exactly one place.
#define CLASS_WIDE(Class, field, start)                                                       \
    decltype(Class::field) Class::field = start;                                              \
    [[maybe_unused]] static const bool registered_##Class##_##field =                         \
        (StateRegistry::instance().add(#Class "." #field, &Class::field, start), true);

CLASS_WIDE(VulcanLoad_Phase, lvlSelected, std::nullopt)
CLASS_WIDE(WindLoad_Phase, lvlSelected, std::nullopt)
CLASS_WIDE(WaterLoad_Phase, lvlSelected, std::nullopt)
CLASS_WIDE(LightLoad_Phase, lvlSelected, std::nullopt)
CLASS_WIDE(DarkLoad_Phase, lvlSelected, std::nullopt)

CLASS_WIDE(VulcanPhase_Controller, mapa, Ref<Object>())
CLASS_WIDE(WindPhase_Controller, mapa, Ref<Object>())
CLASS_WIDE(WaterPhase_Controller, mapa, Ref<Object>())
CLASS_WIDE(LightPhase_Controller, mapa, Ref<Object>())
CLASS_WIDE(DarkPhase_Controller, mapa, Ref<Object>())

CLASS_WIDE(Nave_Menu, selectedNave, TemplateRef(nullptr))
CLASS_WIDE(Options_Menu, gameMusic, true)
CLASS_WIDE(Options_Menu, gameEffects, true)
CLASS_WIDE(Bola, weight, 1)
CLASS_WIDE(Bola, atirar, false)
CLASS_WIDE(ScoreControle, score, 0)
CLASS_WIDE(GoalController, positions, PositionList<5>{})
CLASS_WIDE(HealItem, positions, PositionList<5>{})
CLASS_WIDE(SpaceCoin_Controller, positions, PositionList<5>{})
CLASS_WIDE(HealShieldItem, positions, PositionList<2>{})
CLASS_WIDE(SpaceCoin_Controller, spaceCoinScore, 0)
CLASS_WIDE(DarkPhase_Controller, isActivatedHealthShield, false)
CLASS_WIDE(HealthShield, maxHealth, 50)

namespace tether {

void resetClassWideState() { StateRegistry::instance().resetAll(); }

} // namespace tether
