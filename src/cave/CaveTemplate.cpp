/*
 * Turns generated caves into templates, writes them as JSON text and reads that text back under
 * size limits. Baking generates a cave, opens the cells around the requested points, joins the
 * regions that hold them, widens passages for a travel radius and verifies the result before
 * handing it over. Each of these steps changes or reads the same grid, so their order matters:
 * regions and colliders are worked out again after carving. Reading goes from a size-limited file
 * to parsed JSON to field checks, and stops at the first problem. It does not run
 * verifyCaveTemplate, so a loaded template has checked fields but unchecked clearances and
 * connections.
 */
#include "CaveTemplate.h"

#include "CaveClearance.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace cave {

namespace {

// The grid is centred on the origin, so this is the distance from the origin to the grid's edge:
// 120 cells of size 0.5 span -30 to 30.
float halfExtent(int32_t cells, float cellSize) { return static_cast<float>(cells) * cellSize / 2; }

int lineOfOffset(std::string_view text, std::size_t offset) {
    int line = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i)
        if (text[i] == '\n') ++line;
    return line;
}

// The line on which element `index` of the top-level array `key` starts, or 0 when the text
// does not hold one. The text has been parsed already, so it is valid JSON.
int lineOfArrayElement(std::string_view text, std::string_view key, std::size_t index) {
    int line = 1;
    int depth = 0;
    bool lastKeyMatches = false; // the last string read at depth 1 was `key`
    bool inArray = false;        // inside that key's array (depth 2 is its elements)
    bool expectElement = false;
    std::size_t element = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r') continue;
        // Must run before strings and brackets are handled: the first character of an element is
        // still seen at depth 2 here, whether it opens a text, a number or a nested list.
        if (inArray && depth == 2 && expectElement && c != ']') {
            if (element == index) return line;
            expectElement = false;
        }
        if (c == '"') {
            const std::size_t start = i + 1;
            // Skipping the character after a backslash keeps an escaped quote from ending the
            // string. The loop stops on the closing quote, and the outer ++i then steps past it.
            // Brackets and commas inside strings therefore never reach the depth count.
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
                else if (text[i] == '\n') ++line; // not valid JSON, but never miscount
            // Compares the raw text between the quotes, so a key spelled with escapes would not
            // match. Values at depth 1 are compared too; the comma after such a value clears a
            // false match.
            if (depth == 1) lastKeyMatches = text.substr(start, i - start) == key;
            continue;
        }
        if (c == '{' || c == '[') {
            ++depth;
            // Depth has just been raised, so 2 means this bracket opens the value of a top-level
            // key and not a list nested deeper.
            if (depth == 2 && c == '[' && lastKeyMatches) {
                inArray = true;
                expectElement = true;
            }
        } else if (c == '}' || c == ']') {
            if (depth == 2 && inArray) return 0; // past the last element
            --depth;
        } else if (c == ',' && inArray && depth == 2) {
            ++element;
            expectElement = true;
        } else if (c == ':' && depth == 1) {
            // The colon stands between the key and its value, so it must leave lastKeyMatches
            // alone.
            continue;
        } else if (depth == 1) {
            // A comma or a plain value ends the key's claim. Without this, "name": "columns" would
            // make the next top-level list pass for the columns.
            lastKeyMatches = false;
        }
    }
    return 0;
}

} // namespace

// World position of a cell's centre. With 4 cells of size 2 the grid starts at -4, so cell 0 has
// its centre at -3. The cell is not range-checked, and clearanceCells relies on that for cells
// beyond the grid.
Vec2 templateCellCentre(const CaveTemplate& t, Coord cell) {
    const float s = t.cellSize;
    return Vec2{-halfExtent(t.grid.width(), s) + static_cast<float>(cell.tileX) * s + s / 2,
                -halfExtent(t.grid.height(), s) + static_cast<float>(cell.tileY) * s + s / 2};
}

