/*
 * Runs the stages of a cave generation in a fixed order on one working grid: size check, fill,
 * smoothing, region processing, border and mesh. The free functions keep no state, while
 * MapGenerator holds the seed values and the last seed error between runs and passes the values
 * in. Each finished stage is copied into the result before the next one works on the grid, so a
 * failing stage returns early with the earlier results still readable.
 */
#include "CaveGenerator.h"

#include "platform/Portability.h"

#include <charconv>

namespace cave {

std::string floatText(float value) { return tether::shortestText(value); }

std::optional<CaveError> checkGenerationSize(int32_t width, int32_t height) {
    if (width < 0 || height < 0) {
        return CaveError{"grid size " + std::to_string(width) + " x " + std::to_string(height) + " is negative"};
    }
    // The limit itself is refused: 102 x 82 has an interior of 100 x 80 = 8000 cells and fails, so
    // 7999 is the largest interior that passes.
    if (interiorCellCount(width, height) >= kSeedCapacity) {
        return CaveError{"grid interior of " + std::to_string(interiorCellCount(width, height)) +
                         " cells does not fit the " + std::to_string(kSeedCapacity) + " seed values (width " +
                         std::to_string(width) + ", height " + std::to_string(height) + ")"};
    }
    // A grid at most 2 cells wide or high has an interior of 0 and passes the test above however
    // long it is. 2 x 3000000 stops here, with 6000000 cells against 4194304.
    if (int64_t{width} * height > kMaxGridCells) {
        return CaveError{"grid of " + std::to_string(width) + " x " + std::to_string(height) +
                         " cells is too large to hold"};
    }
    return std::nullopt;
}

CaveGeneration generateCave(const GenerationSettings& settings, const SeedValues& valor) {
    CaveGeneration run;
    if (settings.useRandomSeed) run.recordedSeed = floatText(settings.gameTimeSeconds);
    if (auto error = checkGenerationSize(settings.width, settings.height)) {
        run.error = std::move(error);
        return run;
    }
    Grid map(settings.width, settings.height, 0);
    if (auto error = RandomFillMap(map, valor, settings.randomFillPercent)) {
        run.error = std::move(error);
        return run;
    }
    run.filled = map;
    run.stagesDone = 1;
    for (int pass = 0; pass < kSmoothingPasses; ++pass) SmoothMap(map);
    run.smoothed = map;
    run.stagesDone = 2;

    ProcessReport report;
    if (auto error = ProcessMap(map, report, settings.search)) {
        run.error = std::move(error);
        return run;
    }
    run.processed = map;
    // Moved only once processing has succeeded, so a failed run carries no rooms or passages.
    run.rooms = std::move(report.rooms);
    run.passages = std::move(report.passages);
    run.stagesDone = 3;

    run.bordered = MakeBorderedGrid(map);
    run.mesh = buildCaveMesh(run.bordered, settings.squareSize, settings.is2D);
    run.stagesDone = 4;
    return run;
}

std::optional<CaveError> MapGenerator::loadSeedText(std::string_view text, std::string_view fileName) {
    // The parser reports an error past kSeedCapacity lines, so a result without one never has more
    // values than valor_ and the copy below stays in range.
    SeedParse parsed = parseSeedText(text, fileName);
    if (parsed.error) {
        seedError_ = parsed.error;
        return parsed.error;
    }
    // Entries past the file's last line keep what they held, as with a shorter earlier file.
    for (std::size_t k = 0; k < parsed.values.size(); ++k) valor_[k] = parsed.values[k];
    seedError_.reset();
    return std::nullopt;
}

CaveGeneration MapGenerator::GenerateMap(float squareSize, bool is2D, float gameTimeSeconds, RoomSearch search) const {
    if (seedError_) {
        CaveGeneration run;
        run.error = CaveError{"seed file was refused, so no cave is generated: " + seedError_->message,
                              seedError_->file, seedError_->line};
        return run;
    }
    GenerationSettings settings;
    settings.width = width;
    settings.height = height;
    settings.randomFillPercent = randomFillPercent;
    settings.squareSize = squareSize;
    settings.is2D = is2D;
    settings.useRandomSeed = useRandomSeed;
    settings.gameTimeSeconds = gameTimeSeconds;
    settings.search = search;
    return generateCave(settings, valor_);
}

} // namespace cave
