#include "state/ClassWideState.h"

#include "cave/MapGenerator.h"
#include "level/GameController.h"
#include "level/GoalController.h"
#include "level/Phase_Controller.h"
#include "level/ScoreControle.h"
#include "menus/Load_Phase.h"
#include "menus/Nave_Menu.h"
#include "menus/Options_Menu.h"
#include "menus/Ranking.h"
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
#include "state/GlobalControl.h"

#include <string>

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
CLASS_WIDE(ScoreControle, texto, Ref<tether::Text>())
CLASS_WIDE(ScoreControle, textoGoal, Ref<Object>())
CLASS_WIDE(Phase_Controller, countHealItem, 10)
CLASS_WIDE(Phase_Controller, countSpaceCoinItem, 10)
CLASS_WIDE(GameController, player, Ref<Object>())
CLASS_WIDE(GameController, ball, Ref<Object>())
CLASS_WIDE(GameController, cv, Ref<Object>())
CLASS_WIDE(Ranking, timeTotal, 0)
CLASS_WIDE(Ranking, scoreTotalRanking, 0)
CLASS_WIDE(Ranking, scoreSpaceCoinsTotalRanking, 0)
CLASS_WIDE(Ranking, scoreTotalVulcan, 0)
CLASS_WIDE(Ranking, scoreTotalWind, 0)
CLASS_WIDE(Ranking, scoreTotalWater, 0)
CLASS_WIDE(Ranking, scoreTotalLight, 0)
CLASS_WIDE(Ranking, scoreTotalDark, 0)
CLASS_WIDE(MapGenerator, seed, std::nullopt)
CLASS_WIDE(MapGenerator, seedHashCode, std::nullopt)
CLASS_WIDE(MapGenerator, phaseArq, std::nullopt)
CLASS_WIDE(GlobalControl, VulcanInstance, Ref<GlobalControl>())
CLASS_WIDE(GlobalControl, WindInstance, Ref<GlobalControl>())
CLASS_WIDE(GlobalControl, WaterInstance, Ref<GlobalControl>())
CLASS_WIDE(GlobalControl, LightInstance, Ref<GlobalControl>())
CLASS_WIDE(GlobalControl, DarkInstance, Ref<GlobalControl>())

// The 150 best-score mirrors, "GlobalControl.scoreLvl7Water" and so on.
int GlobalControl::scoreLvl[5][tether::kLevelsPerPlanet] = {};
[[maybe_unused]] static const bool registeredMirrors = [] {
    for (tether::Planet p : tether::kPlanets)
        for (int n = 1; n <= tether::kLevelsPerPlanet; ++n)
            StateRegistry::instance().add("GlobalControl." + tether::scoreKey(p, n), &GlobalControl::mirror(p, n), 0);
    return true;
}();

namespace tether {

void resetClassWideState() { StateRegistry::instance().resetAll(); }

} // namespace tether
