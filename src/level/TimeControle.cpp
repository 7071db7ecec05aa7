#include "level/TimeControle.h"

#include "level/GameOverController.h"
#include "level/ScoreControle.h"
#include "platform/Runtime.h"
#include "player/Health.h"
#include "state/LevelResult.h"
#include "state/Planet.h"
#include "state/Ranking.h"
#include "state/SharedState.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using namespace tether;

namespace {
std::string twoDigits(const std::string& number) {
    // Pads the number with leading zeros to at least two digits, after any sign.
    bool negative = !number.empty() && number[0] == '-';
    std::string digits = negative ? number.substr(1) : number;
    while (digits.size() < 2) digits = "0" + digits;
    return (negative ? "-" : "") + digits;
}
} // namespace

std::string timerText(const std::string& minutes, const std::string& seconds) {
    return "Time: " + twoDigits(minutes) + "m:" + twoDigits(seconds) + "s";
}

void TimeControle::onLoad() {
    texto = object().get<Text>();
    timeLimit = 120;
    currentTime = 120;
    computeDisplay();
    if (Text* t = texto.get()) t->text = timerText(minutes, seconds);
}

void TimeControle::onStart() {
    gameObjectHealth = findWithTag("Player");
    // Before any physics step: no coin of this level is taken yet.
    coinsAtStart = shared::SpaceCoin_Controller::spaceCoinScore;
    startSequence(descreaseTimeLimit());
}

void clockParts(float secondsLeft, std::string& minutes, std::string& seconds) {
    // The whole seconds are rounded first (half to even, as the game's
    // rounding does) and then split, so 59.5 s reads 01m:00s and never 00m:60s.
    // Slightly below 0 at the very end reads 00m:00s.
    int whole = std::max(0, int(std::nearbyint(std::clamp(secondsLeft, -1.0f, 1e6f))));
    minutes = std::to_string(whole / 60);
    seconds = std::to_string(whole % 60);
}

void TimeControle::computeDisplay() { clockParts(currentTime, minutes, seconds); }

Sequence TimeControle::descreaseTimeLimit() {
    while (currentTime > 0) {
        currentTime = timeLimit - float(runtime().timeSinceLevelLoad());
        computeDisplay();
        co_await nextFrame();
    }
}

void TimeControle::onPhysicsStep() {
    Text* label = texto.get();
    if (currentTime > 0 && currentTime <= 10) {
        if (label) label->color = lerp(Color::white(), Color::red(), pingPong(time(), 1));
        startSequence(increaseTextSize());
    }
    if (!endsLevel) {
        // Counting only.
    } else if (currentTime < 1) {
        if (endedAt_ < 0) endedAt_ = float(runtime().timeSinceLevelLoad());
        object().setLocalScale({1, 1, 1});
        if (Object* o = timeOut.get()) o->setActive(true);
        startSequence(timeWaitLvl());
    } else {
        Object* ship = gameObjectHealth.get();
        Health* health = ship ? ship->get<Health>() : nullptr;
        if (health && health->currentHealth <= 0) {
            if (endedAt_ < 0) {
                endedAt_ = float(runtime().timeSinceLevelLoad());
                recordEnd(true);
            }
            if (Object* o = gameOver.get()) o->setActive(true);
            startSequence(GameOverController::GameOverLoadLvl());
        }
    }
    if (label) {
        // The text is made again only when the clock reads differently; the label gets it
        // back every step, whatever else wrote to it.
        if (shownText_.empty() || minutes != shownMinutes_ || seconds != shownSeconds_) {
            shownText_ = timerText(minutes, seconds);
            shownMinutes_ = minutes;
            shownSeconds_ = seconds;
        }
        if (label->text != shownText_) label->text = shownText_;
    }
}

Sequence TimeControle::increaseTextSize() {
    Vec3 s = object().localScale();
    float t = std::clamp(deltaTime() * 0.2f, 0.0f, 1.0f);
    object().setLocalScale(s + Vec3{1, 1, 1} * t);
    co_await wait(1.0f);
    object().setLocalScale(s);
}

void TimeControle::increaseCurrentTime() {
    float before = currentTime;
    timeLimit += 5;
    if (before > 0 && before <= 10)
        if (Text* label = texto.get()) label->color = Color::white();
}

Sequence TimeControle::timeWaitLvl() {
    co_await wait(3.0f);
    if (stopSequence) {
        // One level end is one save: the best score, the totals and the coins
        // land together, so a kill part-way leaves none of them half done. The
        // coins of this level are added to the total the file holds when it is
        // written, so two copies of the game that take coins keep every one.
        // The body runs again when the file is written, after this scene is gone:
        // it holds everything it needs by value.
        const std::optional<Planet> planet = planetOfScene(runtime().sceneName());
        Object* cave = planet ? planetDef(*planet).mapa->get() : nullptr;
        const std::string caveName = cave ? cave->name() : "";
        const std::optional<std::string> selected = planet ? selectedLevel(*planet) : std::nullopt;
        const int score = ScoreControle::score;
        const int64_t taken = int64_t(shared::SpaceCoin_Controller::spaceCoinScore) - coinsAtStart;
        Store& store = runtime().store();
        // The results card is read around the save, from what this game holds.
        recordEnd(false, [&store, planet, caveName, selected, score, taken] {
            store.transaction([&store, planet, caveName, selected, score, taken] {
                if (planet && !caveName.empty()) ScoreControle::saveScoreLevel(*planet, score, caveName, selected);
                // As the coin count does on load: a total below 0 counts from 0.
                const int stored = std::max(store.getInt("scoreSpaceCoinsTotalRanking"), 0);
                Ranking::scoreSpaceCoinsTotalRanking = clampToStored(stored + taken);
                store.setInt("scoreSpaceCoinsTotalRanking", Ranking::scoreSpaceCoinsTotalRanking);
            });
        });
        stopSequence = false;
    }
    runtime().loadScene(0);
}

void TimeControle::recordEnd(bool over, const std::function<void()>& save) {
    Store& store = runtime().store();
    std::optional<Planet> planet = planetOfScene(runtime().sceneName());
    int level = planet ? ScoreControle::identifiedLevel(*planet) : 0;
    // The coin counter went on from the stored total at the load (from 0 when there was none).
    int stored = store.getInt("scoreSpaceCoinsTotalRanking");
    int64_t taken = int64_t(shared::SpaceCoin_Controller::spaceCoinScore) - std::max(stored, 0);
    int coins = int(std::clamp<int64_t>(taken, 0, INT32_MAX));
    float played = endedAt_ >= 0 ? endedAt_ : float(runtime().timeSinceLevelLoad());
    if (over) {
        LevelResult::captureGameOver(store, planet, level, ScoreControle::score, ScoreControle::goals, played, coins);
        return;
    }
    LevelResult::captureTimeOut(store, planet, level, ScoreControle::score, ScoreControle::goals, played, coins, save);
}

TETHER_DESCRIBE(TimeControle, d) {
    d.field("timeLimit", &TimeControle::timeLimit)
        .field("currentTime", &TimeControle::currentTime)
        .field("texto", &TimeControle::texto)
        .field("minutes", &TimeControle::minutes)
        .field("seconds", &TimeControle::seconds)
        .field("gameObjectHealth", &TimeControle::gameObjectHealth)
        .required("timeOut", &TimeControle::timeOut)
        .required("gameOver", &TimeControle::gameOver)
        .field("stopSequence", &TimeControle::stopSequence)
        .field("endsLevel", &TimeControle::endsLevel)
        .method("increaseCurrentTime", &TimeControle::increaseCurrentTime);
}