// Inverse of templateCellCentre. The low edges belong to the grid and the high edges do not: with
// 4 cells of size 2, x = -4 gives cell 0 and x = 4 gives nothing.
std::optional<Coord> templateCellAt(const CaveTemplate& t, float x, float y) {
    const float s = t.cellSize;
    // floor and not a plain cast, which would round -0.5 up to cell 0 and accept positions just
    // outside the low edge.
    const double i = std::floor((static_cast<double>(x) + halfExtent(t.grid.width(), s)) / s);
    const double j = std::floor((static_cast<double>(y) + halfExtent(t.grid.height(), s)) / s);
    // Tested on the doubles before the casts, so a far position cannot overflow int32_t. Written
    // as a negation so that NaN, which fails each comparison, is refused as well.
    if (!(i >= 0 && j >= 0 && i < t.grid.width() && j < t.grid.height())) return std::nullopt;
    return Coord(static_cast<int32_t>(i), static_cast<int32_t>(j));
}

// Cells whose centre lies within the point's radius plus one cell size. With cell size 1, a point
// of radius 0 on a cell centre gives that cell and its four side neighbours. The result can hold
// cells outside the grid, so callers must check the range before they index.
std::vector<Coord> clearanceCells(const CaveTemplate& t, const TemplatePoint& p) {
    std::vector<Coord> cells;
    const float s = t.cellSize;
    const double reach = static_cast<double>(p.radius) + s;
    const double originX = -static_cast<double>(halfExtent(t.grid.width(), s));
    const double originY = -static_cast<double>(halfExtent(t.grid.height(), s));
    // The box takes one spare cell on each side; the distance test below makes the actual choice.
    const int32_t i0 = static_cast<int32_t>(std::floor((p.x - reach - originX) / s)) - 1;
    const int32_t i1 = static_cast<int32_t>(std::floor((p.x + reach - originX) / s)) + 1;
    const int32_t j0 = static_cast<int32_t>(std::floor((p.y - reach - originY) / s)) - 1;
    const int32_t j1 = static_cast<int32_t>(std::floor((p.y + reach - originY) / s)) + 1;
    for (int32_t i = i0; i <= i1; ++i) {
        for (int32_t j = j0; j <= j1; ++j) {
            const Vec2 c = templateCellCentre(t, Coord(i, j));
            const double dx = c.x - p.x;
            const double dy = c.y - p.y;
            if (dx * dx + dy * dy <= reach * reach) cells.emplace_back(i, j);
        }
    }
    return cells;
}

namespace {

std::string pointName(std::size_t k, const TemplatePoint& p) {
    return "point " + std::to_string(k) + " (" + floatText(p.x) + ", " + floatText(p.y) + ", radius " +
           floatText(p.radius) + ")";
}

// The region number of every open cell, -1 for walls.
std::vector<int32_t> regionNumbers(const Grid& grid) {
    // Indexed by grid.index, so a cell's number is found without searching the regions. Numbers
    // follow the order of GetRegions and hold only until the grid changes.
    std::vector<int32_t> numbers(grid.cells().size(), -1);
    int32_t n = 0;
    for (const Region& region : GetRegions(grid, 0)) {
        for (const Coord& c : region) numbers[grid.index(c.tileX, c.tileY)] = n;
        ++n;
    }
    return numbers;
}

} // namespace

// Checks the points in order and returns the first problem, or nothing when they all pass; a
// template without points passes. A point needs its clearance cells open and off the outermost
// ring, and must share the region of point 0.
std::optional<CaveError> verifyCaveTemplate(const CaveTemplate& t, std::string_view fileName) {
    const std::string file(fileName);
    const std::vector<int32_t> regions = regionNumbers(t.grid);
    int32_t firstRegion = -1;
    for (std::size_t k = 0; k < t.points.size(); ++k) {
        const TemplatePoint& p = t.points[k];
        for (const Coord& c : clearanceCells(t, p)) {
            // Must come before at(), since clearanceCells can return cells beyond the grid.
            if (c.tileX < 1 || c.tileY < 1 || c.tileX >= t.grid.width() - 1 || c.tileY >= t.grid.height() - 1)
                return CaveError(pointName(k, p) + " reaches the template's outer frame", file);
            if (t.grid.at(c.tileX, c.tileY) != 0)
                return CaveError(pointName(k, p) + " has wall at cell (" + std::to_string(c.tileX) + ", " +
                                     std::to_string(c.tileY) + ")",
                                 file);
        }
        const auto cell = templateCellAt(t, p.x, p.y);
        if (!cell) return CaveError(pointName(k, p) + " lies outside the template", file);
        // For a radius of 0 or more the point's own cell was among those just found open, as its
        // centre is at most 0.71 cells away and the reach is at least one cell. The region is
        // therefore not -1, and point 0 sets firstRegion.
        const int32_t region = regions[t.grid.index(cell->tileX, cell->tileY)];
        if (firstRegion < 0) firstRegion = region;
        if (region != firstRegion) return CaveError(pointName(k, p) + " is not connected to point 0", file);
    }
    return std::nullopt;
}

