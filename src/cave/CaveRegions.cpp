/*
 * Cleans up a cave grid and joins its open areas, with 1 as wall and 0 as open. ProcessMap opens
 * small wall regions, fills small open ones, turns the rest into rooms sorted largest first, and
 * has ConnectClosestRooms carve passages that link them to the main room. Rooms refer to each
 * other by index, so the list must not be reordered once connections exist. Edge tiles are
 * gathered before any carving and then left alone, which lets PairSearch cache distances while the
 * grid changes. MakeBorderedGrid pads a grid with wall as a separate step.
 */
#include "CaveRegions.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

namespace cave {

bool Room::IsConnected(int32_t otherRoom) const {
    return std::find(connectedRooms.begin(), connectedRooms.end(), otherRoom) != connectedRooms.end();
}

int Room::CompareTo(const Room& otherRoom) const {
    return otherRoom.roomSize < roomSize ? -1 : (otherRoom.roomSize > roomSize ? 1 : 0);
}

std::optional<CaveError> MakeRoom(const Region& roomTiles, const Grid& map, Room& room) {
    room = Room{};
    room.tiles = roomTiles;
    room.roomSize = static_cast<int32_t>(roomTiles.size());
    static constexpr int kSide[4][2] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};
    for (const Coord& tile : room.tiles) {
        for (const auto& side : kSide) {
            const int32_t x = tile.tileX + side[0];
            const int32_t y = tile.tileY + side[1];
            if (!map.inRange(x, y)) {
                return CaveError{"open region reaches the grid's edge at cell (" + std::to_string(tile.tileX) + ", " +
                                 std::to_string(tile.tileY) +
                                 "); the wall around the grid was opened as a small island"};
            }
            // A tile goes in once per wall side, so one in a corner appears twice. The searches
            // take the first minimum, so repeats don't change their answer.
            if (map.at(x, y) == 1) room.edgeTiles.push_back(tile);
        }
    }
    return std::nullopt;
}

namespace {

// Breadth-first fill from `start`; `flags` marks cells already taken and is shared by the
// regions of one GetRegions call, which gives the same regions as a fresh grid per call since a
// fill only ever reaches cells of its own region.
void floodFill(const Grid& map, int32_t startX, int32_t startY, std::vector<uint8_t>& flags, Region& region) {
    const int32_t tileType = map.at(startX, startY);
    const int32_t height = map.height();
    region.clear();
    std::size_t head = 0;
    region.emplace_back(startX, startY);
    flags[map.index(startX, startY)] = 1;
    // The region doubles as the queue: cells are appended in the order they are queued, which is
    // the order they are taken.
    while (head < region.size()) {
        // Copied, not referenced, because visit appends to region and may move its storage.
        const Coord tile = region[head++];
        const int32_t x = tile.tileX;
        const int32_t y = tile.tileY;
        auto visit = [&](int32_t nx, int32_t ny) {
            if (!map.inRange(nx, ny)) return;
            const std::size_t i = static_cast<std::size_t>(nx) * height + ny;
            if (flags[i] == 0 && map.cells()[i] == tileType) {
                // Marked when queued rather than when taken, or a cell with two filled neighbours
                // could be queued twice.
                flags[i] = 1;
                region.emplace_back(nx, ny);
            }
        };
        visit(x - 1, y);
        visit(x, y - 1);
        visit(x, y + 1);
        visit(x + 1, y);
    }
}

} // namespace

// Scans column by column and starts a fill at each unmarked cell of the type, so regions come out
// ordered by their first cell. ProcessMap's choice among equally large rooms rests on this order.
std::vector<Region> GetRegions(const Grid& map, int32_t tileType) {
    std::vector<Region> regions;
    std::vector<uint8_t> mapFlags(map.cells().size(), 0);
    for (int32_t x = 0; x < map.width(); ++x) {
        for (int32_t y = 0; y < map.height(); ++y) {
            const std::size_t i = map.index(x, y);
            if (mapFlags[i] == 0 && map.cells()[i] == tileType) {
                Region region;
                floodFill(map, x, y, mapFlags, region);
                regions.push_back(std::move(region));
            }
        }
    }
    return regions;
}

