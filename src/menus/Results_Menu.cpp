#include "menus/Results_Menu.h"

#include "menus/Load_Phase.h"
#include "menus/MenuWidgets.h"
#include "menus/Phases_Menu.h"
#include "menus/Start_Menu.h"
#include "platform/Runtime.h"
#include "state/LevelResult.h"
#include "state/Unlocks.h"

using namespace tether;
using namespace tether::menus;

namespace {
std::optional<Planet> resultPlanet() {
    for (Planet p : kPlanets)
        if (LevelResult::planet == planetName(p)) return p;
    return std::nullopt;
}
} // namespace

// The card is shown once: a later load of the menu (a reload, the pause
// panel's exit) comes up without it.
void Results_Menu::onLoad() { LevelResult::pending = false; }

void Results_Menu::play(int level) {
    std::optional<Planet> p = resultPlanet();
    if (!p || level < 1 || level > kLevelsPerPlanet) return;
    selectedLevel(*p) = std::to_string(level);
    const char* scene = playScene(*p);
    if (Registry::instance().sceneIndex(scene) >= 0) {
        runtime().loadScene(scene);
    } else {
        Load_Phase::plannedPlanet = planetName(*p);
        runtime().loadScene(kPlaceholderScene);
    }
}

void Results_Menu::Retry() { play(LevelResult::level); }

void Results_Menu::Next() {
    if (LevelResult::nextOpen) play(LevelResult::level + 1);
}

void Results_Menu::Menu() { show(card, false); }

void Results_Menu::Levels() {
    std::optional<Planet> p = resultPlanet();
    if (!p) return Menu();
    show(card, false);
    Object* start = startMenu.get();
    Start_Menu* sm = start ? start->get<Start_Menu>() : nullptr;
    Object* c = carousel.get();
    Phases_Menu* phases = c ? c->get<Phases_Menu>() : nullptr;
    size_t i = size_t(int(*p));
    if (!sm || !phases || i >= levelPages.size()) return;
    // As the player would: PLAY, then > to the planet, then its LEVELS.
    sm->selectPhaseMenu();
    for (int k = 0; k < int(*p); ++k) phases->selectNextButton();
    show(levelPages[i], true);
    if (LevelResult::level > 5) startSequence(turnToPage(levelPages[i], pageOfLevel(LevelResult::level)));
}

// The page's own start shows page 1; the page buttons then turn it, as far
// as they are open.
Sequence Results_Menu::turnToPage(Ref<Object> page, int target) {
    co_await nextFrame();
    Object* o = page.get();
    Load_Phase* lp = o ? o->get<Load_Phase>() : nullptr;
    while (lp && lp->nLvlPhase < target) {
        Object* next = lp->nextLvlButton.get();
        if (!next || !next->activeSelf()) break;
        lp->selectNextLvlButton();
    }
}

TETHER_DESCRIBE(Results_Menu, d) {
    d.field("card", &Results_Menu::card)
        .required("startMenu", &Results_Menu::startMenu)
        .required("carousel", &Results_Menu::carousel)
        .required("levelPages", &Results_Menu::levelPages)
        .method("Retry", &Results_Menu::Retry)
        .method("Next", &Results_Menu::Next)
        .method("Levels", &Results_Menu::Levels)
        .method("Menu", &Results_Menu::Menu);
}
