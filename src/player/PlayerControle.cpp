#include "player/PlayerControle.h"

#include "platform/Runtime.h"

#include <cstdio>

using namespace tether;

void PlayerControle::resetPlayerPosition(float posX, float posY) { object().setPosition(Vec3{posX, posY, 0}); }

void PlayerControle::onFrame() {
    // The up key and the 3-D collisions of this class act on a 3-D body, which
    // the 2-D ship does not have; only the turning remains.
    float h = runtime().input().axis("Horizontal");
    if (h != 0) object().rotate({0, 0, 1}, -50 * h * deltaTime());
}

TETHER_DESCRIBE(PlayerControle, d) {
    d.method("resetPlayerPosition", [](PlayerControle& p, const Arg& a) {
        // From a script: "x,y" or "x y".
        std::string s = a.toString();
        float x = 0, y = 0;
        std::sscanf(s.c_str(), "%f%*[ ,]%f", &x, &y);
        p.resetPlayerPosition(x, y);
    });
}