Region GetRegionTiles(const Grid& map, int32_t startX, int32_t startY) {
    std::vector<uint8_t> flags(map.cells().size(), 0);
    Region region;
    floodFill(map, startX, startY, flags, region);
    return region;
}

// Steps one cell at a time along the longer axis and moves along the shorter one when the
// accumulated error reaches longest. From (0, 0) to (4, 2) the error starts at 2 and the result is
// (0, 0), (1, 1), (2, 1), (3, 2). The start is included and the end is not, so equal points give
// an empty line.
std::vector<Coord> GetLine(Coord from, Coord to) {
    std::vector<Coord> line;
    int32_t x = from.tileX;
    int32_t y = from.tileY;
    const int32_t dx = to.tileX - from.tileX;
    const int32_t dy = to.tileY - from.tileY;
    bool inverted = false;
    int32_t step = (dx > 0) - (dx < 0);
    int32_t gradientStep = (dy > 0) - (dy < 0);
    int32_t longest = std::abs(dx);
    int32_t shortest = std::abs(dy);
    if (longest < shortest) {
        inverted = true;
        longest = std::abs(dy);
        shortest = std::abs(dx);
        step = (dy > 0) - (dy < 0);
        gradientStep = (dx > 0) - (dx < 0);
    }
    int32_t gradientAccumulation = longest / 2;
    line.reserve(static_cast<std::size_t>(longest));
    for (int32_t i = 0; i < longest; ++i) {
        line.emplace_back(x, y);
        if (inverted) y += step;
        else x += step;
        gradientAccumulation += shortest;
        if (gradientAccumulation >= longest) {
            if (inverted) x += gradientStep;
            else y += gradientStep;
            gradientAccumulation -= longest;
        }
    }
    return line;
}

void DrawCircle(Grid& map, Coord c, int32_t r) {
    for (int32_t x = -r; x <= r; ++x) {
        for (int32_t y = -r; y <= r; ++y) {
            // Comparing squares avoids a root: r = 1 opens a plus of 5 cells and r = 0 just the
            // centre.
            if (x * x + y * y <= r * r) {
                const int32_t drawX = c.tileX + x;
                const int32_t drawY = c.tileY + y;
                if (IsInMapRange(map, drawX, drawY)) map.at(drawX, drawY) = 0;
            }
        }
    }
}

void SetAccessibleFromMainRoom(std::vector<Room>& rooms, int32_t room) {
    // Depth first in list order, as a loop: the stack holds rooms still to visit, pushed in
    // reverse so the first connection is visited first.
    std::vector<int32_t> pending{room};
    while (!pending.empty()) {
        const int32_t current = pending.back();
        pending.pop_back();
        Room& r = rooms[static_cast<std::size_t>(current)];
        // A room can be pushed by several neighbours, and links run both ways, so this test is
        // what ends the loop.
        if (r.isAccessibleFromMainRoom) continue;
        r.isAccessibleFromMainRoom = true;
        for (auto it = r.connectedRooms.rbegin(); it != r.connectedRooms.rend(); ++it) pending.push_back(*it);
    }
}

void ConnectRooms(std::vector<Room>& rooms, int32_t roomA, int32_t roomB) {
    // Runs before the new link is stored; the side newly reached passes the mark on through the
    // links it already has. If neither room is reachable nothing is marked, and the link stored
    // below can carry the mark later.
    if (rooms[static_cast<std::size_t>(roomA)].isAccessibleFromMainRoom) SetAccessibleFromMainRoom(rooms, roomB);
    else if (rooms[static_cast<std::size_t>(roomB)].isAccessibleFromMainRoom) SetAccessibleFromMainRoom(rooms, roomA);
    rooms[static_cast<std::size_t>(roomA)].connectedRooms.push_back(roomB);
    rooms[static_cast<std::size_t>(roomB)].connectedRooms.push_back(roomA);
}