namespace {

// One region is not enough: a natural gap of two cells joins regions but stops a ship that
// carries the ball. Flood from point 0 over the edge colliders as the game will build them and
// carve a straight passage from each point left out to the nearest place the flood reached.
std::optional<std::string> widenForTravel(CaveTemplate& t, float travelRadius, int& widenings) {
    // Needs at least one point, since the flood starts at points[0]. Returns nothing on success
    // and a message otherwise. The disc radius grows with the travel radius: at cell size 1,
    // travel radius 3 gives ceil(3.71) + 1 = 5, and travel radius 6 gives ceil(6.71) + 1 = 8.
    const float s = t.cellSize;
    // Wall cells further than r cells from the line keep their mesh (0.71 cells around each wall
    // cell) at least travelRadius away; never narrower than the generator's own passages.
    const int32_t r = std::max(kPassageRadius, static_cast<int32_t>(std::ceil(travelRadius / s + 0.71f)) + 1);
    // One passage is carved per round, then mesh and flood are built afresh, because the carving
    // moved the walls and may have let in further points. After 200 rounds with a point still left
    // out, the bake fails instead of looping on.
    for (int round = 0; round < 200; ++round) {
        const CaveMesh mesh = buildCaveMesh(t.grid, s, true);
        const ClearanceMap map(segmentsOfChains(mesh.edgeColliders), 1.0f, travelRadius + 2.0f);
        const Vec2 first{t.points[0].x, t.points[0].y};
        const ClearanceMap::Reach reach = map.reachFrom(first, travelRadius);
        // With nothing reached from point 0 there is no place to carve toward, so this is an error
        // and not a case for widening.
        if (reach.reachedCount() == 0)
            return pointName(0, t.points[0]) + " has no room for travel radius " + floatText(travelRadius);
        const TemplatePoint* missing = nullptr;
        std::size_t k = 0;
        // Picks the lowest-numbered point left out; k keeps its index for the messages below.
        for (; k < t.points.size(); ++k)
            if (!reach.reaches({t.points[k].x, t.points[k].y})) {
                missing = &t.points[k];
                break;
            }
        if (!missing) return std::nullopt;
        Vec2 to;
        // Twice the longer side is more than the grid's diagonal, which is at most 1.42 longer
        // sides, so the distance spans the whole grid.
        const float far = static_cast<float>(std::max(t.grid.width(), t.grid.height())) * s * 2;
        if (!reach.nearestReached({missing->x, missing->y}, far, to))
            return pointName(k, *missing) + " cannot be joined";
        const auto a = templateCellAt(t, missing->x, missing->y);
        const auto b = templateCellAt(t, to.x, to.y);
        if (!a || !b) return pointName(k, *missing) + " lies outside the template";
        // GetLine leaves out its end cell, so it is added here; otherwise no disc would be carved
        // at the reached place itself.
        std::vector<Coord> line = GetLine(*a, *b);
        line.push_back(*b);
        for (const Coord& c : line) DrawCircle(t.grid, c, r);
        // The carving must not open the template's outer frame.
        for (int32_t x = 0; x < t.grid.width(); ++x)
            for (int32_t y = 0; y < t.grid.height(); ++y)
                if (x == 0 || y == 0 || x == t.grid.width() - 1 || y == t.grid.height() - 1) t.grid.at(x, y) = 1;
        ++widenings;
    }
    return std::string("passages for travel radius ") + floatText(travelRadius) + " did not converge";
}

} // namespace

