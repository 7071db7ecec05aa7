/*
 * Builds the grids and seed values the cave tests share, with 1 for wall and 0 for open, from the
 * arguments alone, so a failing case can be repeated.
 */
#include "CaveTestUtil.h"

namespace cavetest {

cave::Grid gridFromRows(const std::vector<std::string>& rows) {
    const int height = static_cast<int>(rows.size());
    // Taken from the first row, so the other rows must be at least as long.
    const int width = height > 0 ? static_cast<int>(rows[0].size()) : 0;
    cave::Grid grid(width, height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            grid.at(x, y) = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#' ? 1 : 0;
    return grid;
}

cave::Grid wallsWithOpenings(int width, int height, const std::vector<Rect>& openings) {
    cave::Grid grid(width, height, 1);
    for (const Rect& r : openings)
        for (int x = r.x0; x <= r.x1; ++x)
            for (int y = r.y0; y <= r.y1; ++y) grid.at(x, y) = 0;
    return grid;
}

cave::SeedValues randomSeeds(uint32_t seed) {
    uint32_t state = seed * 2654435761u + 0x9E3779B9u;
    // Xorshift never leaves zero, so a zero state would give only zeros.
    if (state == 0) state = 1;
    cave::SeedValues values{};
    for (auto& v : values) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        v = static_cast<int32_t>(state % 100);
    }
    return values;
}

} // namespace cavetest