void CreatePassage(Grid& map, std::vector<Room>& rooms, int32_t roomA, int32_t roomB, Coord tileA, Coord tileB,
                   std::vector<Passage>* carved) {
    ConnectRooms(rooms, roomA, roomB);
    if (carved) carved->push_back(Passage{roomA, roomB, tileA, tileB});
    for (const Coord& c : GetLine(tileA, tileB)) DrawCircle(map, c, kPassageRadius);
}

namespace {

// The squared distance as the room search has always measured it: each square in single
// precision, summed in single precision, truncated.
int32_t roomDistance(Coord a, Coord b) {
    const double dx = static_cast<float>(a.tileX - b.tileX);
    const double dy = static_cast<float>(a.tileY - b.tileY);
    const float sum = static_cast<float>(dx * dx) + static_cast<float>(dy * dy);
    return static_cast<int32_t>(sum);
}

// The best (room, tile) pair found so far by one search.
struct Best {
    // distance means nothing until this is set, so the searches test both.
    bool found = false;
    int32_t distance = 0;
    int32_t roomA = -1;
    int32_t roomB = -1;
    Coord tileA;
    Coord tileB;
};

// Closest edge tiles of one ordered room pair: the first minimum in (tile of A, tile of B)
// order. Edge tiles never change during a ProcessMap call, so a pair is worked out once.
struct PairBest {
    bool known = false;
    bool found = false;
    int32_t distance = 0;
    int32_t tileA = 0; // index into A's edgeTiles
    int32_t tileB = 0; // index into B's edgeTiles
};

// Caches the closest edge tiles for each ordered pair of rooms asked for, and a distance field
// over the grid for the second room. The grid is used only for its size and indexing, so carving
// doesn't spoil the cache, but the room order and the edge tiles must stay unchanged while this
// object is in use.
class PairSearch {
public:
    PairSearch(const Grid& map, const std::vector<Room>& rooms)
        : map_(map), rooms_(rooms), count_(rooms.size()), pairs_(count_ * count_), fields_(count_) {
        // Distance fields hold exact integers; the single-precision measure is exact too while
        // every possible squared distance stays below 2^24, which any grid that can hold a room
        // satisfies. Past that the fields could disagree with it, so pairs are measured tile by
        // tile instead.
        const int64_t w = map.width();
        const int64_t h = map.height();
        // On a square grid the limit falls between 2896 cells a side (16773632) and 2897
        // (16785218).
        useFields_ = w * w + h * h < (int64_t{1} << 24);
    }

    const PairBest& get(int32_t a, int32_t b) {
        // (a, b) and (b, a) have separate entries, as equal distances are settled by A's tile
        // order first. pairs_ keeps its size, so the returned reference stays valid.
        PairBest& p = pairs_[static_cast<std::size_t>(a) * count_ + static_cast<std::size_t>(b)];
        if (!p.known) p = useFields_ ? measureByField(a, b) : measureByTiles(a, b);
        return p;
    }

private:
    PairBest measureByTiles(int32_t a, int32_t b) const {
        PairBest p;
        p.known = true;
        const auto& edgeA = rooms_[static_cast<std::size_t>(a)].edgeTiles;
        const auto& edgeB = rooms_[static_cast<std::size_t>(b)].edgeTiles;
        for (std::size_t i = 0; i < edgeA.size(); ++i) {
            for (std::size_t j = 0; j < edgeB.size(); ++j) {
                const int32_t d = roomDistance(edgeA[i], edgeB[j]);
                if (d < p.distance || !p.found) {
                    p = PairBest{true, true, d, static_cast<int32_t>(i), static_cast<int32_t>(j)};
                }
            }
        }
        return p;
    }

