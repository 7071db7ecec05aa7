/*
 * Flies one level without a player and gathers the figures that judge it. playLevel checks the
 * request, puts the level and ship choices into game state, loads the scene, then repeats one
 * cycle: the pilot queues touches, the runtime advances a fixed frame, and score, health bar and
 * banners are read back. The results build up in the caller's LevelRun, which describe turns into
 * a line of text. The choices must be stored before the scene loads, and the pilot must act before
 * each frame.
 */
#include "autopilot/LevelRun.h"

#include "autopilot/Autopilot.h"
#include "level/Phase_Controller.h"
#include "level/PlayCanvasParts.h"
#include "level/ScoreControle.h"
#include "level/TimeControle.h"
#include "platform/StateRegistry.h"
#include "platform/Ui.h"

#include <cstdio>

namespace tether::autopilot {

namespace {
constexpr double kRunFrame = 1.0 / 60.0;
// The time-out banner stays 3 s before the menu loads; a level still on after its clock's limit
// (120 s and 5 s for each time coin) and this much more has not ended.
constexpr double kAfterClock = 5;
// However many time coins: a flight is not watched beyond this.
constexpr double kLongest = 3600;

// Health is read as the fill's width, so losses are counted in units of that width; a bar without
// a fill or widget reads 0.
float healthOnBar(const PlayCanvasParts& canvas) {
    Object* fill = canvas.healthFill.get();
    const Widget* w = fill ? fill->get<Widget>() : nullptr;
    return w ? w->size.x : 0;
}

bool partShown(const Ref<Object>& part) {
    const Object* o = part.get();
    return o && o->activeSelf();
}
} // namespace

bool planetIsBuilt(Planet p) { return Registry::instance().sceneIndex(playScene(p)) >= 0; }

bool playLevel(Runtime& rt, LevelRun& run, std::string& error, FlightWatch* watch) {
    const PlanetDef& info = planetDef(run.planet);
    // The comma expression stores the message and then returns false; the checks below do the
    // same.
    if (!planetIsBuilt(run.planet)) return error = std::string(info.name) + " has no play scene yet", false;
    if (run.ship < 1 || run.ship > 6) return error = "a ship is 1 to 6", false;
    if (run.level < 1 || run.level > kLevelsPerPlanet) return error = "a level is 1 to 30", false;
    // As the level page and the ship menu would leave them.
    *info.lvlSelected = std::to_string(run.level);
    if (!StateRegistry::instance().set("Nave_Menu.selectedNave", "Nave_" + std::to_string(run.ship), error))
        return false;
    rt.loadScene(info.playScene);
    if (watch) watch->beforeFrame();
    rt.frame(kRunFrame);
    if (rt.sceneLoadPending()) rt.applyPendingSceneLoad();
    if (watch) watch->afterFrame();
    if (rt.sceneName() != info.playScene) // refused: the menu came back in its place
        return error = Phase_Controller::levelNotLoaded.empty()
                           ? std::string(info.name) + " level " + std::to_string(run.level) + " did not load"
                           : Phase_Controller::levelNotLoaded,
               false;

    Autopilot pilot(rt);
    // One frame has already run by now, so times are measured from this reading and not from zero.
    const double start = rt.timeSinceLevelLoad();
    Object* canvasObject = rt.findWithTag("canvas");
    const PlayCanvasParts canvas = canvasObject ? findPlayCanvasParts(*canvasObject) : PlayCanvasParts{};
    float health = healthOnBar(canvas);
    run.ending = "stopped";
    Ref<Object> clockObject = rt.findWithTag("Time_Controller");
    for (int frame = 0; frame < int(kLongest / kRunFrame); ++frame) {
        // Looked up afresh each frame because time coins raise the limit: 120 s gives 125 with the
        // margin, and two coins give 135.
        const TimeControle* clock = clockObject ? clockObject->get<TimeControle>() : nullptr;
        const double limit = (clock ? clock->timeLimit : 120.0) + kAfterClock;
        if (rt.timeSinceLevelLoad() - start > limit) break;
        pilot.beforeFrame();
        if (watch) watch->beforeFrame();
        rt.frame(kRunFrame);
        if (watch) watch->afterFrame();
        // Leaving before the reads below keeps the figures of the last frame spent in the level.
        if (rt.sceneName() != info.playScene) break; // the level is over
        const int score = ScoreControle::score;
        // A rise counts as one goal whatever its size, so the caller must pass a run whose score
        // starts at 0.
        if (score > run.score) {
            run.goals++;
            if (run.firstGoal < 0) run.firstGoal = rt.timeSinceLevelLoad() - start;
        }
        run.score = score;
        const float h = healthOnBar(canvas);
        // Only drops are added, and healing is not taken off: 100, 90, 95, 85 gives 20 lost.
        if (h < health) run.healthLost += int(health - h + 0.5f);
        health = h;
        // The banner shows while the scene is still up, so the ending is noted before the scene
        // changes.
        if (partShown(canvas.timeOutBanner)) run.ending = "time-out";
        else if (partShown(canvas.gameOverBanner)) run.ending = "game over";
        run.seconds = rt.timeSinceLevelLoad() - start;
    }
    return true;
}

std::string describe(const LevelRun& r) {
    char first[32] = "-";
    if (r.firstGoal >= 0) std::snprintf(first, sizeof first, "%.1f s", r.firstGoal);
    char buf[256];
    std::snprintf(buf, sizeof buf, "%s %d ship %d: score %d, goals %d, first goal %s, health lost %d, %s (%s)",
                  planetName(r.planet), r.level, r.ship, r.score, r.goals, first, r.healthLost, r.ending.c_str(),
                  r.passed() ? "pass" : "fail");
    return buf;
}

} // namespace tether::autopilot
