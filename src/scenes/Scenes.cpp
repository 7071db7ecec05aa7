#include "scenes/Scenes.h"

#include "platform/Registry.h"

namespace tether {

// Every scene and template declares itself from its builder's own file.
void registerGameScenes() { Registry::instance().addDeclared(); }

} // namespace tether
