// The enemies of each planet's play scene, in layout order. Where the scene
// puts them matters only where a layout does not place them; which stand
// hidden at the start is the planet's own (Vulcan's 2-6 and Wind's 3 come out
// by score).
#include "scenes/Build.h"
#include "scenes/EnemyKinds.h"
#include "scenes/PlayScenePieces.h"

#include <functional>
#include <vector>

namespace tether::build {

namespace {

using Make = std::function<Object&(Runtime&, const std::string&, Vec2)>;

// A kind that needs nothing but its name; the enemy set places it.
template <Object& (*F)(Runtime&, const std::string&)> Object& plain(Runtime& rt, const std::string& n, Vec2) {
    return F(rt, n);
}

std::vector<Make> kinds(Planet p) {
    switch (p) {
    case Planet::Vulcan:
        return {plain<volcanoVent>,
                plain<dropTurret>,
                plain<turningLaser>,
                plain<dropTurret>,
                [](Runtime& rt, const std::string& n, Vec2) -> Object& { return meteorLauncher(rt, n); },
                plain<volcanoVent>,
                plain<turningLaser>};
    case Planet::Wind:
        return {[](Runtime& rt, const std::string& n, Vec2) -> Object& { return windTurret(rt, n); },
                plain<tornadoSpawner>, plain<gustSpawner>,
                // Never placed by a layout: it waits where the scene puts it.
                [](Runtime& rt, const std::string& n, Vec2) -> Object& { return windTurret(rt, n, 180); }};
    case Planet::Water: {
        auto turret = [](bool up, bool left) {
            return [=](Runtime& rt, const std::string& n, Vec2) -> Object& { return twinLaserTurret(rt, n, up, left); };
        };
        // The beam's far point is scene data; a level moves the emitter and the
        // beam reaches from there back to where the scene aimed it.
        auto beam = [](Runtime& rt, const std::string& n, Vec2 at) -> Object& {
            return laserBeam(rt, n, at, at + Vec2{0, -40});
        };
        return {plain<slimePool>, turret(true, false),  beam, plain<waterBomb>,
                plain<slimePool>, turret(false, true),  beam, plain<waterBomb>,
                plain<slimePool>, turret(false, false), beam};
    }
    case Planet::Light:
        return {plain<gammaRay>,     plain<turningLaser>, plain<gammaRay>,
                plain<turningLaser>, plain<gammaRay>,     plain<turningLaser>};
    case Planet::Dark:
        return {plain<blackHole>, plain<blackHole>, plain<blackHole>, plain<blackHoleShip>, plain<blackHoleShip>};
    }
    return {};
}

// Scene places: along a line, apart from each other.
Vec2 scenePlace(Planet p, size_t i) {
    if (p == Planet::Wind && i == 3) return {60, 60};
    return {-60 + 20 * float(i), 40};
}

bool hiddenAtStart(Planet p, size_t i) {
    if (p == Planet::Vulcan) return i >= 2;
    if (p == Planet::Wind) return i == 3;
    return false;
}

} // namespace

void enemySet(Runtime& rt, Phase_Controller& pc, Planet p) {
    std::vector<Make> set = kinds(p);
    for (size_t i = 0; i < set.size(); ++i) {
        Vec2 at = scenePlace(p, i);
        Object& e = set[i](rt, "Enemy" + std::to_string(i), at);
        e.setPosition(at);
        if (hiddenAtStart(p, i)) e.setActive(false);
        pc.enemy.push_back(&e);
    }
}

} // namespace tether::build
