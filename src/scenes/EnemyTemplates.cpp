// The enemies' templates (shots, meteor, tornado, gust) and the builders of
// every enemy kind. Every template is made unturned, so its own rotation is
// the identity. Shots fly unaffected by gravity: their velocity is the one
// their turret gave them.
#include "enemies/BlackHole_Vilao.h"
#include "enemies/EnemyRespawn_Tornado.h"
#include "enemies/EnemyRespawn_Wind.h"
#include "enemies/Laser.h"
#include "enemies/Line_BombWater.h"
#include "enemies/MeteoroControle.h"
#include "enemies/NaveBlackHole_Atirador.h"
#include "enemies/RaioGama_Vilao.h"
#include "enemies/RaioLaserAtirador_Enemy.h"
#include "enemies/SlimeWater_Vilao.h"
#include "enemies/Tiro_BlackHole.h"
#include "enemies/Tiro_VA.h"
#include "enemies/Tiro_VilaoRaioLaser.h"
#include "enemies/Tiro_Wind.h"
#include "enemies/Tornado.h"
#include "enemies/Vilao_Atirador.h"
#include "enemies/Vilao_Laser.h"
#include "enemies/Vilao_Vulcao.h"
#include "enemies/ViloesControle.h"
#include "enemies/WindEnemy.h"
#include "platform/Physics.h"
#include "scenes/Build.h"
#include "scenes/EnemyKinds.h"

