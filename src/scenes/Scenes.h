// The game's scene list and object templates. Index 0 is "Menu"; the labs
// that show one feature each come after the game's own scenes.
#pragma once

namespace tether {

/// Fills the registry once; later calls do nothing.
void registerGameScenes();

} // namespace tether
