/*
 * Turns layout data into object positions in the scene and makes the ship. A layout may leave
 * places open, and those objects stay put; a scene row has a place for everything it lists. The
 * ship is made from the start marker, so createShip belongs after the objects have been placed.
 */
#include "level/PlanetLevels.h"

#include "platform/Runtime.h"
#include "state/SharedState.h"

namespace tether {

namespace {
void placeAt(Object* o, Position p) {
    if (o) o->setPosition(Vec3{p.x, p.y, 0});
}
// An absent place is skipped, which is how a layout leaves an object where the scene put it.
void placeAt(Object* o, const std::optional<Position>& p) {
    if (p) placeAt(o, *p);
}
} // namespace

Object* applyLayout(Runtime& rt, const LevelLayout& l, Phase_Controller& pc, Object* ball, Object* goal) {
    // No template name: the scene made the cave itself (the endless mode's caves).
    Object* cave = nullptr;
    // The cave is made before anything moves, so a failed template leaves the scene untouched.
    if (!l.caveTemplate.empty()) {
        cave = rt.instantiate(l.caveTemplate);
        if (!cave) return nullptr; // the level is not played
        if (l.turn != 0) cave->rotate({0, 0, 1}, l.turn);
    }
    placeAt(pc.playerPos.get(), l.start);
    placeAt(ball, l.ball);
    placeAt(pc.spaceCoinRespawn.get(), l.coinSpawn);
    // Layout and scene may differ in enemy count; those beyond the shorter list are not touched.
    for (size_t i = 0; i < l.enemies.size() && i < pc.enemy.size(); ++i) {
        Object* e = pc.enemy[i].get();
        placeAt(e, l.enemies[i].at);
        // Hiding needs a place as well: the flag alone has no effect on an unplaced enemy.
        if (e && l.enemies[i].at && l.enemies[i].hidden) e->setActive(false);
    }
    if (l.ballRespawns)
        for (size_t i = 0; i < l.ballRespawns->size() && i < pc.ballRespawn.size(); ++i)
            placeAt(pc.ballRespawn[i].get(), (*l.ballRespawns)[i]);
    placeAt(goal, l.goal);
    return cave;
}

void applyScenePlaces(const ScenePlaces& s, Phase_Controller& pc, Object* ball, Object* goal) {
    placeAt(pc.playerPos.get(), s.start);
    placeAt(ball, s.ball);
    placeAt(pc.spaceCoinRespawn.get(), s.coinSpawn);
    for (size_t i = 0; i < s.enemies.size() && i < pc.enemy.size(); ++i) placeAt(pc.enemy[i].get(), s.enemies[i]);
    for (size_t i = 0; i < s.ballRespawns.size() && i < pc.ballRespawn.size(); ++i)
        placeAt(pc.ballRespawn[i].get(), s.ballRespawns[i]);
    placeAt(goal, s.goal);
}

Object* createShip(Runtime& rt, Phase_Controller& pc) {
    Object* start = pc.playerPos.get();
    // Without a start marker the ship gets the default position and rotation.
    Vec3 at = start ? start->position() : Vec3{};
    Quat rot = start ? start->rotation() : Quat{};
    TemplateRef ship = shared::Nave_Menu::selectedNave;
    if (!ship) {
        // A play scene started directly, with no visit to the menu's ship choice.
        ship = Registry::instance().findTemplate("Nave_1");
        rt.log().line("no ship chosen: the level flies Nave_1");
    }
    return rt.instantiate(ship, at, rot);
}

} // namespace tether
