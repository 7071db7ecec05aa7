// The enemies of each planet's play scene, made from the planet's definition
// in layout order. Where the scene puts them matters only where a layout does
// not place them; which stand hidden at the start, and the score that shows
// them, is the definition's too.
#include "scenes/Build.h"
#include "scenes/EnemyKinds.h"
#include "scenes/PlayScenePieces.h"

#include <span>

namespace tether::build {

namespace {

// A kind's object, at the scene's place `at` (the beam reaches back from there).
Object& make(Runtime& rt, EnemyKind kind, const std::string& n, Vec2 at) {
    switch (kind) {
    case EnemyKind::VolcanoVent: return volcanoVent(rt, n);
    case EnemyKind::DropTurret: return dropTurret(rt, n);
    case EnemyKind::TurningLaser: return turningLaser(rt, n);
    case EnemyKind::MeteorLauncher: return meteorLauncher(rt, n);
    case EnemyKind::WindTurret: return windTurret(rt, n);
    case EnemyKind::WindTurretFacingBack: return windTurret(rt, n, 180);
    case EnemyKind::TornadoSpawner: return tornadoSpawner(rt, n);
    case EnemyKind::GustSpawner: return gustSpawner(rt, n);
    case EnemyKind::SlimePool: return slimePool(rt, n);
    case EnemyKind::TwinLaserUpRight: return twinLaserTurret(rt, n, true, false);
    case EnemyKind::TwinLaserDownLeft: return twinLaserTurret(rt, n, false, true);
    case EnemyKind::TwinLaserDownRight: return twinLaserTurret(rt, n, false, false);
    // The beam's far point is scene data; a level moves the emitter and the
    // beam reaches from there back to where the scene aimed it.
    case EnemyKind::LaserBeam: return laserBeam(rt, n, at, at + Vec2{0, -40});
    case EnemyKind::WaterBomb: return waterBomb(rt, n);
    case EnemyKind::GammaRay: return gammaRay(rt, n);
    case EnemyKind::BlackHole: return blackHole(rt, n);
    case EnemyKind::BlackHoleShip: break;
    }
    return blackHoleShip(rt, n);
}

} // namespace

void enemySet(Runtime& rt, Phase_Controller& pc, Planet p) {
    const std::span<const EnemyDef> set = planetDef(p).enemies;
    for (size_t i = 0; i < set.size(); ++i) {
        const EnemyDef& d = set[i];
        Object& e = make(rt, d.kind, "Enemy" + std::to_string(i), d.scenePlace);
        e.setPosition(d.scenePlace);
        if (d.hiddenAtStart) e.setActive(false);
        pc.enemy.push_back(&e);
    }
}

} // namespace tether::build
