// layoutgen: proposes level layout rows from a baked cave.
//
//   layoutgen PLANET LEVEL... [--assets DIR] [--seed N] [--write] [--replace]
//
// PLANET is wind, water, light or dark (or vulcan); LEVEL a level number, "missing" for
// every level the planet's layout file has no row for, or "scene" for the scene row (the
// places of the play scene itself, which Wind level 1 keeps). For each level the tool loads the
// level's cave as the game turns it and lets the game's layout designer (level/LayoutDesigner.h)
// place the level's objects within the planet's coordinate bounds.
// Rows go to stdout; --write puts them into assets/layouts/<planet>.txt (a level that already
// has a row keeps it unless --replace). The same seed and cave give the same row, so a row
// can be made again. Afterwards: tools/bake/make_bake_list.py, cavebake, and the level check.
#include "CaveClearance.h"
#include "CaveTemplate.h"
#include "level/LayoutDesigner.h"
#include "level/LevelLayout.h"
#include "platform/Options.h"
#include "state/Planet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using cave::Vec2;
using tether::Planet;

namespace {

std::optional<Planet> planetNamed(const std::string& s) {
    for (Planet p : tether::kPlanets) {
        std::string n = tether::planetName(p);
        std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (n == s) return p;
    }
    return std::nullopt;
}

std::string fmt(tether::Position p) {
    std::ostringstream o;
    o << p.x << "," << p.y;
    return o.str();
}

std::string list(const auto& positions) {
    std::string s;
    for (const tether::Position& p : positions) s += (s.empty() ? "" : " ") + fmt(p);
    return s;
}

std::string row(const tether::LevelLayout& l) {
    std::ostringstream turn;
    turn << l.turn;
    std::vector<tether::Position> enemies;
    for (const tether::EnemyPlace& e : l.enemies) enemies.push_back(*e.at);
    std::vector<std::string> f{std::to_string(l.level), l.caveTemplate,        turn.str(),
                               fmt(*l.start),           fmt(*l.ball),          fmt(*l.coinSpawn),
                               list(enemies),           list(*l.ballRespawns), fmt(*l.goal),
                               list(l.goalList),        list(l.healList),      list(l.coinList)};
    if (l.shieldList) f.push_back(list(*l.shieldList));
    std::string s;
    for (const std::string& x : f) s += (s.empty() ? "" : " | ") + x;
    return s;
}

bool readFile(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// Rows in level order: the file's comments and scene row first, then one row per level, then
// the comments that followed the rows (the fixed-row line).
void writeRows(const fs::path& path, const std::string& text, const std::map<int, std::string>& rows, bool replace) {
    std::istringstream in(text);
    std::vector<std::string> head, tail;
    std::map<int, std::string> levels;
    bool sceneWritten = false;
    for (std::string line; std::getline(in, line);) {
        std::string t = line.substr(0, line.find('|'));
        t.erase(0, t.find_first_not_of(" \t"));
        if (!t.empty() && std::isdigit(static_cast<unsigned char>(t[0]))) {
            levels[std::stoi(t)] = line;
        } else if (t.rfind("scene", 0) == 0 && rows.count(0)) {
            head.push_back(rows.at(0)); // asked for by name, so it replaces the old one
            sceneWritten = true;
        } else {
            (levels.empty() ? head : tail).push_back(line);
        }
    }
    if (rows.count(0) && !sceneWritten) head.push_back(rows.at(0));
    for (const auto& [level, r] : rows)
        if (level > 0 && (replace || !levels.count(level))) levels[level] = r;
    std::ofstream out(path, std::ios::binary);
    for (const std::string& h : head) out << h << "\n";
    for (const auto& [level, r] : levels) out << r << "\n";
    for (const std::string& t : tail) out << t << "\n";
}

} // namespace

int main(int argc, char** argv) {
    fs::path assets = TETHER_SOURCE_ASSETS;
    uint32_t seed = 1;
    bool write = false, replace = false;
    std::vector<std::string> rest;
    tether::options::Reader args("layoutgen", argc, argv);
    for (std::string arg; args.next(arg);) {
        bool ok = true;
        std::string dir;
        if (arg == "--assets") {
            ok = args.value(dir);
            assets = dir;
        } else if (arg == "--seed") ok = args.seed(seed);
        else if (arg == "--write") write = true;
        else if (arg == "--replace") replace = true;
        else if (arg.starts_with("--")) ok = args.fail("unknown option '" + arg + "'");
        else rest.push_back(arg); // the planet, then levels: "3 8", "missing" or "scene"
        if (!ok) {
            std::cerr << args.error() << "\n";
            return 1;
        }
    }
    if (rest.size() < 2) {
        std::cerr << "usage: layoutgen PLANET LEVEL...|missing [--assets DIR] [--seed N] [--write] [--replace]\n";
        return 1;
    }
    std::optional<Planet> planet = planetNamed(rest[0]);
    if (!planet) {
        std::cerr << "layoutgen: unknown planet \"" << rest[0] << "\"\n";
        return 1;
    }
    const std::string layoutFile = tether::planetDef(*planet).layoutFile;
    const fs::path layoutPath = assets / layoutFile;
    std::string text;
    readFile(layoutPath, text); // a planet without a file yet has no rows
    const tether::LayoutTable table = tether::parseLayouts(text, layoutFile, *planet);
    for (const std::string& e : table.errors) std::cerr << e << "\n";

    std::vector<int> levels;
    for (size_t i = 1; i < rest.size(); ++i) {
        if (rest[i] == "scene") {
            levels.push_back(0); // the scene row, see below
            continue;
        }
        if (rest[i] == "missing") {
            for (int n = 1; n <= tether::kLevelsPerPlanet; ++n)
                if (!table.levels.count(n)) levels.push_back(n);
            continue;
        }
        long long n = 0;
        if (!tether::options::whole(rest[i], 1, tether::kLevelsPerPlanet, n)) {
            std::cerr << "layoutgen: \"" << rest[i] << "\" is not a level 1 to 30\n";
            return 1;
        }
        levels.push_back(int(n));
    }

    // The scene's own enemies that no level places (Wind's fourth) stand on every level.
    std::vector<Vec2> occupied;
    if (table.scene)
        for (size_t i = size_t(tether::enemyCount(*planet)); i < table.scene->enemies.size(); ++i)
            occupied.push_back({table.scene->enemies[i].x, table.scene->enemies[i].y});

    std::map<int, std::string> rows;
    int failed = 0;
    for (int wanted : levels) {
        // "scene": the play scene's own places, which a level 1 that places nothing but its
        // coin spawner (Wind) uses as its layout. They are designed in level 1's cave, around
        // level 1's fixed lists; the scene's coin spawn and extra enemies stay as they are.
        const bool sceneRow = wanted == 0;
        const int level = sceneRow ? 1 : wanted;
        const tether::LevelLayout* fixedOne = sceneRow && table.levels.count(1) ? &table.levels.at(1) : nullptr;
        if (sceneRow && (!fixedOne || !table.scene)) {
            std::cerr << "layoutgen: the scene row is designed around level 1's row and an existing scene row\n";
            ++failed;
            continue;
        }
        std::vector<Vec2> around = occupied;
        if (fixedOne)
            for (const auto* list : {&fixedOne->goalList, &fixedOne->healList, &fixedOne->coinList})
                for (const tether::Position& p : *list) around.push_back({p.x, p.y});
        const std::string caveName = tether::caveTemplateName(*planet, level);
        const float turn = tether::caveTurn(*planet, level);
        const cave::TemplateLoad t = cave::loadCaveTemplate((assets / "caves" / (caveName + ".json")).string());
        if (!t.value) {
            std::cerr << "layoutgen: level " << level << ": " << (t.error ? t.error->text() : caveName) << "\n";
            ++failed;
            continue;
        }
        // The walls as the level sees them: the cave turned about its origin.
        const cave::CaveMesh mesh = cave::buildTemplateMesh(*t.value, true);
        const float a = turn * 3.14159265f / 180;
        std::vector<cave::Segment> walls;
        for (const cave::Segment& s : cave::segmentsOfChains(mesh.edgeColliders)) {
            auto turned = [&](Vec2 p) {
                return Vec2{p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a)};
            };
            walls.push_back({turned(s.a), turned(s.b)});
        }
        const tether::PlanetDesignBounds bounds = tether::designBoundsOf(*planet);
        tether::LevelLayout l;
        l.level = level;
        l.caveTemplate = caveName;
        l.turn = turn;
        std::string why;
        if (!tether::designLayout(std::move(walls), level <= tether::kLevelsPerGroup ? bounds.own : bounds.shared,
                                  seed * 7919u + uint32_t(level) * 104729u + uint32_t(*planet), *planet, around, l,
                                  why)) {
            std::cerr << "layoutgen: " << rest[0] << " level " << level << " (" << caveName << ", turn " << turn
                      << "): " << why << "\n";
            ++failed;
            continue;
        }
        if (sceneRow) {
            const tether::ScenePlaces& own = *table.scene;
            std::vector<tether::Position> enemies;
            for (const tether::EnemyPlace& e : l.enemies) enemies.push_back(*e.at);
            for (size_t i = enemies.size(); i < own.enemies.size(); ++i) enemies.push_back(own.enemies[i]);
            std::string r = "scene | - | - | " + fmt(*l.start) + " | " + fmt(*l.ball) + " | " + fmt(own.coinSpawn) +
                            " | " + list(enemies) + " | " + list(*l.ballRespawns) + " | " + fmt(*l.goal) +
                            " | - | - | -";
            if (tether::planetDef(*planet).shieldPickup) r += " | -";
            rows[0] = r;
        } else {
            rows[level] = row(l);
        }
        std::cout << rows[wanted] << "\n";
    }
    if (write && !rows.empty()) {
        writeRows(layoutPath, text, rows, replace);
        std::cerr << "layoutgen: wrote " << rows.size() << " rows into " << layoutPath.string() << "\n";
    }
    return failed ? 1 : 0;
}
