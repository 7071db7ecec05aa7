// Cave templates: a bordered cave grid baked offline with the generator, stored as JSON under
// assets/caves/, and turned back into the mesh and edge colliders when a level instantiates it.
//
// File format (JSON object):
//   "format": "tether-cave-template", "version": 1,
//   "name": text,
//   "cellSize": world units per cell (the square size of the mesh),
//   "width", "height": cells of the bordered grid (the generator's width + 20, height + 20),
//   "columns": one string per column x (width strings of height characters); character y of
//              column x is cell (x, y): '1' wall, '0' open,
//   "points": the positions baked open, [{"x", "y", "radius"}] in the template frame,
//   "source": {"seedFile", "width", "height", "fill"} the generation it was baked from.
//
// Template frame: x to the right, y up, origin at the centre of the bordered grid. Cell (i, j)
// has its centre at
//   x = -width * cellSize / 2 + i * cellSize + cellSize / 2
//   y = -height * cellSize / 2 + j * cellSize + cellSize / 2
// (float arithmetic, exactly as the mesh places its control nodes), and covers the square of
// side cellSize around it. A point (x, y) lies in cell
//   i = floor((x + width * cellSize / 2) / cellSize), j = floor((y + height * cellSize / 2) / cellSize).
// The mesh is built in the x-z plane; its (x, z) is the template frame's (x, y).
#pragma once

#include "CaveGenerator.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cave {

struct TemplatePoint {
    float x = 0;
    float y = 0;
    float radius = 0; ///< world units that must be free of wall around the point
};

struct CaveTemplate {
    std::string name;
    float cellSize = 1.0f;
    Grid grid; ///< bordered grid, 1 = wall
    std::vector<TemplatePoint> points;
    std::string seedFile;
    int32_t sourceWidth = 0;
    int32_t sourceHeight = 0;
    int32_t sourceFill = 0;
};

/// Centre of cell (i, j) in the template frame.
Vec2 templateCellCentre(const CaveTemplate& t, Coord cell);
/// Cell holding a template-frame point; nullopt outside the grid.
std::optional<Coord> templateCellAt(const CaveTemplate& t, float x, float y);

/// Bounds every template number is checked against before anything is built from it.
inline constexpr float kMinTemplateCellSize = 0.01f;
inline constexpr float kMaxTemplateCellSize = 100.0f;
/// The cave's half-extent in world units (physics holds nothing further out).
inline constexpr float kMaxTemplateExtent = 1e6f;
/// Memory a template's grid (and the mesh built from it, at most 16 bytes a cell) may take.
inline constexpr int64_t kMaxTemplateBytes = int64_t{64} << 20;
inline constexpr std::size_t kMaxTemplatePoints = 1024;
/// Cells a template's grid may have. The largest baked or generated cave has about 13,000, and
/// a grid of this size still builds its mesh in a small part of a second.
inline constexpr int64_t kMaxTemplateCells = int64_t{1} << 20;
/// Outline edges a template may make (outlineEdgeBound): each is an edge collider of the
/// physics. The baked and the endless caves make at most about 1,300; a checkerboard, the worst
/// grid for its size, passes the cap beyond 222 x 222 cells (98,566 edges in 24,201 outlines).
inline constexpr int64_t kMaxTemplateOutlineEdges = 100000;
/// A point's clearance radius, in cells.
inline constexpr float kMaxTemplateRadiusCells = 64.0f;

/// Parses template text; errors name `fileName` and the line (of the field, for a bad value).
struct TemplateLoad {
    std::optional<CaveTemplate> value;
    std::optional<CaveError> error;
};
TemplateLoad parseCaveTemplate(std::string_view text, std::string_view fileName);
/// Reads and parses a template file.
TemplateLoad loadCaveTemplate(const std::string& path);

/// Template text, one column per line.
std::string writeCaveTemplate(const CaveTemplate& t);

/// The mesh, outlines and 2-D edge collider point lists of an instantiated template (or the wall
/// mesh when !is2D). Collider points are in the template frame.
CaveMesh buildTemplateMesh(const CaveTemplate& t, bool is2D = true);

/// Cells that must be open for a point: every cell whose centre lies within radius + cellSize
/// of it. The extra cell keeps the wall mesh, which reaches up to 0.71 cells from a wall cell's
/// centre, out of the clearance disc.
std::vector<Coord> clearanceCells(const CaveTemplate& t, const TemplatePoint& p);

/// Checks a template: every point's clearance cells open and inside the frame's interior, and
/// all points in one open region. Returns the first problem.
std::optional<CaveError> verifyCaveTemplate(const CaveTemplate& t, std::string_view fileName);

/// One entry of a bake list.
struct BakeRequest {
    std::string name;
    std::string seedFile; ///< path of the seed file to read
    int32_t width = 0;
    int32_t height = 0;
    int32_t fill = 0;
    float cellSize = 1.0f;
    std::vector<TemplatePoint> points;
    /// With a travel radius, every point must be reachable from point 0 through open space at
    /// least this far from any wall (measured on the edge colliders); where it is not, the bake
    /// carves a passage. 0 checks only that the points share one open region.
    float travelRadius = 0;
};

/// Generates the cave, opens every point's clearance cells, joins the regions holding the points
/// with the generator's passages (closest pair first) until they are one region, and then, with a
/// travel radius, carves passages until every point is reachable with that much room.
struct BakeResult {
    std::optional<CaveTemplate> value;
    std::optional<CaveError> error;
    std::vector<Passage> joins; ///< passages added to join the points, room = point region
    int widenings = 0;          ///< passages carved for the travel radius
};
BakeResult bakeCaveTemplate(const BakeRequest& request, const SeedValues& valor);

} // namespace cave
