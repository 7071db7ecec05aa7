#include "app/Demo.h"

#include "headless/Replay.h"
#include "platform/StateRegistry.h"
#include "platform/Ui.h"
#include "scenes/Build.h"
#include "state/Planet.h"

#include <nlohmann/json.hpp>

namespace tether::app {

namespace {
constexpr const char* kMenu = "Menu";
constexpr int kPassScore = 15;

// Levels the level pages would offer: the first, and each one after a level whose best score
// reached the pass mark, on every planet that has a play scene.
std::vector<std::pair<Planet, int>> unlockedLevels(Store& store) {
    std::vector<std::pair<Planet, int>> out;
    for (Planet p : kPlanets) {
        if (Registry::instance().sceneIndex(playScene(p)) < 0) continue;
        for (int level = 1; level <= kLevelsPerPlanet; ++level) {
            out.emplace_back(p, level);
            if (store.getInt(scoreKey(p, level)) < kPassScore) break;
        }
    }
    return out;
}
} // namespace

void Demo::beforeFrame(double realSeconds) {
    if (playing_) {
        if (pilot_) pilot_->beforeFrame();
        return;
    }
    if (rt_.sceneName() != kMenu || idleScene_ != kMenu || !rt_.input().queued().empty() ||
        rt_.input().touchCount() > 0) {
        idle_ = 0;
        idleScene_ = rt_.sceneName();
        return;
    }
    idle_ += realSeconds;
    if (idle_ >= kIdleSeconds) start();
}

void Demo::start() {
    const std::vector<std::pair<Planet, int>> levels = unlockedLevels(rt_.store());
    if (levels.empty()) return;
    const auto [planet, level] = levels[size_t(rt_.random().range(0, int(levels.size())))];
    state_ = settableState();
    // The demo's own store: a copy of the player's, thrown away when it ends.
    auto scratch = std::make_unique<Store>(":memory:");
    for (const auto& [key, value] : rt_.store().all()) scratch->setInt(key, value);
    playerStore_ = rt_.replaceStore(std::move(scratch));
    *planetDef(planet).lvlSelected = std::to_string(level);
    std::string error;
    if (!StateRegistry::instance().has("Nave_Menu.selectedNave") ||
        StateRegistry::instance().value("Nave_Menu.selectedNave").is_null())
        StateRegistry::instance().set("Nave_Menu.selectedNave", "Nave_1", error);
    scene_ = playScene(planet);
    rt_.loadScene(scene_);
    pilot_ = std::make_unique<autopilot::Autopilot>(rt_);
    playing_ = true;
    rt_.log().line(std::string("demo: ") + planetName(planet) + " level " + std::to_string(level));
}

void Demo::afterFrame() {
    if (!playing_) return;
    if (rt_.sceneName() != scene_) { // the level is over (time-out or game over)
        stop();
        return;
    }
    Object* canvas = rt_.findWithTag("canvas");
    if (canvas && !canvas->findChild("DemoBanner"))
        build::label(rt_, *canvas, "DemoBanner",
                     {.anchor = {0.5f, 1}, .pivot = {0.5f, 1}, .position = {0, -70}, .size = {400, 90}}, "DEMO", 72,
                     Color{1, 0.85f, 0.25f, 0.9f});
}

void Demo::stop() {
    if (!playing_) return;
    playing_ = false;
    if (pilot_) pilot_->releaseAll();
    pilot_.reset();
    // The player's store and class-wide state back before the menu loads and reads them.
    if (playerStore_) rt_.replaceStore(std::move(playerStore_));
    std::string error;
    for (const auto& [name, text] : state_) StateRegistry::instance().set(name, text, error);
    state_.clear();
    rt_.loadScene(0);
    rt_.applyPendingSceneLoad();
    idle_ = 0;
    idleScene_ = kMenu;
}

} // namespace tether::app
