// Builders of every enemy kind as a scene object, shared by the play scenes'
// enemy sets and the "Enemy_Lab". Each returns the root that a level layout
// moves; parts (muzzles, pivots, markers) hang under it or beside it.
#pragma once

#include "platform/Runtime.h"

#include <string>

namespace tether::build {

// Vulcan
Object& volcanoVent(Runtime& rt, const std::string& name);  // Vilao_Vulcao, tagged "Vulcan"
Object& dropTurret(Runtime& rt, const std::string& name);   // Vilao_Atirador, tagged "Vilao_Atirador"
Object& turningLaser(Runtime& rt, const std::string& name); // Vilao_Laser
Object& meteorLauncher(Runtime& rt, const std::string& name,
                       float headingDegrees = 0); // ViloesControle
// Wind
Object& windTurret(Runtime& rt, const std::string& name, float headingDegrees = 0,
                   float angleX = 0);                         // WindEnemy
Object& tornadoSpawner(Runtime& rt, const std::string& name); // EnemyRespawn_Tornado
Object& gustSpawner(Runtime& rt, const std::string& name);    // EnemyRespawn_Wind
// Water
Object& slimePool(Runtime& rt, const std::string& name); // SlimeWater_Vilao
Object& twinLaserTurret(Runtime& rt, const std::string& name, bool shotUp,
                        bool shotLeft); // RaioLaserAtirador_Enemy
/// A Laser emitter with its beam line and the marker where the beam stops;
/// `beamEnd` is the line's far point as the scene sets it.
Object& laserBeam(Runtime& rt, const std::string& name, Vec2 at, Vec2 beamEnd);
Object& waterBomb(Runtime& rt, const std::string& name); // Line_BombWater, hung from its pivot
// Light
Object& gammaRay(Runtime& rt, const std::string& name); // RaioGama_Vilao
// Dark
Object& blackHole(Runtime& rt, const std::string& name);     // BlackHole_Vilao
Object& blackHoleShip(Runtime& rt, const std::string& name); // NaveBlackHole_Atirador

} // namespace tether::build