    // Reads b's field at each edge tile of a to find the nearest one, then scans b's tiles for the
    // first at that distance, so the two scans cost the sum of the tile counts and not their
    // product. With a's tiles at (2, 2) and (5, 2) and b's at (9, 2), the field gives 49 and 16,
    // so index 1 wins with 16. Both scans keep the first match, which agrees with measureByTiles.
    PairBest measureByField(int32_t a, int32_t b) {
        const auto& edgeA = rooms_[static_cast<std::size_t>(a)].edgeTiles;
        const auto& edgeB = rooms_[static_cast<std::size_t>(b)].edgeTiles;
        PairBest p;
        p.known = true;
        if (edgeA.empty() || edgeB.empty()) return p;
        const std::vector<int32_t>& field = fieldOf(b);
        int32_t bestA = 0;
        int32_t bestD = std::numeric_limits<int32_t>::max();
        for (std::size_t i = 0; i < edgeA.size(); ++i) {
            const int32_t d = field[map_.index(edgeA[i].tileX, edgeA[i].tileY)];
            if (d < bestD) {
                bestD = d;
                bestA = static_cast<int32_t>(i);
            }
        }
        const Coord tile = edgeA[static_cast<std::size_t>(bestA)];
        for (std::size_t j = 0; j < edgeB.size(); ++j) {
            const int32_t dx = tile.tileX - edgeB[j].tileX;
            const int32_t dy = tile.tileY - edgeB[j].tileY;
            if (dx * dx + dy * dy == bestD) {
                p.found = true;
                p.distance = bestD;
                p.tileA = bestA;
                p.tileB = static_cast<int32_t>(j);
                return p;
            }
        }
        return p; // unreachable: the field's minimum is met by some tile
    }

    // Exact squared Euclidean distance from every cell to the nearest edge tile of room b
    // (lower envelope of parabolas, one pass down the columns and one along the rows).
    const std::vector<int32_t>& fieldOf(int32_t b) {
        std::vector<int32_t>& field = fields_[static_cast<std::size_t>(b)];
        if (!field.empty()) return field;
        const int32_t width = map_.width();
        const int32_t height = map_.height();
        // Marks cells with no edge tile in their column; a quarter of the maximum leaves room for
        // the + 1 in the sweeps.
        constexpr int32_t kFar = std::numeric_limits<int32_t>::max() / 4;
        std::vector<int32_t> column(map_.cells().size(), kFar);
        for (const Coord& t : rooms_[static_cast<std::size_t>(b)].edgeTiles) column[map_.index(t.tileX, t.tileY)] = 0;
        // Two sweeps give the distance along the column to its nearest edge tile: with height 5
        // and a tile at y = 3, the first sweep sets y = 4 to 1 and the second completes 3, 2, 1,
        // 0, 1.
        for (int32_t x = 0; x < width; ++x) {
            int32_t* c = column.data() + static_cast<std::size_t>(x) * height;
            for (int32_t y = 1; y < height; ++y)
                if (c[y - 1] + 1 < c[y]) c[y] = c[y - 1] + 1;
            for (int32_t y = height - 2; y >= 0; --y)
                if (c[y + 1] + 1 < c[y]) c[y] = c[y + 1] + 1;
        }
        field.assign(map_.cells().size(), kFar);
        // f holds squared column distances, v the columns whose parabolas form the lower envelope,
        // and z the borders between them: v[i] is nearest from z[i] to z[i + 1], hence the extra
        // slot. k is the last envelope entry in use.
        std::vector<int64_t> f(static_cast<std::size_t>(width));
        std::vector<int32_t> v(static_cast<std::size_t>(width));
        std::vector<double> z(static_cast<std::size_t>(width) + 1);
        for (int32_t y = 0; y < height; ++y) {
            int32_t k = -1;
            for (int32_t q = 0; q < width; ++q) {
                const int32_t g = column[static_cast<std::size_t>(q) * height + y];
                if (g >= kFar) continue;
                f[static_cast<std::size_t>(q)] = int64_t{g} * g;
                const int64_t fq = f[static_cast<std::size_t>(q)] + int64_t{q} * q;
                if (k < 0) {
                    k = 0;
                    v[0] = q;
                    z[0] = -std::numeric_limits<double>::infinity();
                    z[1] = std::numeric_limits<double>::infinity();
                    continue;
                }
                double s;
                for (;;) {
                    const int32_t p = v[static_cast<std::size_t>(k)];
                    const int64_t fp = f[static_cast<std::size_t>(p)] + int64_t{p} * p;
                    // Where the parabolas of columns p and q cross. q is greater than p, so the
                    // divisor is positive and column q is nearer beyond s: p = 0 and q = 4, both
                    // with f = 0, meet at 16 / 8 = 2.
                    s = static_cast<double>(fq - fp) / static_cast<double>(2 * (q - p));
                    // If the new parabola overtakes the last one before that one's own stretch
                    // starts, the last one wins nowhere, so it is dropped and the one before it is
                    // tried.
                    if (s <= z[static_cast<std::size_t>(k)] && k > 0) {
                        --k;
                        continue;
                    }
                    break;
                }
                if (s <= z[static_cast<std::size_t>(k)]) {
                    // k == 0 and the new parabola hides the last one everywhere.
                    v[0] = q;
                    z[1] = std::numeric_limits<double>::infinity();
                } else {
                    ++k;
                    v[static_cast<std::size_t>(k)] = q;
                    z[static_cast<std::size_t>(k)] = s;
                    z[static_cast<std::size_t>(k) + 1] = std::numeric_limits<double>::infinity();
                }
            }
            if (k < 0) continue;
            // Borders and q both rise, so j only moves forward; the infinite last border stops it.
            int32_t j = 0;
            for (int32_t q = 0; q < width; ++q) {
                while (z[static_cast<std::size_t>(j) + 1] < q) ++j;
                const int32_t p = v[static_cast<std::size_t>(j)];
                const int64_t d = int64_t{q - p} * (q - p) + f[static_cast<std::size_t>(p)];
                field[static_cast<std::size_t>(q) * height + y] = static_cast<int32_t>(d);
            }
        }
        return field;
    }

