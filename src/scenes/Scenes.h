// The game's scene list and object templates. Index 0 is "Menu"; the labs
// that show one feature each come after the game's own scenes.
#pragma once

namespace tether {

/// Fills the registry with every declared scene and template; a later call adds
/// only what is missing (after a test cleared the registry).
void registerGameScenes();

} // namespace tether
