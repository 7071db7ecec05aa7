/*
 * Reads the planets' layout files: each text row, split at '|', becomes a level's layout or the
 * planet's one scene row, and a bad row becomes an error while reading goes on. layouts keeps one
 * parsed table per planet, findLayout picks a level from it, and whyNoLayout words the reason when
 * there is none. A dash in a row leaves a place open; findLayout returns the row with such gaps,
 * and resolvedLayout is the separate step that fills them from the scene row.
 */
#include "level/LevelLayout.h"

#include "platform/Log.h"
#include "platform/Portability.h"
#include "platform/Resources.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

namespace tether {

int enemyCount(Planet p) { return planetDef(p).enemyCount; }

namespace {

// Carriage returns go too, so a file with Windows line ends gives the same fields. Text that is
// all blanks gives an empty string.
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Finite and within the platform's transform bounds: physics never returns from nan.
bool parseNumber(const std::string& s, float& out) {
    float v = 0;
    // `out` is written only after every check has passed, so a refused number leaves the caller's
    // value alone.
    if (!parseFloatingPoint(s, v) || !std::isfinite(v) || std::fabs(v) > 1e6f) return false;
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
    // x is stored before y is read, so on failure `out` may be half filled; callers must drop it
    // when this returns false.
    return parseNumber(s.substr(0, comma), out.x) && parseNumber(s.substr(comma + 1), out.y);
}

// A field of positions separated by spaces; `expected` of them.
bool parsePositions(const std::string& field, size_t expected, const char* what, std::vector<Position>& out,
                    std::string& error) {
    std::istringstream in(field);
    out.clear();
    // Words end at white space, so a position must be written without any: '3, 4' arrives as '3,'
    // and '4' and is refused.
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
    // Parsed into a vector first: the array changes only once exactly N positions have been read,
    // which also makes the copy below fit.
    std::vector<Position> v;
    if (!parsePositions(field, N, what, v, error)) return false;
    std::copy(v.begin(), v.end(), out.begin());
    return true;
}

// "-" (or an en dash, as the level design writes it) leaves the object where the scene put it.
bool isDash(const std::string& s) { return s == "-" || s == "\u2013"; }

bool parseOne(const std::string& field, const char* what, Position& out, std::string& error) {
    std::vector<Position> one;
    if (!parsePositions(field, 1, what, one, error)) return false;
    out = one[0];
    return true;
}

bool parseOptional(const std::string& field, const char* what, std::optional<Position>& out, std::string& error) {
    out.reset();
    // A dash is a success with `out` left empty, which resolvedLayout later reads as a gap to
    // fill.
    if (isDash(field)) return true;
    Position p;
    if (!parseOne(field, what, p, error)) return false;
    out = p;
    return true;
}

// Enemies: a position each, "-" for one the level does not place, "hidden" after a
// position for one that is placed and then deactivated; or "-" alone for none at all.
bool parseEnemies(const std::string& field, size_t expected, std::vector<EnemyPlace>& out, std::string& error) {
    out.clear();
    if (isDash(field)) return true;
    std::istringstream in(field);
    for (std::string w; in >> w;) {
        if (w == "hidden") {
            // Refuses 'hidden' as the first word, after a dash, or twice for the same enemy.
            if (out.empty() || !out.back().at || out.back().hidden)
                return error = "enemy positions: 'hidden' must follow a position", false;
            out.back().hidden = true;
            continue;
        }
        EnemyPlace e;
        if (!isDash(w)) {
            Position p;
            if (!parsePosition(w, p)) return error = "enemy positions: '" + w + "' is not a position x,y", false;
            e.at = p;
        }
        out.push_back(e);
    }
    // Dashes count as enemies and 'hidden' does not: '3,4 hidden - 5,6' makes three entries, the
    // second without a position.
    if (out.size() != expected) {
        error = "expected " + std::to_string(expected) + " enemy positions, found " + std::to_string(out.size());
        return false;
    }
    return true;
}

bool parseSceneRow(const std::vector<std::string>& f, Planet planet, ScenePlaces& s, std::string& error) {
    // Only fields 3 to 8, counted from 0, hold scene places; the rest must be dashes. The message
    // counts from 1, so a turn given in f[2] is reported as field 3.
    for (size_t i = 1; i < f.size(); ++i)
        if ((i < 3 || i > 8) && !isDash(f[i]))
            return error = "the scene row has no cave, turn or lists: field " + std::to_string(i + 1) + " must be '-'",
                   false;
    if (!parseOne(f[3], "start position", s.start, error) || !parseOne(f[4], "ball position", s.ball, error) ||
        !parseOne(f[5], "coin spawn position", s.coinSpawn, error))
        return false;
    std::istringstream in(f[6]);
    s.enemies.clear();
    for (std::string w; in >> w;) {
        Position p;
        if (!parsePosition(w, p)) return error = "enemy positions: '" + w + "' is not a position x,y", false;
        s.enemies.push_back(p);
    }
    // A minimum, unlike the exact count in level rows: the scene may hold more enemies than a
    // level row lists, and resolvedLayout adds the extra ones.
    if (s.enemies.size() < size_t(enemyCount(planet))) {
        error = "the scene row needs at least " + std::to_string(enemyCount(planet)) + " enemy positions, found " +
                std::to_string(s.enemies.size());
        return false;
    }
    return parseList(f[7], "ball respawn positions", s.ballRespawns, error) &&
           parseOne(f[8], "goal position", s.goal, error);
}

bool parseShieldList(const std::vector<std::string>& f, LevelLayout& l, std::string& error) {
    l.shieldList.reset();
    // parseLayouts has already checked the field count for the planet, so a row of 12 fields
    // belongs to a planet without a shield pickup.
    if (f.size() < 13) return true;
    PositionList<2> s{};
    if (!parseList(f[12], "shield list positions", s, error)) return false;
    l.shieldList = s;
    return true;
}

bool parseRow(const std::vector<std::string>& f, Planet planet, LevelLayout& l, std::string& error) {
    float level;
    // parseNumber comes first: it bounds the value, so the conversion to int cannot overflow. A
    // level of 2.5 is refused because it differs from 2.
    if (!parseNumber(f[0], level) || level != int(level) || level < 1 || level > kLevelsPerPlanet) {
        error = "level '" + f[0] + "' is not a level number 1 to 30 (or 'scene')";
        return false;
    }
    l.level = int(level);
    l.caveTemplate = f[1];
    if (l.caveTemplate.empty() || isDash(l.caveTemplate)) return error = "the cave template is empty", false;
    if (!isCaveTemplate(l.caveTemplate)) return error = "'" + l.caveTemplate + "' is not a cave template", false;
    if (!parseNumber(f[2], l.turn)) return error = "turn '" + f[2] + "' is not a number", false;
    if (!parseOptional(f[3], "start position", l.start, error) ||
        !parseOptional(f[4], "ball position", l.ball, error) ||
        !parseOptional(f[5], "coin spawn position", l.coinSpawn, error))
        return false;
    if (!parseEnemies(f[6], size_t(enemyCount(planet)), l.enemies, error)) return false;
    l.ballRespawns.reset();
    if (!isDash(f[7])) {
        std::array<Position, 3> r{};
        if (!parseList(f[7], "ball respawn positions", r, error)) return false;
        l.ballRespawns = r;
    }
    // The goal may be a dash, but the lists may not: parseList takes a dash for a malformed
    // position.
    return parseOptional(f[8], "goal position", l.goal, error) &&
           parseList(f[9], "goal list positions", l.goalList, error) &&
           parseList(f[10], "heal list positions", l.healList, error) &&
           parseList(f[11], "coin list positions", l.coinList, error) && parseShieldList(f, l, error);
}

} // namespace

// Works on a copy, so the cached table keeps its gaps. Only places the level row left open are
// taken from the scene row; the goal, heal, coin and shield lists stay the row's own, and without
// a scene row nothing is filled.
LevelLayout resolvedLayout(const LayoutTable& t, const LevelLayout& l) {
    LevelLayout r = l;
    if (!t.scene) return r;
    const ScenePlaces& s = *t.scene;
    if (!r.start) r.start = s.start;
    if (!r.ball) r.ball = s.ball;
    if (!r.coinSpawn) r.coinSpawn = s.coinSpawn;
    if (!r.ballRespawns) r.ballRespawns = s.ballRespawns;
    if (!r.goal) r.goal = s.goal;
    // Grows the list and never shrinks it. A row with three enemies and a scene with five gives
    // five entries, the last two at the scene's places; a row whose enemy field is a lone dash
    // gets all five from the scene.
    r.enemies.resize(std::max(r.enemies.size(), s.enemies.size()));
    for (size_t i = 0; i < r.enemies.size() && i < s.enemies.size(); ++i)
        if (!r.enemies[i].at) r.enemies[i].at = s.enemies[i];
    return r;
}

LayoutTable parseLayouts(const std::string& text, const std::string& fileName, Planet planet) {
    LayoutTable table;
    std::istringstream in(text);
    std::string line;
    // n also counts blank lines and notes, so the number in an error matches the line in the file.
    for (int n = 1; std::getline(in, line); ++n) {
        std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;
        std::vector<std::string> fields;
        std::istringstream row(t);
        for (std::string f; std::getline(row, f, '|');) fields.push_back(trim(f));
        // getline yields no last empty field after a closing '|': 'a|b|' would give two fields
        // instead of three, and the count check below would be wrong.
        if (!t.empty() && t.back() == '|') fields.push_back("");
        std::string error;
        std::string where = fileName + ":" + std::to_string(n) + ": ";
        // The rows of a planet with a shield pickup end with its list.
        const size_t expected = planetDef(planet).shieldPickup ? 13 : 12;
        if (fields.size() != expected) {
            table.errors.push_back(where + "expected " + std::to_string(expected) + " fields separated by '|', found " +
                                   std::to_string(fields.size()));
            continue;
        }
        if (fields[0] == "scene") {
            ScenePlaces s;
            if (table.scene) table.errors.push_back(where + "a second scene row; the first stands");
            else if (!parseSceneRow(fields, planet, s, error)) table.errors.push_back(where + error);
            else table.scene = std::move(s);
            continue;
        }
        LevelLayout l;
        if (!parseRow(fields, planet, l, error)) {
            table.errors.push_back(fileName + ":" + std::to_string(n) + ": " + error);
            // parseRow reads the level number first: a row refused later still names its level.
            if (l.level > 0) table.refused.emplace(l.level, table.errors.back());
            continue;
        }
        // Only accepted rows are in `levels`, so a good row still counts after a refused one for
        // the same level.
        if (table.levels.count(l.level)) {
            table.errors.push_back(fileName + ":" + std::to_string(n) + ": level " + std::to_string(l.level) +
                                   " is laid out twice; the first row stands");
            continue;
        }
        table.levels[l.level] = std::move(l);
    }
    // A file with just a scene row gets this error too, since `levels` is still empty.
    if (table.levels.empty() && table.errors.empty())
        table.errors.push_back(fileName + ": no level rows (the file is empty or holds only notes)");
    return table;
}

namespace {
std::map<Planet, LayoutTable>& cache() {
    static std::map<Planet, LayoutTable> c;
    return c;
}
} // namespace

// Reads and parses on the first call for a planet; later calls return the stored table without
// touching `res` or `log`. A failed read is stored as well, so its error is logged once and the
// file is not tried again until clearLayoutCache.
const LayoutTable& layouts(Planet p, const Resources& res, Log& log) {
    auto it = cache().find(p);
    if (it != cache().end()) return it->second;
    std::string file = planetDef(p).layoutFile;
    std::string error;
    LayoutTable table;
    if (auto text = res.readText(file, &error)) table = parseLayouts(*text, file, p);
    else table.errors.push_back(error);
    for (auto& e : table.errors) log.line(e);
    // Adding another planet to a std::map leaves existing entries in place, so references handed
    // out earlier stay valid.
    return cache()[p] = std::move(table);
}

// Goes from the most specific reason to the least: this level's refused row, then the first error
// of a table with no levels at all, then a plain missing row.
std::string whyNoLayout(const LayoutTable& t, Planet p, int level) {
    if (auto it = t.refused.find(level); it != t.refused.end()) return it->second;
    if (t.levels.empty() && !t.errors.empty()) return t.errors.front();
    return std::string(planetDef(p).layoutFile) + " has no row for level " + std::to_string(level);
}

int levelNumber(const std::optional<std::string>& selected) {
    if (selected)
        for (int n = 1; n <= kLevelsPerPlanet; ++n)
            if (*selected == std::to_string(n)) return n;
    return 0;
}

// The pointer leads into the cached table, so it must not be used after clearLayoutCache. Null
// means that nothing is selected or that the table has no accepted row for it.
const LevelLayout* findLayout(Planet p, const std::optional<std::string>& selected, const Resources& res, Log& log) {
    if (!selected) return nullptr;
    const LayoutTable& t = layouts(p, res, log);
    for (auto& [level, layout] : t.levels)
        if (*selected == std::to_string(level)) return &layout;
    return nullptr;
}

// Ends the life of every table that layouts has returned by reference; the next request reads the
// file again.
void clearLayoutCache() { cache().clear(); }

} // namespace tether
