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

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

using Json = nlohmann::ordered_json;

void usage() {
    std::cerr << "usage: cavegen --seed-file F --width W --height H --fill P [--square-size S]"
                 " [--wall-mode] [--literal-search]\n";
}

bool parseInt(const std::string& text, int32_t& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool parseFloat(const std::string& text, float& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Floats are printed as their shortest exact text, so "0.1" stays 0.1 and not 0.100000001.
Json number(float value) {
    const std::string text = cave::floatText(value);
    return Json::parse(text);
}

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
    bool haveSeed = false, haveWidth = false, haveHeight = false, haveFill = false;

    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::cerr << "cavegen: " << name << " needs a value\n";
                std::exit(1);
            }
            return argv[++i];
        };
        auto intValue = [&](const char* name, int32_t& out) {
            const std::string text = value(name);
            if (!parseInt(text, out)) {
                std::cerr << "cavegen: " << name << " expects a whole number, got \"" << text << "\"\n";
                std::exit(1);
            }
        };
        if (arg == "--seed-file") {
            seedFile = value("--seed-file");
            haveSeed = true;
        } else if (arg == "--width") {
            intValue("--width", width);
            haveWidth = true;
        } else if (arg == "--height") {
            intValue("--height", height);
            haveHeight = true;
        } else if (arg == "--fill") {
            intValue("--fill", fill);
            if (fill < 0 || fill > 100) {
                std::cerr << "cavegen: --fill expects a percentage from 0 to 100, got " << fill << "\n";
                return 1;
            }
            haveFill = true;
        } else if (arg == "--square-size") {
            const std::string text = value("--square-size");
            // The same bounds as a cave template's cell size: nan, inf or 1e38 would
            // make a mesh of infinite coordinates.
            if (!parseFloat(text, squareSize) || !(squareSize >= cave::kMinTemplateCellSize) ||
                !(squareSize <= cave::kMaxTemplateCellSize)) {
                std::cerr << "cavegen: --square-size expects a number from "
                          << cave::floatText(cave::kMinTemplateCellSize) << " to "
                          << cave::floatText(cave::kMaxTemplateCellSize) << ", got \"" << text << "\"\n";
                return 1;
            }
        } else if (arg == "--wall-mode") {
            wallMode = true;
        } else if (arg == "--literal-search") {
            literal = true;
        } else if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        } else {
            std::cerr << "cavegen: unknown argument \"" << arg << "\"\n";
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

    const cave::CaveGeneration run = generator.GenerateMap(
        squareSize, !wallMode, 0.0f, literal ? cave::RoomSearch::Literal : cave::RoomSearch::Fast);

    Json out;
    out["width"] = width;
    out["height"] = height;
    out["fill"] = fill;
    out["squareSize"] = number(squareSize);
    out["wallMode"] = wallMode;
    if (run.stagesDone >= 1) out["filled"] = gridJson(run.filled);
    if (run.stagesDone >= 2) out["smoothed"] = gridJson(run.smoothed);
    if (run.stagesDone >= 3) {
        out["processed"] = gridJson(run.processed);
        Json rooms = Json::array();
        for (const cave::Room& room : run.rooms) {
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
        out["triangleCount"] = mesh.cave.triangles.size() / 3;
        out["triangles"] = mesh.cave.triangles;
        out["checkedVertices"] = mesh.checkedVertexCount;
        out["outlines"] = mesh.outlines;
        if (mesh.is2D) {
            Json colliders = Json::array();
            for (const auto& points : mesh.edgeColliders) {
                Json list = Json::array();
                for (const cave::Vec2& p : points) list.push_back(Json::array({number(p.x), number(p.y)}));
                colliders.push_back(std::move(list));
            }
            out["colliders"] = std::move(colliders);
        } else {
            out["wallVertexCount"] = mesh.walls.vertices.size();
            out["wallTriangleCount"] = mesh.walls.triangles.size() / 3;
        }
    }
    if (run.error) {
        out["error"] = run.error->text();
        std::cerr << "cavegen: " << run.error->text() << "\n";
    }
    std::cout << out.dump() << "\n";
    return run.error ? 2 : 0;
}
