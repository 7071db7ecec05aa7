/*
 * Feeds the scene's settings to the cave generator and hands its mesh to the scene. Loading only
 * prepares the seed values and remembers why a seed file was refused or unreadable; GenerateMap
 * later runs the generator, adds that reason to a failure, and passes a good mesh to the
 * MeshGenerator on the same object, if there is one.
 */
#include "MapGenerator.h"

#include "MeshGenerator.h"
#include "platform/Runtime.h"

#include <nlohmann/json.hpp>

#include "platform/StateRegistry.h"

using namespace tether;

void MapGenerator::onLoad() {
    std::string name = phaseArq.value_or("");
    std::string why;
    seedProblem_.clear();
    // An unset or empty name is no error: it skips this check and the read below, and ends in
    // noSeedFile without a message.
    if (!name.empty() && !cave::isSafeSeedFileName(name, &why)) {
        seedProblem_ = "seed file '" + name + "' refused: " + why;
        log(seedProblem_);
        generator_.noSeedFile();
        return;
    }
    std::string path = cave::seedResourcePath(name);
    std::string error;
    auto text = name.empty() ? std::nullopt : runtime().resources().readText(path, &error, cave::kMaxSeedFileBytes);
    if (!text) {
        // No seed file: the values stay as they were (zeros at first). Said here,
        // or a failed cave would only report that it found no open region.
        if (!name.empty()) {
            seedProblem_ = "seed file '" + path + "' not read: " + error;
            log(seedProblem_ + "; the cave keeps its earlier values");
        }
        generator_.noSeedFile();
        return;
    }
    if (auto e = generator_.loadSeedText(*text, path)) log(e->text());
}

void MapGenerator::GenerateMap() {
    generator_.width = width;
    generator_.height = height;
    generator_.randomFillPercent = randomFillPercent;
    generator_.useRandomSeed = useRandomSeed;
    MeshGenerator* mesh = object().get<MeshGenerator>();
    cave::CaveGeneration g = generator_.GenerateMap(1.0f, mesh ? mesh->is2D : true, time());
    // Recorded before the success check, so a failed run can also leave its seed text.
    if (g.recordedSeed) seed = g.recordedSeed;
    if (!g.ok()) {
        lastError_ = g.error->text();
        if (!seedProblem_.empty()) lastError_ += " (" + seedProblem_ + ")";
        log("cave generation failed: " + lastError_);
        return;
    }
    lastError_.clear();
    // The mesh is applied before the move, which may leave g emptied.
    if (mesh) mesh->apply(g.mesh);
    last_ = std::move(g);
}

TETHER_CLASS_WIDE(MapGenerator, seed, std::nullopt);
TETHER_CLASS_WIDE(MapGenerator, seedHashCode, std::nullopt);
TETHER_CLASS_WIDE(MapGenerator, phaseArq, std::nullopt);

TETHER_DESCRIBE(MapGenerator, d) {
    // Rooms and passages count the last successful run, 0 before the first, so after a failure
    // they still show the older cave while error gives the reason.
    d.field("width", &MapGenerator::width)
        .field("height", &MapGenerator::height)
        .field("useRandomSeed", &MapGenerator::useRandomSeed)
        .field("randomFillPercent", &MapGenerator::randomFillPercent)
        .computed("rooms", [](const MapGenerator& m) { return m.last_ ? int(m.last_->rooms.size()) : 0; })
        .computed("passages", [](const MapGenerator& m) { return m.last_ ? int(m.last_->passages.size()) : 0; })
        .computed("error",
                  [](const MapGenerator& m) { return m.lastError_.empty() ? Json(nullptr) : Json(m.lastError_); })
        .method("Start", &MapGenerator::GenerateMap)
        .method("GenerateMap", &MapGenerator::GenerateMap);
}
