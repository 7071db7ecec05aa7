// Level layouts: for every planet and level, the cave template and its turn
// and where each object of the play scene stands. Read from
// assets/layouts/<planet>.txt when the game starts; a bad row is reported
// with its file and line, and that level then has no layout.
//
// A few levels leave an object where the play scene put it ("-" in the file),
// and one places an enemy only to hide it ("x,y hidden"). The file's "scene"
// row says where the play scene puts its objects, so that the scene builder,
// the bake list and the level check agree on where the unplaced ones stand.
#pragma once

#include "state/ClassWideState.h"
#include "state/Planet.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tether {

class Resources;
class Log;

/// One enemy of a layout: not placed (left where the scene put it), placed, or
/// placed and then deactivated.
struct EnemyPlace {
    std::optional<Position> at;
    bool hidden = false;
};

struct LevelLayout {
    int level = 0;
    std::string caveTemplate;
    float turn = 0;
    /// Empty: the level leaves that object where the scene put it.
    std::optional<Position> start, ball, coinSpawn;
    /// The planet's enemy count of them; none when the level places no enemy.
    std::vector<EnemyPlace> enemies;
    std::optional<std::array<Position, 3>> ballRespawns;
    std::optional<Position> goal;
    PositionList<5> goalList{}, healList{}, coinList{};
    /// The shield pickup's two places: a thirteenth field, on Dark rows only.
    std::optional<PositionList<2>> shieldList;
};

/// Where the play scene itself puts its objects, before a layout moves them.
/// `enemies` may hold more than a layout places (Wind's fourth, shown by score).
struct ScenePlaces {
    Position start, ball, coinSpawn;
    std::vector<Position> enemies;
    std::array<Position, 3> ballRespawns{};
    Position goal;
};

/// Enemies a layout places on each planet.
int enemyCount(Planet p);

struct LayoutTable {
    std::map<int, LevelLayout> levels;
    std::optional<ScenePlaces> scene;   // the "scene" row, if the file has one
    std::vector<std::string> errors;    // "layouts/vulcan.txt:12: ..."
    std::map<int, std::string> refused; // level -> the error of its refused row
};

/// Why `level` has no layout in `t`: its refused row's error, the file's own
/// error, or that the file has no row for it.
std::string whyNoLayout(const LayoutTable& t, Planet p, int level);

/// The layout with every unplaced object at the scene's place (when the table
/// has a scene row), and the scene's extra enemies after the placed ones:
/// where everything stands once the level has loaded.
LevelLayout resolvedLayout(const LayoutTable& t, const LevelLayout& l);

/// Parses a layout file's text; `fileName` names it in the messages.
LayoutTable parseLayouts(const std::string& text, const std::string& fileName, Planet planet);

/// The planet's table, loaded once (errors go to the log then).
const LayoutTable& layouts(Planet p, const Resources& res, Log& log);
/// The level that `selected` names exactly ("1" ... "30"), or 0.
int levelNumber(const std::optional<std::string>& selected);
/// The layout whose level text equals `selected` exactly ("1" ... "30"), if any.
const LevelLayout* findLayout(Planet p, const std::optional<std::string>& selected, const Resources& res, Log& log);
/// Forgets the loaded tables (tests).
void clearLayoutCache();

} // namespace tether
