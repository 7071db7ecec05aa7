/*
 * Puts the fields registered with StateRegistry back to their start values.
 */
#include "state/ClassWideState.h"

#include "platform/StateRegistry.h"

namespace tether {

void resetClassWideState() { StateRegistry::instance().resetAll(); }

} // namespace tether