// The first failing step returns with `error` set, and `value` is assigned only after the final
// check. On a late failure `joins` and `widenings` can already hold what was carved.
BakeResult bakeCaveTemplate(const BakeRequest& request, const SeedValues& valor) {
    BakeResult result;
    const std::string label = request.name;
    // The negated comparison also refuses NaN, and isfinite refuses infinity. This has to precede
    // the cell arithmetic below, which divides by the cell size.
    if (!(request.cellSize > 0) || !std::isfinite(request.cellSize)) {
        result.error = CaveError("cell size must be a positive number", label);
        return result;
    }
    GenerationSettings settings{.width = request.width,
                                .height = request.height,
                                .randomFillPercent = request.fill,
                                .squareSize = request.cellSize};
    CaveGeneration run = generateCave(settings, valor);
    if (!run.ok()) {
        result.error = CaveError(run.error->message, label);
        return result;
    }
    CaveTemplate t;
    t.name = request.name;
    t.cellSize = request.cellSize;
    // The grid taken here includes the wall frame, while sourceWidth and sourceHeight below keep
    // the size that was requested.
    t.grid = std::move(run.bordered);
    t.points = request.points;
    t.seedFile = request.seedFile;
    t.sourceWidth = request.width;
    t.sourceHeight = request.height;
    t.sourceFill = request.fill;

    // Openings stay inside the generated area, so the passages' discs (radius 5) leave at least
    // half of the 10-cell frame standing.
    for (std::size_t k = 0; k < t.points.size(); ++k) {
        for (const Coord& c : clearanceCells(t, t.points[k])) {
            // Also keeps at() in range, since clearance cells can lie off the grid. On a grid 120
            // cells wide, columns 10 to 109 are accepted.
            if (c.tileX < kBorderSize || c.tileY < kBorderSize || c.tileX >= t.grid.width() - kBorderSize ||
                c.tileY >= t.grid.height() - kBorderSize) {
                result.error = CaveError(pointName(k, t.points[k]) + " does not fit inside the generated cave", label);
                return result;
            }
            t.grid.at(c.tileX, c.tileY) = 0;
        }
    }

    // Join the regions that hold points, as the generator joins rooms: the first point's region
    // is the main room and the forced passes add the closest pair until all are reachable.
    for (int attempt = 0; attempt < 4; ++attempt) {
        // Regions are found again on each attempt because passages carved by the last one merge
        // them. If four attempts still leave points apart, verifyCaveTemplate reports it at the
        // end.
        const std::vector<Region> regions = GetRegions(t.grid, 0);
        std::vector<int32_t> regionOf(t.grid.cells().size(), -1);
        for (std::size_t r = 0; r < regions.size(); ++r)
            for (const Coord& c : regions[r]) regionOf[t.grid.index(c.tileX, c.tileY)] = static_cast<int32_t>(r);
        std::vector<int32_t> used;
        for (const TemplatePoint& p : t.points) {
            const auto cell = templateCellAt(t, p.x, p.y);
            // A point off the grid or on a wall gives -1 and takes no part in the joining.
            const int32_t r = cell ? regionOf[t.grid.index(cell->tileX, cell->tileY)] : -1;
            // Keeps one entry per region in the order of the points, so the first point's region
            // comes first and becomes rooms[0].
            if (r >= 0 && std::find(used.begin(), used.end(), r) == used.end()) used.push_back(r);
        }
        if (used.size() <= 1) break;
        std::vector<Room> rooms;
        for (int32_t r : used) {
            Room room;
            if (auto error = MakeRoom(regions[static_cast<std::size_t>(r)], t.grid, room)) {
                result.error = CaveError(error->message, label);
                return result;
            }
            rooms.push_back(std::move(room));
        }
        // Both flags must be set before the forced passes: they pair an unreachable room with a
        // reachable one, and without this no room would count as reachable.
        rooms[0].isMainRoom = true;
        rooms[0].isAccessibleFromMainRoom = true;
        // Passages are appended over the attempts. Their room indices refer to this attempt's
        // `rooms`, which follows `used`, and not to region numbers.
        ConnectClosestRooms(t.grid, rooms, true, result.joins);
    }
    // A travel radius of 0 skips the widening. The test for points is needed because
    // widenForTravel reads points[0].
    if (request.travelRadius > 0 && !t.points.empty()) {
        if (auto error = widenForTravel(t, request.travelRadius, result.widenings)) {
            result.error = CaveError(*error, label);
            return result;
        }
    }
    // Runs last so that it judges the grid after the joining and widening, both of which carve it.
    if (auto error = verifyCaveTemplate(t, label)) {
        result.error = std::move(error);
        return result;
    }
    result.value = std::move(t);
    return result;
}

