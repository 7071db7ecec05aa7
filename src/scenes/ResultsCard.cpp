/*
 * Turns the class-wide LevelResult into a card with texts and buttons. When a result is pending,
 * levelResultsCard creates a Results_Menu, ties the buttons to its methods, has levelResultTexts
 * word the result and passes both to resultsCard, which lays out what it is given and knows
 * nothing of levels. The primary flag links the two ends: it colours a button and picks the one
 * returned for the keyboard.
 */
#include "scenes/ResultsCard.h"

#include "menus/Results_Menu.h"
#include "scenes/MenuLook.h"
#include "state/LevelResult.h"

#include <cmath>

namespace tether::build {

using namespace menulook;

Object& resultsCard(Runtime& rt, Object& parent, const ResultsCardTexts& t,
                    const std::vector<ResultsCardButton>& buttons) {
    Object& card = widget(rt, parent, "ResultsCard", fullScreen());
    card.add<Image>().color = Color{0, 0, 0, 0.72f};
    // As wide as the screen allows (an upright one is narrower than the card).
    Object& box = image(rt, card, "Box", {.size = {860, 560}, .fit = 8}, kPanel);
    image(rt, box, "Rim", {.position = {0, 278}, .size = {860, 4}, .fit = 1}, t.titleColor);
    label(rt, box, "Title", {.position = {0, 220}, .size = {820, 64}, .fit = 20}, t.title, 50, t.titleColor);
    label(rt, box, "Headline", {.position = {0, 165}, .size = {820, 40}, .fit = 20}, t.headline, 30,
          t.warning ? Color{1, 0.45f, 0.4f, 1} : kSoft);
    label(rt, box, "ScoreCaption", {.position = {0, 118}, .size = {400, 30}}, "score", 26, kSoft);
    label(rt, box, "Score", {.position = {0, 65}, .size = {600, 90}, .fit = 20}, t.score, 84, kText);
    label(rt, box, "Best", {.position = {0, 0}, .size = {820, 44}, .fit = 20}, t.best, 34, t.bestRose ? kGold : kSoft);
    label(rt, box, "Facts", {.position = {0, -58}, .size = {820, 40}, .fit = 20}, t.facts, 28, kText);
    Object& opened =
        label(rt, box, "Opened", {.position = {0, -110}, .size = {820, 44}, .fit = 20}, t.opened, 32, kGold);
    opened.setActive(!t.opened.empty());
    // Four buttons in one row still fit an upright screen's card.
    const float gap = 16, width = buttons.size() >= 4 ? 150 : 190;
    // Centre of the first button, so that the whole row is centred on the box. Three buttons of
    // 190 with gaps of 16 make a row of 602, so the centres are -206, 0 and 206; four of 150 make
    // 648 and start at -249.
    float x = -(float(buttons.size()) * width + float(buttons.size() - 1) * gap) / 2 + width / 2;
    for (const ResultsCardButton& b : buttons) {
        Color c = b.primary ? kPlay : kButton;
        Object& o = button(rt, box, b.name, {.position = {x, -205}, .size = {width, 90}}, c, b.text, 32);
        // Calling an empty std::function throws, so a button without an action gets no handler at
        // all.
        if (b.onClick) o.get<Button>()->onClick.push_back(b.onClick);
        x += width + gap;
    }
    return card;
}

// Rounds down and pads the seconds to two digits: 65.7 gives "1m 05s". A negative time shows as
// "0m 00s".
std::string playedTime(float seconds) {
    int s = std::max(0, int(std::floor(seconds)));
    return std::to_string(s / 60) + "m " + (s % 60 < 10 ? "0" : "") + std::to_string(s % 60) + "s";
}

ResultsCardTexts levelResultTexts() {
    ResultsCardTexts t;
    std::optional<Planet> planet;
    // The result holds the planet by name, so the enum value is looked up for its colour. A name
    // that matches no planet leaves the title white.
    for (Planet p : kPlanets)
        if (LevelResult::planet == planetName(p)) planet = p;
    t.title = LevelResult::planet.empty() ? "Level" : LevelResult::planet;
    if (LevelResult::level > 0) t.title += "  -  level " + std::to_string(LevelResult::level);
    if (planet) t.titleColor = planetColor(*planet);
    t.score = std::to_string(LevelResult::score);
    t.facts = "goals " + std::to_string(LevelResult::goals) + "      time " + playedTime(LevelResult::seconds) +
              "      coins " + std::to_string(LevelResult::coins);
    // A lost run returns early: its best is shown plainly, and the lines for a new best and for
    // opened things stay empty.
    if (LevelResult::gameOver) {
        t.headline = "game over, nothing saved";
        t.warning = true;
        t.best = "best " + std::to_string(LevelResult::best);
        return t;
    }
    t.headline = "time up";
    // LevelResult::fill stores level 0 when the planet or level is not known, so there is no
    // stored best to quote.
    if (LevelResult::level == 0) {
        t.best = "not saved: the level could not be told";
        return t;
    }
    t.bestRose = LevelResult::newBest;
    t.best = "best " + std::to_string(LevelResult::best) + (LevelResult::newBest ? "  -  new best!" : "");
    std::vector<std::string> opened;
    if (LevelResult::levelOpened > 0) opened.push_back("level " + std::to_string(LevelResult::levelOpened) + " opened");
    if (LevelResult::pageOpened > 0) opened.push_back("page " + std::to_string(LevelResult::pageOpened) + " opened");
    // shipOpened is the first ship that opened: 2 gives "ships 2 and 3 opened". Ship 6 is the last
    // one, so it is named alone.
    if (LevelResult::shipOpened > 0) {
        int s = LevelResult::shipOpened;
        opened.push_back(s == 6 ? "ship 6 opened"
                                : "ships " + std::to_string(s) + " and " + std::to_string(s + 1) + " opened");
    }
    for (size_t i = 0; i < opened.size(); ++i) t.opened += (i ? "   -   " : "") + opened[i];
    return t;
}

Object* levelResultsCard(Runtime& rt, Object& canvas, Object& startMenu, Object& carousel,
                         const std::vector<Object*>& levelPages) {
    // Tested before anything is created, so a menu opened without a fresh result gets no
    // Results_Menu object.
    if (!LevelResult::pending) return nullptr;
    Results_Menu& rm = rt.create("ResultsMenu").add<Results_Menu>();
    rm.startMenu = &startMenu;
    rm.carousel = &carousel;
    for (Object* page : levelPages) rm.levelPages.push_back(page);
    Ref<Results_Menu> self(&rm);
    // Wraps a Results_Menu method as a click handler. The Ref is tested at each click, so a click
    // after the menu object is gone does nothing.
    auto call = [self](void (Results_Menu::*fn)()) {
        return [self, fn] {
            if (Results_Menu* m = self.get()) (m->*fn)();
        };
    };
    // The way forward is the one in colour and where the keyboard starts: the
    // next level when it is open, else the same one again.
    std::vector<ResultsCardButton> buttons;
    // With the values fill writes, exactly one button is primary: RETRY or NEXT for a known level,
    // LEVELS when only the planet is known, MENU when not even that is. NEXT depends on nextOpen
    // alone, so it is offered after a game over too if the next level was already open.
    if (LevelResult::level > 0)
        buttons.push_back({"RetryButton", "RETRY", call(&Results_Menu::Retry), !LevelResult::nextOpen});
    if (LevelResult::level > 0 && LevelResult::nextOpen)
        buttons.push_back({"NextLevelButton", "NEXT", call(&Results_Menu::Next), true});
    if (!LevelResult::planet.empty())
        buttons.push_back({"LevelsButton", "LEVELS", call(&Results_Menu::Levels), LevelResult::level == 0});
    buttons.push_back({"MenuButton", "MENU", call(&Results_Menu::Menu), LevelResult::planet.empty()});
    Object& card = resultsCard(rt, canvas, levelResultTexts(), buttons);
    rm.card = &card;
    // resultsCard names each button object after its entry and puts it under "Box", so the lookup
    // relies on both names staying the same there.
    for (const ResultsCardButton& b : buttons)
        if (b.primary) return card.findChild("Box")->findChild(b.name);
    return nullptr;
}

} // namespace tether::build
