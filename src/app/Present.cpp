/*
 * Unless told to draw directly, works the frame out unsent first and sends it only if the picture
 * changed.
 */
#include "app/Present.h"

#include "app/Renderer.h"

namespace tether::app {

bool present(Renderer& r, Runtime& rt, bool direct, float fraction) {
    r.simulate = true;
    if (direct) {
        r.submit = true;
        r.draw(rt, fraction);
        return true;
    }
    r.submit = false;
    r.draw(rt, fraction);
    // Restored before the early return, so later draws still send.
    r.submit = true;
    if (!r.changed()) return false;
    r.simulate = false; // the particles moved in the first draw
    r.draw(rt, fraction);
    return true;
}

} // namespace tether::app
