// Level layouts: for every planet and level, the cave template and its turn
// and where each object of the play scene stands. Read from
// assets/layouts/<planet>.txt when the game starts; a bad row is reported
// with its file and line, and that level then has no layout.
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

struct LevelLayout {
    int level = 0;
    std::string caveTemplate;
    float turn = 0;
    Position start, ball, coinSpawn;
    std::vector<Position> enemies;
    std::array<Position, 3> ballRespawns{};
    Position goal;
    PositionList<5> goalList{}, healList{}, coinList{};
};

/// Enemies a layout places on each planet.
int enemyCount(Planet p);

struct LayoutTable {
    std::map<int, LevelLayout> levels;
    std::vector<std::string> errors;  // "layouts/vulcan.txt:12: ..."
};

/// Parses a layout file's text; `fileName` names it in the messages.
LayoutTable parseLayouts(const std::string& text, const std::string& fileName, Planet planet);

/// The planet's table, loaded once (errors go to the log then).
const LayoutTable& layouts(Planet p, const Resources& res, Log& log);
/// The layout whose level text equals `selected` exactly ("1" ... "30"), if any.
const LevelLayout* findLayout(Planet p, const std::optional<std::string>& selected, const Resources& res, Log& log);
/// Forgets the loaded tables (tests).
void clearLayoutCache();

} // namespace tether
