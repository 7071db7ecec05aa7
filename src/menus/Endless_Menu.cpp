/*
 * Starts endless and daily runs from a menu panel and shows the best result of each. Both starts
 * set up Endless_Run first and then request the same cave scene, so mode, seed and date are in
 * place before the request. Best results come from the store under keys made of mode and date;
 * endless runs use date 0 throughout.
 */
#include "menus/Endless_Menu.h"

#include "menus/MenuWidgets.h"
#include "platform/Runtime.h"
#include "state/Endless_Run.h"

#include <cstdio>

using namespace tether;
using namespace tether::menus;

namespace {
std::string bestRunText(Store& store, const std::string& mode, int date) {
    const int score = store.getInt(endless::bestScoreKey(mode, date));
    const int caves = store.getInt(endless::bestCavesKey(mode, date));
    // Both values must be 0: a run that scored nothing but has a cave count still shows as a best
    // run.
    if (score == 0 && caves == 0) return "best run: none yet";
    return "best run: " + std::to_string(score) + " points, " + std::to_string(caves) +
           (caves == 1 ? " cave" : " caves");
}
} // namespace

void Endless_Menu::onStart() {
    onClick(endlessButton, this, &Endless_Menu::startEndless);
    onClick(dailyButton, this, &Endless_Menu::startDaily);
    onClick(backButton, this, &Endless_Menu::backMenu);
    showBests();
}

void Endless_Menu::showBests() {
    const int today = endless::todayUtc();
    setText(endlessBestText, bestRunText(runtime().store(), "endless", 0));
    setText(dailyBestText, bestRunText(runtime().store(), "daily", today));
    char date[40];
    // The date is one number, year first: 20250307 gives 2025, then 202503 % 100 = 3, then 7,
    // shown as 2025-03-07.
    std::snprintf(date, sizeof date, "today's cave, %04d-%02d-%02d UTC", today / 10000, today / 100 % 100, today % 100);
    setText(dailyDateText, date);
}

void Endless_Menu::startEndless() { startSeed(runtime().random().range(0, Endless_Run::kMaxSeed)); }

void Endless_Menu::startSeed(int seed) {
    Endless_Run::begin("endless", seed, 0);
    Endless_Run::caveAttempt = -1; // proved when the scene starts
    runtime().loadScene("Endless_Cave");
}

void Endless_Menu::startDaily() {
    // Read once, so the seed and the date the run is filed under agree even when midnight UTC
    // passes in between.
    const int today = endless::todayUtc();
    Endless_Run::begin("daily", endless::dailySeed(today), today);
    Endless_Run::caveAttempt = -1;
    runtime().loadScene("Endless_Cave");
}

void Endless_Menu::backMenu() { object().setActive(false); }

TETHER_DESCRIBE(Endless_Menu, d) {
    d.required("endlessButton", &Endless_Menu::endlessButton)
        .required("dailyButton", &Endless_Menu::dailyButton)
        .required("backButton", &Endless_Menu::backButton)
        .required("endlessBestText", &Endless_Menu::endlessBestText)
        .required("dailyBestText", &Endless_Menu::dailyBestText)
        .field("dailyDateText", &Endless_Menu::dailyDateText)
        .method("startEndless", &Endless_Menu::startEndless)
        .method("startDaily", &Endless_Menu::startDaily)
        .method("startSeed", &Endless_Menu::startSeed)
        .method("backMenu", &Endless_Menu::backMenu)
        .method("showBests", &Endless_Menu::showBests);
}