// Writes the text that parseCaveTemplate reads; the format name, the version and the field names
// must stay the same in both.
std::string writeCaveTemplate(const CaveTemplate& t) {
    using Json = nlohmann::ordered_json;
    std::ostringstream out;
    out << "{\n";
    out << "  \"format\": \"tether-cave-template\",\n";
    out << "  \"version\": 1,\n";
    // dump() adds the quotes and escapes what JSON requires. It throws on text that is not valid
    // UTF-8, so the name and the seed file must be valid.
    out << "  \"name\": " << Json(t.name).dump() << ",\n";
    out << "  \"cellSize\": " << floatText(t.cellSize) << ",\n";
    out << "  \"width\": " << t.grid.width() << ",\n";
    out << "  \"height\": " << t.grid.height() << ",\n";
    out << "  \"source\": {\"seedFile\": " << Json(t.seedFile).dump() << ", \"width\": " << t.sourceWidth
        << ", \"height\": " << t.sourceHeight << ", \"fill\": " << t.sourceFill << "},\n";
    out << "  \"points\": [";
    for (std::size_t k = 0; k < t.points.size(); ++k) {
        const TemplatePoint& p = t.points[k];
        // The separator goes before each entry but the first, which leaves no trailing comma; JSON
        // does not allow one.
        out << (k ? ",\n    " : "\n    ") << "{\"x\": " << floatText(p.x) << ", \"y\": " << floatText(p.y)
            << ", \"radius\": " << floatText(p.radius) << "}";
    }
    out << (t.points.empty() ? "],\n" : "\n  ],\n");
    out << "  \"columns\": [";
    for (int32_t x = 0; x < t.grid.width(); ++x) {
        // One text per x, with character y for cell (x, y). A column of height 4 with walls at y 0
        // and 3 becomes "1001". A cell value other than 1 is written as open.
        std::string column(static_cast<std::size_t>(t.grid.height()), '0');
        for (int32_t y = 0; y < t.grid.height(); ++y)
            if (t.grid.at(x, y) == 1) column[static_cast<std::size_t>(y)] = '1';
        out << (x ? ",\n    \"" : "\n    \"") << column << "\"";
    }
    out << "\n  ]\n}\n";
    return out.str();
}

namespace {

using Json = nlohmann::json;

// Reads the fields of a parsed template without ever throwing: each reader
// checks presence and type before it takes a value, and the first problem is
// kept as "field: what is wrong".
class FieldReader {
public:
    // Holds the first failure; unset as long as the reads succeed.
    std::optional<std::string> problem;

    // Returns false so that a reader can record the problem and give up in one statement.
    bool fail(const std::string& field, const std::string& what) {
        if (!problem) problem = field + ": " + what;
        return false;
    }
    // A number that fits a float; absent gives `fallback` when the field is optional.
    bool number(const Json& j, const char* key, const std::string& field, float& out,
                std::optional<float> fallback = std::nullopt) {
        const auto it = j.find(key);
        if (it == j.end()) {
            if (fallback) {
                out = *fallback;
                return true;
            }
            return fail(field, "missing (expected a number)");
        }
        if (!it->is_number()) return fail(field, "expected a number");
        const double v = it->get<double>();
        // Checked while still a double: 1e30 is well inside a float's range of about 3.4e38, so
        // the narrowing below cannot overflow.
        if (!std::isfinite(v) || std::fabs(v) > 1e30) return fail(field, "expected a number of a sensible size");
        out = static_cast<float>(v);
        return true;
    }
    // An absent optional field succeeds and leaves `out` untouched, so the caller's initial value
    // stands. A number written as 5.0 is refused, because JSON parsing stores it as a
    // floating-point value.
    bool whole(const Json& j, const char* key, const std::string& field, int32_t& out, bool optional = false) {
        const auto it = j.find(key);
        if (it == j.end()) return optional || fail(field, "missing (expected a whole number from 0 to 100000)");
        if (!it->is_number_integer()) return fail(field, "expected a whole number from 0 to 100000");
        // Unsigned and signed are read apart, so that a huge value cannot wrap into range.
        const bool inRange = it->is_number_unsigned() ? it->get<uint64_t>() <= 100000
                                                      : it->get<int64_t>() >= 0 && it->get<int64_t>() <= 100000;
        if (!inRange) return fail(field, "expected a whole number from 0 to 100000");
        out = static_cast<int32_t>(it->get<int64_t>());
        return true;
    }
    // Treats an absent field as `whole` does: when optional, `out` keeps its value.
    bool text(const Json& j, const char* key, const std::string& field, std::string& out, bool optional) {
        const auto it = j.find(key);
        if (it == j.end()) return optional || fail(field, "missing (expected a text)");
        if (!it->is_string()) return fail(field, "expected a text");
        out = it->get<std::string>();
        return true;
    }
};

} // namespace

