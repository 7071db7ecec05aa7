// cavegen: runs one cave generation from a seed file and prints every stage as one JSON object,
// so a generation can be inspected or compared cell by cell.
//
//   cavegen --seed-file F --width W --height H --fill P [--square-size S] [--wall-mode]
//           [--literal-search]
//
// Exit codes: 0 done, 1 bad arguments or unreadable seed file, 2 the generation failed (the JSON
// then carries "error" and the stages that were done).
#include "CaveGenerator.h"
#include "CaveTemplate.h"
#include "platform/Options.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

using Json = nlohmann::ordered_json;

// Runs the cave generator once and writes its intermediate results to stdout as a single line of
// JSON, with messages kept to stderr. main collects the options, loads the seed text into a
// MapGenerator, runs GenerateMap and copies out the stages the run completed, using the small
// helpers to turn grids, coordinates and floats into JSON. Errors before the run give no JSON at
// all; an error during it still prints what was finished.
void usage() {
    std::cerr << "usage: cavegen --seed-file F --width W --height H --fill P [--square-size S]"
                 " [--wall-mode] [--literal-search]\n";
}

// Floats are printed as their shortest exact text, so "0.1" stays 0.1 and not 0.100000001.
Json number(float value) {
    const std::string text = cave::floatText(value);
    // Parsing the text stores the double nearest to "0.1", where converting the float directly
    // would carry its rounding error into the output. Text that is no JSON number would throw
    // here.
    return Json::parse(text);
}

// The outer array runs over x, so a cell is read as [x][y]: a grid 3 wide and 2 high gives three
// arrays of two values. Shown as text, the cave appears with its axes swapped.
Json gridJson(const cave::Grid& grid) {
    Json columns = Json::array();
    for (int32_t x = 0; x < grid.width(); ++x) {
        Json column = Json::array();
        for (int32_t y = 0; y < grid.height(); ++y) column.push_back(grid.at(x, y));
        columns.push_back(std::move(column));
    }
    return columns;
}

Json coordJson(cave::Coord c) { return Json::array({c.tileX, c.tileY}); }

} // namespace

