// The layout parser: any bytes as a layout file, for every planet. Every level
// it accepts must hold only numbers the platform would take.
#include "level/LevelLayout.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {
bool place(float v) { return std::isfinite(v) && std::fabs(v) <= 1e6f; }
bool place(tether::Position p) { return place(p.x) && place(p.y); }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    for (tether::Planet p : tether::kPlanets) {
        tether::LayoutTable t = tether::parseLayouts(text, "layouts/fuzz.txt", p);
        for (auto& [level, l] : t.levels) {
            bool ok = level >= 1 && level <= tether::kLevelsPerPlanet && place(l.turn) && place(l.start) &&
                      place(l.ball) && place(l.coinSpawn) && place(l.goal) && !l.caveTemplate.empty();
            for (auto& e : l.enemies) ok = ok && place(e);
            for (auto& e : l.goalList) ok = ok && place(e);
            if (!ok) std::abort(); // a value the parser should have refused
        }
    }
    return 0;
}
