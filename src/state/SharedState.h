// Class-wide fields that folders below their owning class read or write: the
// shared game state. Each lives here as `shared::<Class>::<field>`, so that
// the ship, the level and the enemies can reach it without including the
// menus or the planets; the owning class names the same storage as its own
// static field (`static inline bool& gameMusic = shared::Options_Menu::gameMusic;`)
// and defines it, with its program-start value, in its own .cpp through
// TETHER_SHARED_FIELD. The dump and the runner's `set` name it "Class.field".
#pragma once

#include "platform/Object.h"
#include "platform/Registry.h"
#include "platform/StateRegistry.h"
#include "state/ClassWideState.h"

#include <optional>
#include <string>

namespace tether::shared {

namespace VulcanLoad_Phase {
extern std::optional<std::string> lvlSelected;
}
namespace WindLoad_Phase {
extern std::optional<std::string> lvlSelected;
}
namespace WaterLoad_Phase {
extern std::optional<std::string> lvlSelected;
}
namespace LightLoad_Phase {
extern std::optional<std::string> lvlSelected;
}
namespace DarkLoad_Phase {
extern std::optional<std::string> lvlSelected;
}

namespace VulcanPhase_Controller {
extern Ref<Object> mapa;
}
namespace WindPhase_Controller {
extern Ref<Object> mapa;
}
namespace WaterPhase_Controller {
extern Ref<Object> mapa;
}
namespace LightPhase_Controller {
extern Ref<Object> mapa;
}
namespace DarkPhase_Controller {
extern Ref<Object> mapa;
/// A shield is on the ship; attackers that know of it hit the shield instead.
extern bool isActivatedHealthShield;
} // namespace DarkPhase_Controller

namespace Nave_Menu {
extern TemplateRef selectedNave;
}
namespace Options_Menu {
extern bool gameMusic, gameEffects;
}

namespace HealItem {
extern PositionList<5> positions;
}
namespace SpaceCoin_Controller {
extern PositionList<5> positions;
extern int spaceCoinScore;
} // namespace SpaceCoin_Controller
namespace HealShieldItem {
extern PositionList<2> positions;
}

} // namespace tether::shared

/// In the owning class's .cpp: defines the shared field with its program-start
/// value and registers it as "Class.field".
#define TETHER_SHARED_FIELD(Class, field, start)                                                                       \
    decltype(::tether::shared::Class::field) tether::shared::Class::field = start;                                     \
    [[maybe_unused]] static const bool tetherShared_##Class##_##field =                                                \
        (::tether::StateRegistry::instance().add(#Class "." #field, &::tether::shared::Class::field, start), true)
