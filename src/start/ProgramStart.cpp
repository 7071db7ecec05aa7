#include "start/ProgramStart.h"

#include "scenes/Scenes.h"
#include "state/ClassWideState.h"
#include "state/Endless_Run.h"
#include "state/SoundSettings.h"

namespace tether {

std::unique_ptr<Runtime> startProgram(const std::string& storePath, const std::string& scene, uint32_t seed,
                                      std::string& error, int endlessSeed, bool storeChecksLater) {
    registerGameScenes();
    resetClassWideState();
    if (endlessSeed >= 0) startEndlessRun(endlessSeed);
    RuntimeConfig cfg;
    std::string note;
    cfg.storePath = storePath.empty() ? Store::defaultPath(&note) : storePath;
    cfg.seed = seed;
    cfg.storeChecksLater = storeChecksLater;
    auto rt = std::make_unique<Runtime>(cfg);
    if (!note.empty()) rt->log().line(note);
    loadSoundSettings(rt->store(), rt->log());
    if (!(scene.empty() ? rt->loadScene(0) : rt->loadScene(scene))) {
        error = "no scene '" + scene + "'";
        return nullptr;
    }
    rt->applyPendingSceneLoad();
    rt->store().flush(); // what the first scene wrote as it loaded is in the file from the start (or
                         // once the store's checks are done)
    // The run's scene loads at the end of the first frame, as the panel's button loads it, so
    // that the window records the run from its scene's first frame.
    if (endlessSeed >= 0) rt->loadScene(kEndlessScene);
    return rt;
}

void startEndlessRun(int seed) {
    Endless_Run::begin("endless", seed, 0);
    Endless_Run::caveAttempt = -1; // its first cave is proved when the scene starts
}

} // namespace tether