int main(int argc, char** argv) {
    std::string seedFile;
    int32_t width = 0;
    int32_t height = 0;
    int32_t fill = 0;
    float squareSize = 1.0f;
    bool wallMode = false;
    bool literal = false;
    // Separate flags are needed because 0 is an accepted value for width, height and fill, so the
    // defaults cannot show that an option was left out.
    bool haveSeed = false, haveWidth = false, haveHeight = false, haveFill = false;

    tether::options::Reader args("cavegen", argc, argv);
    for (std::string arg; args.next(arg);) {
        bool ok = true;
        if (arg == "--seed-file") {
            // One assignment sets both flags, so an option counts as given only when its value was
            // read.
            ok = haveSeed = args.value(seedFile);
        } else if (arg == "--width") {
            ok = haveWidth = args.whole(0, INT32_MAX, width);
        } else if (arg == "--height") {
            ok = haveHeight = args.whole(0, INT32_MAX, height);
        } else if (arg == "--fill") {
            ok = haveFill = args.whole(0, 100, fill);
        } else if (arg == "--square-size") {
            // The same bounds as a cave template's cell size: nan, inf or 1e38 would
            // make a mesh of infinite coordinates.
            double size = 0;
            ok = args.number(cave::kMinTemplateCellSize, cave::kMaxTemplateCellSize, size);
            // After a failed read this value does not matter, as the !ok branch returns before it
            // is used.
            squareSize = float(size);
        } else if (arg == "--wall-mode") {
            wallMode = true;
        } else if (arg == "--literal-search") {
            literal = true;
        } else if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        } else {
            ok = args.fail("unknown argument \"" + arg + "\"");
        }
        if (!ok) {
            std::cerr << args.error() << "\n";
            usage();
            return 1;
        }
    }
    if (!haveSeed || !haveWidth || !haveHeight || !haveFill) {
        usage();
        return 1;
    }

    std::string text;
    if (auto error = cave::readBoundedFile(seedFile, cave::kMaxSeedFileBytes, text)) {
        // The message is used without the error's own text(), so the path and the words "seed
        // file" are added here.
        std::cerr << "cavegen: " << seedFile << ": seed file " << error->message << "\n";
        return 1;
    }
    cave::MapGenerator generator;
    generator.width = width;
    generator.height = height;
    generator.randomFillPercent = fill;
    if (auto error = generator.loadSeedText(text, seedFile)) {
        std::cerr << "cavegen: " << error->text() << "\n";
        return 1;
    }

    // The second argument is the reverse of --wall-mode, so it is true unless that option was
    // given.
    const cave::CaveGeneration run = generator.GenerateMap(
        squareSize, !wallMode, 0.0f, literal ? cave::RoomSearch::Literal : cave::RoomSearch::Fast);

    // An ordered object keeps keys in the order they are added, so two runs can be compared as
    // plain text.
    Json out;
    out["width"] = width;
    out["height"] = height;
    out["fill"] = fill;
    out["squareSize"] = number(squareSize);
    out["wallMode"] = wallMode;
    // A stage's keys appear only once it is done, so a reader must test for them. A run that fails
    // with stagesDone at 2 has "filled", "smoothed" and "error", but no "processed" or "rooms".
    if (run.stagesDone >= 1) out["filled"] = gridJson(run.filled);
    if (run.stagesDone >= 2) out["smoothed"] = gridJson(run.smoothed);
    if (run.stagesDone >= 3) {
        out["processed"] = gridJson(run.processed);
        Json rooms = Json::array();
        for (const cave::Room& room : run.rooms) {
            // A room's edge tiles are given only as a count, while passages carry the coordinates
            // of both end tiles.
            rooms.push_back(
                Json{{"size", room.roomSize}, {"main", room.isMainRoom}, {"edgeTiles", room.edgeTiles.size()}});
        }
        out["rooms"] = std::move(rooms);
        Json passages = Json::array();
        for (const cave::Passage& p : run.passages) {
            passages.push_back(Json{{"roomA", p.roomA},
                                    {"roomB", p.roomB},
                                    {"tileA", coordJson(p.tileA)},
                                    {"tileB", coordJson(p.tileB)}});
        }
        out["passages"] = std::move(passages);
    }
    if (run.stagesDone >= 4) {
        out["bordered"] = gridJson(run.bordered);
        const cave::CaveMesh& mesh = run.mesh;
        out["vertexCount"] = mesh.cave.vertices.size();
        // The list is flat, with three vertex indices to a triangle: 12 indices make 4 triangles.
        // "triangles" itself is printed in that flat form.
        out["triangleCount"] = mesh.cave.triangles.size() / 3;
        out["triangles"] = mesh.cave.triangles;
        out["checkedVertices"] = mesh.checkedVertexCount;
        out["outlines"] = mesh.outlines;
        // Either the colliders or the wall counts are printed, by what the mesh says of itself and
        // not by the option.
        if (mesh.is2D) {
            Json colliders = Json::array();
            for (const auto& points : mesh.edgeColliders) {
                Json list = Json::array();
                // Collider points go through number() like the square size, so their text is short
                // and exact as well.
                for (const cave::Vec2& p : points) list.push_back(Json::array({number(p.x), number(p.y)}));
                colliders.push_back(std::move(list));
            }
            out["colliders"] = std::move(colliders);
        } else {
            out["wallVertexCount"] = mesh.walls.vertices.size();
            out["wallTriangleCount"] = mesh.walls.triangles.size() / 3;
        }
    }
    // The error goes into the JSON and to stderr, and the object is still printed before the exit
    // code of 2.
    if (run.error) {
        out["error"] = run.error->text();
        std::cerr << "cavegen: " << run.error->text() << "\n";
    }
    std::cout << out.dump() << "\n";
    return run.error ? 2 : 0;
}
