// One whole cave generation from seed values: fill, five smoothing passes, region clean-up and
// passages, the 10-cell wall frame, then the mesh with its outlines and colliders. Every stage's
// grid is kept so tools and tests can look at it.
#pragma once

#include "CaveGrid.h"
#include "CaveMesh.h"
#include "CaveRegions.h"

#include <optional>
#include <string>
#include <string_view>

namespace cave {

/// Smoothing passes of one generation.
inline constexpr int kSmoothingPasses = 5;

struct GenerationSettings {
    int32_t width = 0;
    int32_t height = 0;
    int32_t randomFillPercent = 0;
    float squareSize = 1.0f;    ///< the scene's run always uses 1
    bool is2D = true;           ///< false: wall mode (hanging wall mesh instead of edge colliders)
    bool useRandomSeed = false; ///< only records gameTimeSeconds as the seed text
    float gameTimeSeconds = 0.0f;
    RoomSearch search = RoomSearch::Fast;
};

/// Refuses grids that no seed store can fill or that are too large to hold, before anything is
/// allocated: negative sizes, an interior of kSeedCapacity cells or more, or more than
/// kMaxGridCells cells (such grids can only be all border, so they hold no cave anyway).
inline constexpr int64_t kMaxGridCells = int64_t{1} << 22;
std::optional<CaveError> checkGenerationSize(int32_t width, int32_t height);

/// Everything one generation made. On failure `error` is set and the stages after the failing
/// one are empty; a scene keeps its previous cave.
struct CaveGeneration {
    std::optional<CaveError> error;
    /// How far the run got: 0 nothing, 1 filled, 2 smoothed, 3 processed, 4 meshed.
    int stagesDone = 0;
    /// With useRandomSeed: the game time as text, for MapGenerator.seed.
    std::optional<std::string> recordedSeed;

    Grid filled;
    Grid smoothed;
    Grid processed;
    Grid bordered;
    std::vector<Room> rooms;       ///< sorted, main room first
    std::vector<Passage> passages; ///< in carving order
    CaveMesh mesh;

    bool ok() const { return !error.has_value(); }
};

/// Runs one generation. Never throws for bad sizes or a cave without rooms: those come back as
/// `error`.
CaveGeneration generateCave(const GenerationSettings& settings, const SeedValues& valor);

/// The pure half of the scene's MapGenerator: holds the seed values between generations, as
/// the behaviour does, and runs generations from them.
class MapGenerator {
public:
    using Coord = cave::Coord;
    using Room = cave::Room;

    int32_t width = 0;
    int32_t height = 0;
    int32_t randomFillPercent = 0;
    bool useRandomSeed = false;

    /// Reads seed-file text into the store. A bad file (a line that is not a whole number, an
    /// 8,001st line) is refused whole: the store keeps what it held, the error is kept and
    /// returned, and every GenerateMap fails with it until a good file is read.
    std::optional<CaveError> loadSeedText(std::string_view text, std::string_view fileName);

    /// The seed file was missing: the store keeps what it held (zeros at first), as the scene
    /// has always done, and any earlier seed error is forgotten.
    void noSeedFile() { seedError_.reset(); }

    const SeedValues& valor() const { return valor_; }
    const std::optional<CaveError>& seedError() const { return seedError_; }

    /// One generation with the held values. squareSize and is2D go to the mesh builder.
    CaveGeneration GenerateMap(float squareSize = 1.0f, bool is2D = true, float gameTimeSeconds = 0.0f,
                               RoomSearch search = RoomSearch::Fast) const;

private:
    SeedValues valor_{};
    std::optional<CaveError> seedError_;
};

/// Shortest text that reads back as the same float ("0.1", "2", "-59.5").
std::string floatText(float value);

} // namespace cave
