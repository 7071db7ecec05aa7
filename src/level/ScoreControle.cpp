#include "level/ScoreControle.h"

#include "platform/Runtime.h"
#include "state/GlobalControl.h"
#include "state/Ranking.h"

#include "platform/StateRegistry.h"

using namespace tether;

void ScoreControle::onLoad() {
    texto = object().get<Text>();
    score = 0;
    goals = 0;
    textoGoal = findWithTag("GoalTexto");
    if (Object* banner = textoGoal.get()) {
        banner->setActive(false);
        if (Text* t = banner->get<Text>()) t->color = Color{0, 1, 0, 1};
    }
}

void ScoreControle::onFrame() {
    Text* t = texto.get();
    if (!t) return;
    // The text is made again only when the score changed; the label gets it back every
    // frame, whatever else wrote to it.
    if (shownText_.empty() || score != shownScore_) {
        shownText_ = "Goals: " + std::to_string(score);
        shownScore_ = score;
    }
    if (t->text != shownText_) t->text = shownText_;
}

Sequence ScoreControle::GolUI() {
    if (Object* b = textoGoal.get()) b->setActive(true);
    co_await wait(2.0f);
    if (Object* b = textoGoal.get()) b->setActive(false);
    co_await wait(1.0f);
}

void ScoreControle::setScoreLevel(Planet p, int scoreLvl) {
    Object* cave = planetDef(p).mapa->get();
    if (!cave) return; // no cave of this planet: the level cannot be identified
    saveScoreLevel(p, scoreLvl, cave->name(), selectedLevel(p));
}

void ScoreControle::saveScoreLevel(Planet p, int scoreLvl, const std::string& caveName,
                                   const std::optional<std::string>& selected) {
    Store& store = Runtime::current().store();
    // The comparison reads the stored best inside the transaction that writes the
    // new one, so a second copy of the game cannot lower a best between the two.
    store.transaction([&store, p, scoreLvl, caveName, selected] {
        for (int n = 1; n <= kLevelsPerPlanet; ++n) {
            if (caveName != caveInstanceName(p, n)) continue;
            std::string key = scoreKey(p, n);
            if (!(store.getInt(key) < scoreLvl)) continue;
            // Only the level played: a chosen level saves under its own key, whatever
            // cave its row names; with none chosen, levels 1-5 go by the cave alone.
            if (selected ? *selected != std::to_string(n) : n >= 6) continue;
            GlobalControl::mirror(p, n) = scoreLvl;
            store.setInt(key, GlobalControl::mirror(p, n));
            Ranking::setScoreTotalTimeRanking();
            return;
        }
    });
}

int ScoreControle::identifiedLevel(Planet p) {
    Object* cave = planetDef(p).mapa->get();
    if (!cave) return 0;
    const std::optional<std::string>& selected = selectedLevel(p);
    for (int n = 1; n <= kLevelsPerPlanet; ++n)
        if (cave->name() == caveInstanceName(p, n) && (selected ? *selected == std::to_string(n) : n < 6)) return n;
    return 0;
}

void ScoreControle::setScoreLevelVulcan(int s) { setScoreLevel(Planet::Vulcan, s); }
void ScoreControle::setScoreLevelWind(int s) { setScoreLevel(Planet::Wind, s); }
void ScoreControle::setScoreLevelWater(int s) { setScoreLevel(Planet::Water, s); }
void ScoreControle::setScoreLevelLight(int s) { setScoreLevel(Planet::Light, s); }
void ScoreControle::setScoreLevelDark(int s) { setScoreLevel(Planet::Dark, s); }

TETHER_CLASS_WIDE(ScoreControle, score, 0);
TETHER_CLASS_WIDE(ScoreControle, goals, 0);
TETHER_CLASS_WIDE(ScoreControle, texto, Ref<Text>());
TETHER_CLASS_WIDE(ScoreControle, textoGoal, Ref<Object>());

TETHER_DESCRIBE(ScoreControle, d) {}
