#include "level/LevelLayout.h"

#include "platform/Log.h"
#include "platform/Resources.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace tether {

int enemyCount(Planet p) { return planetInfo(p).enemyCount; }

namespace {

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Finite and within the platform's transform bounds: physics never returns from nan.
bool parseNumber(const std::string& s, float& out) {
    float v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v) || std::fabs(v) > 1e6f) return false;
    out = v;
    return true;
}

// Level rows name a cave template: one the planet table's cave naming gives, or any "..._Cave".
bool isCaveTemplate(const std::string& name) {
    if (name.ends_with("_Cave")) return true;
    for (Planet p : kPlanets)
        for (int n = 1; n <= kLevelsPerPlanet; n += kLevelsPerGroup)
            if (name == caveTemplateName(p, n)) return true;
    return false;
}

bool parsePosition(const std::string& s, Position& out) {
    size_t comma = s.find(',');
    if (comma == std::string::npos) return false;
    return parseNumber(s.substr(0, comma), out.x) && parseNumber(s.substr(comma + 1), out.y);
}

// A field of positions separated by spaces; `expected` of them.
bool parsePositions(const std::string& field, size_t expected, const char* what, std::vector<Position>& out,
                    std::string& error) {
    std::istringstream in(field);
    out.clear();
    for (std::string w; in >> w;) {
        Position p;
        if (!parsePosition(w, p)) {
            error = std::string(what) + ": '" + w + "' is not a position x,y";
            return false;
        }
        out.push_back(p);
    }
    if (out.size() != expected) {
        error = "expected " + std::to_string(expected) + " " + what + ", found " + std::to_string(out.size());
        return false;
    }
    return true;
}

template <size_t N>
bool parseList(const std::string& field, const char* what, std::array<Position, N>& out, std::string& error) {
    std::vector<Position> v;
    if (!parsePositions(field, N, what, v, error)) return false;
    std::copy(v.begin(), v.end(), out.begin());
    return true;
}

bool parseRow(const std::vector<std::string>& f, Planet planet, LevelLayout& l, std::string& error) {
    if (f.size() != 12) {
        error = "expected 12 fields separated by '|', found " + std::to_string(f.size());
        return false;
    }
    float level;
    if (!parseNumber(f[0], level) || level < 1 || level > kLevelsPerPlanet || level != int(level)) {
        error = "level '" + f[0] + "' is not a level number 1 to 30";
        return false;
    }
    l.level = int(level);
    l.caveTemplate = f[1];
    if (l.caveTemplate.empty()) return error = "the cave template is empty", false;
    if (!isCaveTemplate(l.caveTemplate)) return error = "'" + l.caveTemplate + "' is not a cave template", false;
    if (!parseNumber(f[2], l.turn)) return error = "turn '" + f[2] + "' is not a number", false;
    std::vector<Position> one;
    if (!parsePositions(f[3], 1, "start position", one, error)) return false;
    l.start = one[0];
    if (!parsePositions(f[4], 1, "ball position", one, error)) return false;
    l.ball = one[0];
    if (!parsePositions(f[5], 1, "coin spawn position", one, error)) return false;
    l.coinSpawn = one[0];
    if (!parsePositions(f[6], size_t(enemyCount(planet)), "enemy positions", l.enemies, error)) return false;
    if (!parseList(f[7], "ball respawn positions", l.ballRespawns, error)) return false;
    if (!parsePositions(f[8], 1, "goal position", one, error)) return false;
    l.goal = one[0];
    return parseList(f[9], "goal list positions", l.goalList, error) &&
           parseList(f[10], "heal list positions", l.healList, error) &&
           parseList(f[11], "coin list positions", l.coinList, error);
}

} // namespace

LayoutTable parseLayouts(const std::string& text, const std::string& fileName, Planet planet) {
    LayoutTable table;
    std::istringstream in(text);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;
        std::vector<std::string> fields;
        std::istringstream row(t);
        for (std::string f; std::getline(row, f, '|');) fields.push_back(trim(f));
        if (!t.empty() && t.back() == '|') fields.push_back("");
        LevelLayout l;
        std::string error;
        if (!parseRow(fields, planet, l, error)) {
            table.errors.push_back(fileName + ":" + std::to_string(n) + ": " + error);
            continue;
        }
        if (table.levels.count(l.level)) {
            table.errors.push_back(fileName + ":" + std::to_string(n) + ": level " + std::to_string(l.level) +
                                   " is laid out twice; the first row stands");
            continue;
        }
        table.levels[l.level] = std::move(l);
    }
    if (table.levels.empty() && table.errors.empty()) table.errors.push_back(fileName + ": no level rows (the file is empty or holds only notes)");
    return table;
}

namespace {
std::map<Planet, LayoutTable>& cache() {
    static std::map<Planet, LayoutTable> c;
    return c;
}
} // namespace

const LayoutTable& layouts(Planet p, const Resources& res, Log& log) {
    auto it = cache().find(p);
    if (it != cache().end()) return it->second;
    std::string file = planetInfo(p).layoutFile;
    std::string error;
    LayoutTable table;
    if (auto text = res.readText(file, &error)) table = parseLayouts(*text, file, p);
    else if (p == Planet::Vulcan) table.errors.push_back(error);  // the other planets come later
    for (auto& e : table.errors) log.line(e);
    return cache()[p] = std::move(table);
}

const LevelLayout* findLayout(Planet p, const std::optional<std::string>& selected, const Resources& res, Log& log) {
    if (!selected) return nullptr;
    const LayoutTable& t = layouts(p, res, log);
    for (auto& [level, layout] : t.levels)
        if (*selected == std::to_string(level)) return &layout;
    return nullptr;
}

void clearLayoutCache() { cache().clear(); }

} // namespace tether
