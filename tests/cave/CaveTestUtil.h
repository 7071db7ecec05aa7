// Small fixtures for the cave tests: grids drawn as text and reproducible seed values.
#pragma once

#include "CaveGrid.h"

#include <string>
#include <vector>

namespace cavetest {

/// rows[y][x]: '#' wall, '.' open. Row 0 is y = 0.
cave::Grid gridFromRows(const std::vector<std::string>& rows);

/// A grid of `width` x `height` walls with open rectangles [x0, x1] x [y0, y1] (inclusive).
struct Rect {
    int x0, y0, x1, y1;
};
cave::Grid wallsWithOpenings(int width, int height, const std::vector<Rect>& openings);

/// Seed values 0..99 from a fixed xorshift stream.
cave::SeedValues randomSeeds(uint32_t seed);

} // namespace cavetest
