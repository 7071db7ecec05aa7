// The layout parser: any bytes as a layout file, for every planet. Every level
// it accepts, and the scene row, must hold only numbers the platform would take,
// in every field and every list; a refused row names a level 1 to 30.
#include "level/LevelLayout.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace {
bool place(float v) { return std::isfinite(v) && std::fabs(v) <= 1e6f; }
bool place(tether::Position p) { return place(p.x) && place(p.y); }
bool place(const std::optional<tether::Position>& p) { return !p || place(*p); }
template <class List> bool places(const List& list) {
    for (const auto& p : list)
        if (!place(p)) return false;
    return true;
}

bool sound(const tether::LevelLayout& l, tether::Planet planet) {
    bool ok = l.level >= 1 && l.level <= tether::kLevelsPerPlanet && !l.caveTemplate.empty() && place(l.turn) &&
              place(l.start) && place(l.ball) && place(l.coinSpawn) && place(l.goal) && places(l.goalList) &&
              places(l.healList) && places(l.coinList);
    for (const auto& e : l.enemies) ok = ok && place(e.at) && (e.at || !e.hidden);
    if (l.ballRespawns) ok = ok && places(*l.ballRespawns);
    if (l.shieldList) ok = ok && planet == tether::Planet::Dark && places(*l.shieldList);
    return ok;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    for (tether::Planet p : tether::kPlanets) {
        tether::LayoutTable t = tether::parseLayouts(text, "layouts/fuzz.txt", p);
        bool ok = true;
        for (auto& [level, l] : t.levels) {
            // No enemy at all, or exactly the planet's count of them.
            ok = ok && level == l.level && sound(l, p) &&
                 (l.enemies.empty() || l.enemies.size() == size_t(tether::enemyCount(p)));
            // What the level check and the game use: the rows with the scene's places filled in.
            ok = ok && sound(tether::resolvedLayout(t, l), p);
        }
        if (t.scene)
            ok = ok && place(t.scene->start) && place(t.scene->ball) && place(t.scene->coinSpawn) &&
                 place(t.scene->goal) && places(t.scene->enemies) && places(t.scene->ballRespawns) &&
                 t.scene->enemies.size() >= size_t(tether::enemyCount(p));
        for (auto& [level, why] : t.refused) ok = ok && level >= 1 && level <= tether::kLevelsPerPlanet && !why.empty();
        if (!ok) std::abort(); // a value the parser should have refused
    }
    return 0;
}
