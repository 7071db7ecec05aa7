// Regions, rooms and passages: the clean-up that opens small wall islands, fills small pockets
// and carves passages until every room is reachable from the largest one.
#pragma once

#include "CaveGrid.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace cave {

/// Regions smaller than this are opened (walls) or filled (open cells).
inline constexpr int32_t kMinRegionSize = 50;
/// Radius of the disc carved at every cell of a passage: 11 cells across.
inline constexpr int32_t kPassageRadius = 5;
/// Thickness of the wall frame added around the processed grid.
inline constexpr int32_t kBorderSize = 10;

/// Cells of one 4-connected area of equal value, in flood-fill order.
using Region = std::vector<Coord>;

/// An open region that survived the clean-up. Rooms refer to each other by their index in the
/// room list they live in.
struct Room {
    std::vector<Coord> tiles;
    /// Cells touching a wall on a side, once per wall side.
    std::vector<Coord> edgeTiles;
    /// Indices of the rooms joined to this one by a passage, in joining order.
    std::vector<int32_t> connectedRooms;
    int32_t roomSize = 0;
    bool isAccessibleFromMainRoom = false;
    bool isMainRoom = false;

    /// Empty room.
    Room() = default;

    /// True when room `otherRoom` is in connectedRooms.
    bool IsConnected(int32_t otherRoom) const;

    /// Larger rooms sort first: compares other's size with this one's.
    int CompareTo(const Room& otherRoom) const;
};

/// A carved passage: rooms by index into the sorted room list, and the two edge tiles joined.
struct Passage {
    int32_t roomA = 0;
    int32_t roomB = 0;
    Coord tileA;
    Coord tileB;
    bool operator==(const Passage&) const = default;
};

/// How ConnectClosestRooms finds the nearest edge tiles. Both give the same passages.
enum class RoomSearch {
    Literal, ///< every edge tile against every edge tile, repeated for every forced pass
    Fast,    ///< per room pair once, through distance fields
};

/// Builds a room from a region on the current grid. Fails when a cell of the region lies on the
/// grid's edge, since its wall test would look outside the grid.
std::optional<CaveError> MakeRoom(const Region& roomTiles, const Grid& map, Room& room);

/// Regions of cells equal to `tileType`, in order of their first cell (x outer, y inner).
std::vector<Region> GetRegions(const Grid& map, int32_t tileType);

/// Breadth-first flood fill over side neighbours from (startX, startY).
Region GetRegionTiles(const Grid& map, int32_t startX, int32_t startY);

/// Cells from `from` toward `to`, including `from`, excluding `to`.
std::vector<Coord> GetLine(Coord from, Coord to);

/// Opens every in-range cell within radius r of c.
void DrawCircle(Grid& map, Coord c, int32_t r);

/// Marks room `room` and everything connected to it as reachable from the main room.
void SetAccessibleFromMainRoom(std::vector<Room>& rooms, int32_t room);

/// Joins two rooms both ways, spreading reachability from whichever already has it.
void ConnectRooms(std::vector<Room>& rooms, int32_t roomA, int32_t roomB);

/// ConnectRooms, then a disc of kPassageRadius at every cell of the line tileA → tileB.
void CreatePassage(Grid& map, std::vector<Room>& rooms, int32_t roomA, int32_t roomB, Coord tileA, Coord tileB,
                   std::vector<Passage>* carved = nullptr);

/// The first pass joins every room without a connection to its nearest room; the forced passes
/// then join the closest (unreachable, reachable) pair until every room is reachable. Passages
/// are appended to `carved` in carving order.
void ConnectClosestRooms(Grid& map, std::vector<Room>& rooms, bool forceAccessibilityFromMainRoom,
                         std::vector<Passage>& carved, RoomSearch search = RoomSearch::Fast);

/// What ProcessMap leaves behind: the rooms in sorted order (main room first) and the passages
/// in carving order.
struct ProcessReport {
    std::vector<Room> rooms;
    std::vector<Passage> passages;
};

/// Opens wall islands and fills pockets below kMinRegionSize, makes rooms of the other open
/// regions, sorts them (largest first; equal sizes keep region order), names the first the main
/// room and connects them. Fails with no room, or with a room on the grid's edge; on failure
/// `map` may be partly processed.
std::optional<CaveError> ProcessMap(Grid& map, ProcessReport& report, RoomSearch search = RoomSearch::Fast);

/// The processed grid inside a wall frame kBorderSize cells thick on every side.
Grid MakeBorderedGrid(const Grid& map);

} // namespace cave