    const Grid& map_;
    const std::vector<Room>& rooms_;
    std::size_t count_;
    std::vector<PairBest> pairs_;
    std::vector<std::vector<int32_t>> fields_;
    bool useFields_ = true;
};

// One search of the passes below, with every edge tile against every edge tile.
void searchLiteral(const std::vector<Room>& rooms, int32_t roomA, int32_t roomB, Best& best) {
    const Room& a = rooms[static_cast<std::size_t>(roomA)];
    const Room& b = rooms[static_cast<std::size_t>(roomB)];
    for (const Coord& tileA : a.edgeTiles) {
        for (const Coord& tileB : b.edgeTiles) {
            const int32_t d = roomDistance(tileA, tileB);
            // best carries over between calls, so this compares with rooms searched earlier as
            // well as with tiles of this pair.
            if (d < best.distance || !best.found) {
                best = Best{true, d, roomA, roomB, tileA, tileB};
            }
        }
    }
}

void searchFast(PairSearch& pairs, const std::vector<Room>& rooms, int32_t roomA, int32_t roomB, Best& best) {
    // Makes the same choice as searchLiteral: the cached pair is the first minimum in the same
    // tile order, and a tie leaves the earlier room in place.
    const PairBest& p = pairs.get(roomA, roomB);
    if (!p.found) return;
    if (p.distance < best.distance || !best.found) {
        best = Best{true,
                    p.distance,
                    roomA,
                    roomB,
                    rooms[static_cast<std::size_t>(roomA)].edgeTiles[static_cast<std::size_t>(p.tileA)],
                    rooms[static_cast<std::size_t>(roomB)].edgeTiles[static_cast<std::size_t>(p.tileB)]};
    }
}

} // namespace