namespace tether::build {

namespace {

// Builders pass the same strings that the TETHER_TEMPLATE lines below register, so a name changed
// in one place has to change in the other.
TemplateRef tpl(const char* name) { return Registry::instance().findTemplate(name); }

// A trigger reports an overlap without pushing back. The radii used here stay near or under half
// the sprite's width, so a graze of the artwork need not count.
void circleTrigger(Object& o, float r) {
    o.add<Collider>(ColliderDef{.shape = ShapeType::Circle, .radius = r, .isTrigger = true});
}
// `size` is the full width and height, centred on the object: {5, 9} in a 6 by 10 sprite leaves a
// rim of half a unit on every side.
void boxTrigger(Object& o, Vec2 size) {
    o.add<Collider>(ColliderDef{.shape = ShapeType::Box, .size = size, .isTrigger = true});
}
// `seconds` is stated by hand beside the clip's name, so the two change together. Builders call
// this before they add their behaviour, so the source is already on the object by then.
void voice(Object& o, const char* clip, float seconds, float volume = 0.6f) {
    AudioSource& a = o.add<AudioSource>();
    a.clip = clip;
    a.clipLength = seconds;
    a.volume = volume;
}

// A clone that flies: a trigger on a body that gravity leaves alone.
Object& projectile(Runtime& rt, const char* name, const char* shape, Vec2 size, Color color) {
    Object& o = sprite(rt, name, shape, size, color);
    // Order 3 draws a shot over the laser's emitter and spark, which use 2.
    o.get<SpriteRenderer>()->order = 3;
    // With no gravity and no damping a shot keeps the speed it was given, and fixed rotation keeps
    // a contact from spinning its sprite.
    o.add<Body>(
        BodyDef{.mass = 0.05f, .gravityScale = 0, .linearDamping = 0, .angularDamping = 0, .fixedRotation = true});
    return o;
}

// The trigger reaches 0.9 from the centre while the sprite reaches 1.1.
Object* tiroVA(Runtime& rt) {
    Object& o = projectile(rt, "Tiro_VA", "drop_shot", {2.2f, 2.2f}, Color{1, 0.55f, 0.2f, 1});
    circleTrigger(o, 0.9f);
    o.add<Tiro_VA>();
    return &o;
}

Object* tiroWind(Runtime& rt) {
    Object& o = projectile(rt, "Tiro_Wind", "wind_shot", {2.4f, 2.4f}, Color{0.75f, 0.95f, 1, 1});
    circleTrigger(o, 1);
    o.add<Tiro_Wind>();
    return &o;
}

// The sprite is 1.2 by 3 but the circle is 1.6 across: it is a little wider than the bolt and
// covers only the middle of its length, so the tips do not hit.
Object* tiroVilaoRaioLaser(Runtime& rt) {
    Object& o = projectile(rt, "Tiro_VilaoRaioLaser", "laser_shot", {1.2f, 3}, Color{0.4f, 1, 0.9f, 1});
    circleTrigger(o, 0.8f);
    o.get<Body>()->setVelocity({0, -20}); // what a shot without a direction flag keeps
    o.add<Tiro_VilaoRaioLaser>();
    return &o;
}

// Both the black hole and the black hole ship fire this template, so a change here alters the two
// of them.
Object* tiroBlackHole(Runtime& rt) {
    Object& o = projectile(rt, "Tiro_BlackHole", "void_shot", {2.4f, 2.4f}, Color{0.75f, 0.45f, 1, 1});
    circleTrigger(o, 1);
    o.add<Tiro_BlackHole>();
    return &o;
}

Object* meteoroTemplate(Runtime& rt) {
    Object& o = projectile(rt, "Meteoro", "meteor", {4.5f, 4.5f}, Color::white());
    circleTrigger(o, 2);
    o.add<MeteoroControle>();
    return &o;
}

// The sound sits on the template itself, so it belongs to the tornado and not to the cloud that
// spawns it.
Object* tornadoTemplate(Runtime& rt) {
    Object& o = projectile(rt, "Tornado", "tornado", {6, 10}, Color{0.85f, 0.9f, 0.95f, 1});
    boxTrigger(o, {5, 9});
    voice(o, "enemy_drain", 0.25f, 0.8f);
    o.add<Tornado>();
    return &o;
}

// The gust is a blow of wind that stings like the wind turret's shot.
Object* windGust(Runtime& rt) {
    Object& o = projectile(rt, "Wind", "gust", {9, 4}, Color{0.8f, 0.95f, 1, 0.9f});
    boxTrigger(o, {8, 3});
    o.add<Tiro_Wind>();
    return &o;
}

// Each name here equals the one its function gives the object.
TETHER_TEMPLATE("Tiro_VA", tiroVA);
TETHER_TEMPLATE("Tiro_Wind", tiroWind);
TETHER_TEMPLATE("Tiro_VilaoRaioLaser", tiroVilaoRaioLaser);
TETHER_TEMPLATE("Tiro_BlackHole", tiroBlackHole);
TETHER_TEMPLATE("Meteoro", meteoroTemplate);
TETHER_TEMPLATE("Tornado", tornadoTemplate);
TETHER_TEMPLATE("Wind", windGust);

// The parent is set first, so that `local` is read in the parent's frame and the part then moves
// and turns with it.
Object& childPart(Runtime& rt, Object& parent, const char* name, Vec3 local) {
    Object& p = rt.create(name);
    p.setParent(&parent, false);
    p.setLocalPosition(local);
    return p;
}

} // namespace

Object& volcanoVent(Runtime& rt, const std::string& name) {
    Object& o = sprite(rt, name, "volcano", {10, 9}, Color::white());
    o.setTag("Vulcan");
    boxTrigger(o, {9, 8});
    voice(o, "enemy_drain", 0.25f);
    ParticleSystem& smoke = o.add<ParticleSystem>();
    smoke.startColor = {1, 0.55f, 0.15f, 1};
    smoke.endColor = {0.4f, 0.1f, 0.05f, 0};
    // At 30 a second and 0.9 seconds each, about 27 particles are alive at once, and at speed 7
    // each travels about 6.3 units before it has faded to alpha 0.
    smoke.rate = 30;
    smoke.lifetime = 0.9f;
    smoke.speed = 7;
    smoke.size = 1.2f;
    smoke.direction = {0, 1, 0};
    smoke.spreadDegrees = 18;
    o.add<Vilao_Vulcao>();
    return o;
}

Object& dropTurret(Runtime& rt, const std::string& name) {
    Object& o = sprite(rt, name, "drop_turret", {6, 6}, Color::white());
    o.setTag("Vilao_Atirador");
    circleTrigger(o, 2.8f);
    voice(o, "enemy_shot", 0.3f);
    // The template is assigned once the behaviour exists, so the behaviour's constructor cannot
    // use it. The other builders that hand over a template do the same.
    o.add<Vilao_Atirador>().tiroTemplate = tpl("Tiro_VA");
    return o;
}

Object& turningLaser(Runtime& rt, const std::string& name) {
    Object& o = sprite(rt, name, "laser_bar", {30, 2.4f}, Color::white());
    // The trigger runs the bar's full length but is only 1.4 of its 2.4 height, which leaves 0.5
    // above and below that does not hit.
    boxTrigger(o, {30, 1.4f});
    voice(o, "enemy_drain", 0.25f);
    o.add<Vilao_Laser>();
    return o;
}

// No collider is added here, unlike on the turrets; the meteor template carries its own trigger.
Object& meteorLauncher(Runtime& rt, const std::string& name, float headingDegrees) {
    Object& o = sprite(rt, name, "meteor_launcher", {7, 7}, Color::white());
    o.setRotation(Quat::fromZ(headingDegrees));
    voice(o, "meteor_launch", 0.6f, 0.7f);
    o.add<ViloesControle>().meteoro = tpl("Meteoro");
    return o;
}

Object& windTurret(Runtime& rt, const std::string& name, float headingDegrees, float angleX) {
    Object& o = sprite(rt, name, "wind_turret", {6, 6}, Color::white());
    o.setRotation(Quat::fromZ(headingDegrees));
    circleTrigger(o, 2.8f);
    voice(o, "enemy_shot", 0.3f);
    // The muzzle is a child, so the heading carries it round: at 0 degrees it lies 3.6 to the left
    // of the centre, at 180 degrees 3.6 to the right. Both are outside the turret's own trigger of
    // radius 2.8.
    Object& muzzle = childPart(rt, o, "BulletSpawn", {-3.6f, 0, 0});
    WindEnemy& w = o.add<WindEnemy>();
    w.bulletTemplate = tpl("Tiro_Wind");
    w.bulletSpawn = &muzzle;
    // Zero means "keep the behaviour's own angle", so a caller cannot use this parameter to ask
    // for an angle of zero.
    if (angleX != 0) w.setAngleX(angleX);
    return o;
}

Object& tornadoSpawner(Runtime& rt, const std::string& name) {
    Object& o = sprite(rt, name, "storm_cloud", {9, 5}, Color::white());
    voice(o, "tornado_whoosh", 0.7f, 0.5f);
    o.add<EnemyRespawn_Tornado>().tornado = tpl("Tornado");
    return o;
}

Object& gustSpawner(Runtime& rt, const std::string& name) {
    Object& o = sprite(rt, name, "gust_vent", {5, 5}, Color::white());
    // The same clip as the tornado spawner's, at 0.35 instead of 0.5.
    voice(o, "tornado_whoosh", 0.7f, 0.35f);
    o.add<EnemyRespawn_Wind>().wind = tpl("Wind");
    return o;
}

Object& slimePool(Runtime& rt, const std::string& name) {
    Object& o = sprite(rt, name, "slime", {14, 6}, Color::white());
    boxTrigger(o, {13, 5});
    voice(o, "enemy_drain", 0.25f);
    o.add<SlimeWater_Vilao>();
    return o;
}

Object& twinLaserTurret(Runtime& rt, const std::string& name, bool shotUp, bool shotLeft) {
    Object& o = sprite(rt, name, "twin_laser_turret", {6.5f, 6.5f}, Color::white());
    boxTrigger(o, {6, 6});
    voice(o, "laser_zap", 0.3f);
    // The muzzles sit 3.2 apart and just past the sprite's left edge, 3.4 against 3.25. The two
    // flags do not move them; they are only passed on to the behaviour.
    Object& m0 = childPart(rt, o, "BulletSpawn_0", {-3.4f, 1.6f, 0});
    Object& m1 = childPart(rt, o, "BulletSpawn_1", {-3.4f, -1.6f, 0});
    RaioLaserAtirador_Enemy& e = o.add<RaioLaserAtirador_Enemy>();
    e.bulletTemplate = tpl("Tiro_VilaoRaioLaser");
    e.bulletSpawn_0 = &m0;
    e.bulletSpawn_1 = &m1;
    e.enemyShotUp = shotUp;
    e.enemyShotLeft = shotLeft;
    return o;
}

// `at` and `beamEnd` are both scene positions, not offsets: an emitter at (10, 50) made by the
// enemy set aims at (10, 10). The spark is a separate object without a parent, named after the
// emitter, so "Enemy3" gets "Enemy3Hit".
Object& laserBeam(Runtime& rt, const std::string& name, Vec2 at, Vec2 beamEnd) {
    Object& hit = sprite(rt, name + "Hit", "laser_spark", {2.5f, 2.5f}, Color::white());
    hit.get<SpriteRenderer>()->order = 2;
    Object& o = sprite(rt, name, "laser_emitter", {3, 3}, Color::white());
    o.setPosition(at);
    o.get<SpriteRenderer>()->order = 2;
    // The housing is solid and hangs below the lens, in the way of its own ray.
    o.add<Collider>(ColliderDef{.shape = ShapeType::Box, .offset = {0, -1.2f}, .size = {2.4f, 1.4f}});
    LineRenderer& line = o.add<LineRenderer>();
    // The first point repeats the emitter's position, so the two have to be set from the same
    // `at`.
    line.points = {Vec3{at.x, at.y, 0}, Vec3{beamEnd.x, beamEnd.y, 0}};
    line.color = {1, 0.25f, 0.3f, 0.85f};
    line.width = 0.5f;
    line.enabled = false; // data: where the scene aims it
    // What is drawn: the ray itself, from the lens to where it stops.
    Object& beamObject = rt.create("Beam");
    // The drawn line has an object of its own, which leaves the emitter's LineRenderer to hold the
    // aim. As a child it follows the emitter.
    beamObject.setParent(&o, false);
    LineRenderer& beam = beamObject.add<LineRenderer>();
    // Colour and width are copied once, here, so they have to be set on `line` before this point.
    beam.color = line.color;
    beam.width = line.width;
    beam.enabled = false; // the laser switches it on
    Laser& laser = o.add<Laser>();
    laser.laserHit = &hit;
    laser.beam = &beam;
    return o;
}

Object& waterBomb(Runtime& rt, const std::string& name) {
    Object& o = sprite(rt, name, "water_bomb", {5, 5}, Color::white());
    // Not a trigger: the bomb is solid, and the restitution gives it some bounce.
    o.add<Collider>(ColliderDef{.shape = ShapeType::Circle, .radius = 2.2f, .restitution = 0.4f});
    Object& chain = sprite(rt, "Chain", "bomb_chain", {0.6f, 8}, Color::white());
    chain.setParent(&o, false);
    // The chain is 8 long, so centred at 6.5 it runs from 2.5, the top of the bomb's sprite, to
    // 10.5, where the pivot is. Changing one of these lengths means changing the others.
    chain.setLocalPosition({0, 6.5f, 0});
    chain.get<SpriteRenderer>()->order = -1;
    Object& pivot = childPart(rt, o, "Pivot", {0, 10.5f, 0});
    o.add<Line_BombWater>().pivot = &pivot;
    return o;
}

Object& gammaRay(Runtime& rt, const std::string& name) {
    Object& o = sprite(rt, name, "gamma_ray", {7, 36}, Color::white());
    // The trigger is one unit narrower than the sprite on every side, so the ray's soft edge does
    // not hit.
    boxTrigger(o, {5, 34});
    voice(o, "enemy_drain", 0.25f);
    o.add<RaioGama_Vilao>();
    return o;
}

Object& blackHole(Runtime& rt, const std::string& name) {
    Object& o = sprite(rt, name, "black_hole", {9, 9}, Color::white());
    circleTrigger(o, 3.6f);
    voice(o, "black_hole_pulse", 0.5f);
    o.add<BlackHole_Vilao>().bulletBlackHole = tpl("Tiro_BlackHole");
    return o;
}

Object& blackHoleShip(Runtime& rt, const std::string& name) {
    Object& o = sprite(rt, name, "black_hole_ship", {6, 6}, Color::white());
    circleTrigger(o, 2.8f);
    voice(o, "black_hole_pulse", 0.5f);
    // This field is `bulletTemplate`, while the black hole's is `bulletBlackHole`; both take the
    // same shot.
    o.add<NaveBlackHole_Atirador>().bulletTemplate = tpl("Tiro_BlackHole");
    return o;
}

} // namespace tether::build
