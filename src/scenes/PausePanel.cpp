// The pause panel of the play scenes. The pause button (canvas child 12) has
// no panel yet.
#include "scenes/Build.h"
#include "scenes/PlayScenePieces.h"

namespace tether::build {

void pausePanel(Runtime&, Object&) {}

} // namespace tether::build
