// The scene's cave generator: reads its seed file on load, and builds a cave
// on start and whenever it is sent "Start". The grid work is the cave
// library's; this behaviour binds it to the scene.
#pragma once

#include "CaveGenerator.h"
#include "platform/Behaviour.h"

#include <optional>
#include <string>

class MapGenerator : public tether::Behaviour {
public:
    static std::optional<std::string> seed;         // last seed text recorded
    static std::optional<std::string> seedHashCode; // kept for the scene; nothing reads it
    static std::optional<std::string> phaseArq;     // seed file name under "MapsSeed/"

    int width = 0;
    int height = 0;
    bool useRandomSeed = false;
    int randomFillPercent = 0;

    /// The generation run; a failed run logs why and leaves the cave as it was.
    void GenerateMap();
    /// The last successful run (for the inspector, tests and tools).
    const cave::CaveGeneration* lastGeneration() const { return last_ ? &*last_ : nullptr; }

    void onLoad() override;
    void onStart() override { GenerateMap(); }
    TETHER_BEHAVIOUR(MapGenerator)

private:
    cave::MapGenerator generator_;
    std::optional<cave::CaveGeneration> last_;
    std::string lastError_;
    std::string seedProblem_; // why the seed file was not used, for the generation's error
};
