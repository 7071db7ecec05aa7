// Places a level's objects in a cave, as a level designer would: the start in a roomy spot away
// from the middle, the ball near it, the goal and its list far along the way and spread out, the
// enemies on the way between start and goals rather than at the start, the pickups spread over
// the cave, everything inside the given bounds and reachable by the ship with the ball. The
// layout tool proposes the planets' rows with it, and the endless mode lays out every cave it
// makes. The same walls, bounds, seed and options give the same layout.
#pragma once

#include "cave/CaveClearance.h"
#include "level/LevelLayout.h"
#include "state/Planet.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tether {

/// World coordinates that every placed object keeps within.
struct DesignBounds {
    float x0, x1, y0, y1;
    bool contains(cave::Vec2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};

/// The coordinate bounds of a planet's levels: levels 1-5 (own caves), 6-30 (shared caves).
struct PlanetDesignBounds {
    DesignBounds own, shared;
};
PlanetDesignBounds designBoundsOf(Planet p);

struct DesignOptions {
    /// The goal lies at least this share of the farthest flight from the start away.
    float goalFlight = 0.45f;
    /// Dark's levels put their last two enemies on the far left (x -195 to -90).
    bool darkFarLeft = true;
    /// Enemies to place; 0: the planet's enemy count.
    int enemies = 0;
    /// The same layout on every build of the game (the browser's too). Off, the draws are
    /// the C++ library's, as the layout tool has always made its rows.
    bool portable = false;
};

/// Fills `out`'s places (start, ball, coin spawn, the planet's enemy count of enemies, ball
/// respawns, goal and the three lists; Dark's shield list) for a cave whose `walls` are in world
/// coordinates. `occupied` are places other objects already take. False with `why` set when the
/// cave has no room for them; `out`'s level, cave and turn are the caller's.
bool designLayout(std::vector<cave::Segment> walls, DesignBounds bounds, uint32_t seed, Planet planet,
                  const std::vector<cave::Vec2>& occupied, LevelLayout& out, std::string& why,
                  DesignOptions options = {});

} // namespace tether