// Works in two stages unless forced from the start. The first pass links each room that has no
// connection yet to its closest room, which can leave separate groups. Each forced pass then
// carves the shortest passage from an unreachable room to a reachable one, making at least one
// more room reachable, so the passes end. Some room must already be marked reachable, or the
// forced pass finds no pair and returns.
void ConnectClosestRooms(Grid& map, std::vector<Room>& rooms, bool forceAccessibilityFromMainRoom,
                         std::vector<Passage>& carved, RoomSearch search) {
    std::optional<PairSearch> pairs;
    if (search == RoomSearch::Fast) pairs.emplace(map, rooms);
    auto measure = [&](int32_t a, int32_t b, Best& best) {
        if (pairs) searchFast(*pairs, rooms, a, b, best);
        else searchLiteral(rooms, a, b, best);
    };

    bool force = forceAccessibilityFromMainRoom;
    std::vector<int32_t> listA;
    std::vector<int32_t> listB;
    // Each forced pass carves one passage and starts over, until none is found; a loop keeps the
    // depth flat however many rooms there are.
    for (;;) {
        listA.clear();
        listB.clear();
        for (int32_t i = 0; i < static_cast<int32_t>(rooms.size()); ++i) {
            if (!force || !rooms[static_cast<std::size_t>(i)].isAccessibleFromMainRoom) listA.push_back(i);
            if (!force || rooms[static_cast<std::size_t>(i)].isAccessibleFromMainRoom) listB.push_back(i);
        }
        Best best;
        for (int32_t roomA : listA) {
            if (!force) {
                // The first pass picks a winner per room, so the previous one is dropped; a forced
                // pass keeps one winner for the whole of listA.
                best.found = false;
                if (!rooms[static_cast<std::size_t>(roomA)].connectedRooms.empty()) continue;
            }
            for (int32_t roomB : listB) {
                if (roomA == roomB || rooms[static_cast<std::size_t>(roomA)].IsConnected(roomB)) continue;
                measure(roomA, roomB, best);
            }
            if (!force && best.found)
                CreatePassage(map, rooms, best.roomA, best.roomB, best.tileA, best.tileB, &carved);
        }
        if (force) {
            if (!best.found) return;
            CreatePassage(map, rooms, best.roomA, best.roomB, best.tileA, best.tileB, &carved);
        } else {
            force = true;
        }
    }
}

std::optional<CaveError> ProcessMap(Grid& map, ProcessReport& report, RoomSearch search) {
    report = ProcessReport{};
    // Walls go first, because opening a small one can join open regions that would otherwise be
    // counted apart.
    for (const Region& wallRegion : GetRegions(map, 1)) {
        if (static_cast<int32_t>(wallRegion.size()) < kMinRegionSize)
            for (const Coord& tile : wallRegion) map.at(tile.tileX, tile.tileY) = 0;
    }
    std::vector<Room> survivingRooms;
    for (const Region& roomRegion : GetRegions(map, 0)) {
        if (static_cast<int32_t>(roomRegion.size()) < kMinRegionSize) {
            // Filling a region leaves the edge tiles of other rooms alone, since open cells that
            // touch side by side are in one region.
            for (const Coord& tile : roomRegion) map.at(tile.tileX, tile.tileY) = 1;
        } else {
            Room room;
            // The grid may have been changed by now, but report is still empty.
            if (auto error = MakeRoom(roomRegion, map, room)) return error;
            survivingRooms.push_back(std::move(room));
        }
    }
    // Equal sizes keep region order, so the main room among equals is the one met first.
    std::stable_sort(survivingRooms.begin(), survivingRooms.end(),
                     [](const Room& a, const Room& b) { return a.CompareTo(b) < 0; });
    if (survivingRooms.empty()) {
        return CaveError{"no open region of " + std::to_string(kMinRegionSize) +
                         " cells or more survives, so the cave has no main room"};
    }
    survivingRooms[0].isMainRoom = true;
    survivingRooms[0].isAccessibleFromMainRoom = true;
    ConnectClosestRooms(map, survivingRooms, false, report.passages, search);
    // Sizes and tiles describe the rooms before carving; passage cells aren't added.
    report.rooms = std::move(survivingRooms);
    return std::nullopt;
}

Grid MakeBorderedGrid(const Grid& map) {
    // Starts as all wall, so only the inner cells need copying, each shifted by kBorderSize both
    // ways.
    Grid bordered(map.width() + 2 * kBorderSize, map.height() + 2 * kBorderSize, 1);
    for (int32_t x = 0; x < map.width(); ++x)
        for (int32_t y = 0; y < map.height(); ++y) bordered.at(x + kBorderSize, y + kBorderSize) = map.at(x, y);
    return bordered;
}

} // namespace cave