// Works from the outside in: syntax, format and version, sizes, columns, outline count, points,
// then the source record. The template is moved into `load` only at the end, so a failure carries
// no partial value.
TemplateLoad parseCaveTemplate(std::string_view text, std::string_view fileName) {
    TemplateLoad load;
    const std::string file(fileName);
    auto fail = [&](const std::string& message, int line = 0) {
        load.error = CaveError(message, file, line);
        return load;
    };
    Json doc;
    try {
        doc = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // The library counts bytes from 1, hence the minus 1, and a byte of 0 must not wrap
        // around. This handler has to stand before the general one, because parse_error derives
        // from Json::exception.
        return fail("not valid JSON", lineOfOffset(text, e.byte > 0 ? e.byte - 1 : 0));
    } catch (const Json::exception&) {
        // A number too large for a double ("1e999") is refused as out of range.
        return fail("not valid JSON (a number out of range)");
    }
    if (!doc.is_object()) return fail("a cave template is a JSON object");
    auto failField = [&](const std::string& problem) { return fail(problem); };
    FieldReader read;
    std::string format;
    if (!read.text(doc, "format", "format", format, false)) return failField(*read.problem);
    if (format != "tether-cave-template") return fail("format: expected \"tether-cave-template\"");
    const auto version = doc.find("version");
    if (version == doc.end()) return fail("version: missing (this game reads version 1)");
    // The integer test is needed because the library compares numbers by value, so 1.0 would
    // otherwise equal 1.
    if (!version->is_number_integer() || *version != 1) return fail("version: unsupported (this game reads version 1)");

    CaveTemplate t;
    int32_t width = 0, height = 0;
    // The chain stops at the first field that fails, and that field's problem is the one reported.
    if (!read.text(doc, "name", "name", t.name, true) || !read.number(doc, "cellSize", "cellSize", t.cellSize) ||
        !read.whole(doc, "width", "width", width) || !read.whole(doc, "height", "height", height))
        return failField(*read.problem);
    if (!(t.cellSize >= kMinTemplateCellSize && t.cellSize <= kMaxTemplateCellSize))
        return failField("cellSize: expected a number from " + floatText(kMinTemplateCellSize) + " to " +
                         floatText(kMaxTemplateCellSize));
    // Checked before the grid is allocated: the cave's reach, then caps on cells and on bytes.
    if (static_cast<double>(std::max(width, height)) * t.cellSize / 2 > kMaxTemplateExtent)
        return failField("width, height: the cave reaches past " +
                         std::to_string(static_cast<int64_t>(kMaxTemplateExtent)) + " world units");
    // Widened before multiplying: each side may be up to 100000, and 100000 x 100000 =
    // 10,000,000,000 does not fit 32 bits.
    const int64_t cells = int64_t{width} * height;
    if (cells > kMaxGridCells || cells > kMaxTemplateCells || cells * 16 > kMaxTemplateBytes)
        return failField("width, height: a grid of " + std::to_string(width) + " x " + std::to_string(height) +
                         " cells is too large to hold");

    const auto columns = doc.find("columns");
    if (columns == doc.end()) return fail("columns: missing (expected a list of " + std::to_string(width) + ")");
    if (!columns->is_array() || columns->size() != static_cast<std::size_t>(width))
        return fail("columns: expected a list of " + std::to_string(width) + " columns");
    t.grid = Grid(width, height, 1);
    for (int32_t x = 0; x < width; ++x) {
        const Json& column = (*columns)[static_cast<std::size_t>(x)];
        const std::string field = "columns[" + std::to_string(x) + "]";
        if (!column.is_string()) return fail(field + ": expected a text of '0' and '1'");
        // Inside this loop `cells` is the column's text and hides the cell count of the same name
        // above. get_ref avoids copying the text.
        const std::string& cells = column.get_ref<const std::string&>();
        if (cells.size() != static_cast<std::size_t>(height))
            return fail(field + ": expected " + std::to_string(height) + " cells, found " +
                        std::to_string(cells.size()));
        for (int32_t y = 0; y < height; ++y) {
            const char c = cells[static_cast<std::size_t>(y)];
            if (c != '0' && c != '1') return fail(field + ": cell " + std::to_string(y) + ": expected '0' or '1'");
            // The digit test above guarantees 0 or 1 here, the two values the region and wall
            // tests look for.
            t.grid.at(x, y) = c - '0';
        }
    }
    // Every outline edge becomes a collider: a grid of fine detail everywhere (a checkerboard)
    // would take minutes to load, so such a cave is refused where its edges pass the cap.
    int64_t edges = 0;
    for (int32_t x = 0; x + 1 < width; ++x) {
        // Takes the pair of columns x and x + 1; the loop bound keeps the second one inside the
        // grid. The total is tested after each pair, so counting stops early, and the message
        // names the pair's second column.
        edges += outlineEdgesBetweenColumns(t.grid, x);
        if (edges > kMaxTemplateOutlineEdges)
            return fail("columns[" + std::to_string(x + 1) + "]: the walls' outlines pass " +
                            std::to_string(kMaxTemplateOutlineEdges) +
                            " edges by this column (a collider each; the baked caves have about 1,200)",
                        lineOfArrayElement(text, "columns", static_cast<std::size_t>(x + 1)));
    }

    // An absent list is accepted and leaves the template without points.
    if (const auto points = doc.find("points"); points != doc.end()) {
        if (!points->is_array()) return failField("points: expected a list");
        if (points->size() > kMaxTemplatePoints)
            return failField("points: " + std::to_string(points->size()) + " points, at most " +
                             std::to_string(kMaxTemplatePoints) + " are read");
        // The full longer side, twice the distance from the origin to that edge: 100 cells of size
        // 1 reach 50, and coordinates up to 100 are let through. This bounds the coordinates;
        // whether a point lies on the grid is tested in verifyCaveTemplate.
        const float extent = static_cast<float>(std::max(width, height)) * t.cellSize;
        for (const Json& p : *points) {
            // Each accepted point is appended, so the current size equals the index of the entry
            // being read.
            const std::string field = "points[" + std::to_string(t.points.size()) + "]";
            if (!p.is_object()) return fail(field + ": expected an object {\"x\", \"y\", \"radius\"}");
            TemplatePoint point;
            if (!read.number(p, "x", field + ".x", point.x) || !read.number(p, "y", field + ".y", point.y) ||
                !read.number(p, "radius", field + ".radius", point.radius, 0.0f))
                return failField(*read.problem);
            if (std::fabs(point.x) > extent || std::fabs(point.y) > extent)
                return failField(field + ": lies far outside the cave");
            // The limit is set in cells and scales with the cell size, so it bounds how many cells
            // clearanceCells visits for a point.
            if (point.radius < 0 || point.radius > kMaxTemplateRadiusCells * t.cellSize)
                return failField(field + ".radius: expected a number from 0 to " +
                                 floatText(kMaxTemplateRadiusCells * t.cellSize));
            t.points.push_back(point);
        }
    }
    if (const auto source = doc.find("source"); source != doc.end()) {
        // Only a record of how the cave was baked: the game does not use it, but
        // a wrongly typed value still says the file is not what it claims.
        if (!source->is_object()) return fail("source: expected an object");
        // Each field is optional, and an absent one keeps the value CaveTemplate starts with.
        if (!read.text(*source, "seedFile", "source.seedFile", t.seedFile, true) ||
            !read.whole(*source, "width", "source.width", t.sourceWidth, true) ||
            !read.whole(*source, "height", "source.height", t.sourceHeight, true) ||
            !read.whole(*source, "fill", "source.fill", t.sourceFill, true))
            return failField(*read.problem);
    }
    load.value = std::move(t);
    return load;
}

// The file is read under the same byte limit that the parser applies to its grid estimate. The
// path serves as the file name in errors from both the reading and the parsing.
TemplateLoad loadCaveTemplate(const std::string& path) {
    std::string text;
    if (auto error = readBoundedFile(path, static_cast<std::size_t>(kMaxTemplateBytes), text)) {
        TemplateLoad load;
        load.error = CaveError("cave template " + error->message, path);
        return load;
    }
    return parseCaveTemplate(text, path);
}

// Uses the same builder and cell size as widenForTravel, which measures its clearances on the mesh
// built with is2D true.
CaveMesh buildTemplateMesh(const CaveTemplate& t, bool is2D) { return buildCaveMesh(t.grid, t.cellSize, is2D); }

} // namespace cave
