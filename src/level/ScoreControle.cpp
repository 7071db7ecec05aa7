#include "level/ScoreControle.h"

#include "menus/Ranking.h"
#include "planets/DarkPhase_Controller.h"
#include "planets/LightPhase_Controller.h"
#include "planets/VulcanPhase_Controller.h"
#include "planets/WaterPhase_Controller.h"
#include "planets/WindPhase_Controller.h"
#include "platform/Runtime.h"
#include "state/GlobalControl.h"

using namespace tether;

void ScoreControle::onLoad() {
    texto = object().get<Text>();
    score = 0;
    textoGoal = findWithTag("GoalTexto");
    if (Object* banner = textoGoal.get()) {
        banner->setActive(false);
        if (Text* t = banner->get<Text>()) t->color = Color{0, 1, 0, 1};
    }
}

void ScoreControle::onFrame() {
    if (Text* t = texto.get()) t->text = "Goals: " + std::to_string(score);
}

Sequence ScoreControle::GolUI() {
    if (Object* b = textoGoal.get()) b->setActive(true);
    co_await wait(2.0f);
    if (Object* b = textoGoal.get()) b->setActive(false);
    co_await wait(1.0f);
}

static Ref<Object>& caveOf(Planet p) {
    switch (p) {
    case Planet::Vulcan: return VulcanPhase_Controller::mapa;
    case Planet::Wind: return WindPhase_Controller::mapa;
    case Planet::Water: return WaterPhase_Controller::mapa;
    case Planet::Light: return LightPhase_Controller::mapa;
    case Planet::Dark: return DarkPhase_Controller::mapa;
    }
    return VulcanPhase_Controller::mapa;
}

void ScoreControle::setScoreLevel(Planet p, int scoreLvl) {
    Store& store = Runtime::current().store();
    Object* cave = caveOf(p).get();
    if (!cave) return;  // no cave of this planet: the level cannot be identified
    const std::optional<std::string>& selected = selectedLevel(p);
    for (int n = 1; n <= kLevelsPerPlanet; ++n) {
        if (cave->name() != caveInstanceName(p, n)) continue;
        std::string key = scoreKey(p, n);
        if (!(store.getInt(key) < scoreLvl)) continue;
        if (n >= 6 && selected != std::to_string(n)) continue;
        GlobalControl::mirror(p, n) = scoreLvl;
        store.setInt(key, GlobalControl::mirror(p, n));
        Ranking::setScoreTotalTimeRanking();
        return;
    }
}

void ScoreControle::setScoreLevelVulcan(int s) { setScoreLevel(Planet::Vulcan, s); }
void ScoreControle::setScoreLevelWind(int s) { setScoreLevel(Planet::Wind, s); }
void ScoreControle::setScoreLevelWater(int s) { setScoreLevel(Planet::Water, s); }
void ScoreControle::setScoreLevelLight(int s) { setScoreLevel(Planet::Light, s); }
void ScoreControle::setScoreLevelDark(int s) { setScoreLevel(Planet::Dark, s); }
