// The templates of what the pickups hand out: the four space coins and the
// shield object of the Dark planet.
#pragma once

#include "platform/Registry.h"

#include <vector>

namespace tether::build {

/// The coin templates in spawner order: entry 0 is the low-health coin
/// ("SpaceCoin_Heal"), then "SpaceCoin_SpeedUp", "SpaceCoin_Time", "SpaceCoin_DoubleScore".
std::vector<TemplateRef> coinTemplates();

} // namespace tether::build
