// "Menu", the game's front door: the start menu, the carousel of the five
// planets with a level page each, ship selection, options, the ranking with
// its guarded reset, the story of the planets and how to play. Panels are
// drawn in the order they are made, so each one opened from another is made
// after it and covers it.
#include "menus/BackBtn_Menu.h"
#include "menus/Endless_Menu.h"
#include "menus/Load_Phase.h"
#include "menus/MenuFocus.h"
#include "menus/Nave_Menu.h"
#include "menus/Options_Menu.h"
#include "menus/Phases_Menu.h"
#include "menus/SavesNotice.h"
#include "menus/Start_Menu.h"
#include "platform/Assert.h"
#include "scenes/Build.h"
#include "scenes/MenuLook.h"
#include "scenes/QuitConfirm.h"
#include "scenes/ResultsCard.h"
#include "state/GlobalControl.h"
#include "state/Ranking.h"

namespace tether::build {

namespace {

using namespace menulook;

// The planet's level-page class, made by the name its definition gives.
Load_Phase& addLevelPage(Object& o, Planet p) {
    Load_Phase* page = dynamic_cast<Load_Phase*>(o.addBehaviour(planetDef(p).levelPageClass));
    TETHER_ASSERT(page);
    return page ? *page : o.add<Load_Phase>();
}

// A planet's level page: a row of five level buttons joined by lines, with a
// locked plate behind buttons 2-5, the best scores under them, and the page
// buttons in the bottom corners. The row closes up on a narrow screen and
// breaks in two on an upright one.
Object& levelPage(Runtime& rt, Object& c, Planet p) {
    std::string name = planetName(p);
    Object& page = panel(rt, c, name + "Levels");
    Flow& row = page.add<Flow>();
    row.cells = 5;
    row.cellSize = {160, 110};
    row.spacing = 220;
    row.rowStep = 250;
    row.origin = {0, 40};
    page.add<BackBtn_Menu>();
    backButton(rt, page, "BackButton", [&page] { page.get<BackBtn_Menu>()->backOptionsMenu(); });
    Load_Phase& lp = addLevelPage(page, p);
    lp.title = &label(rt, page, "Title", {.position = {0, 250}, .size = {560, 80}}, name + " 1", 60, kGold);
    label(rt, page, "Hint", {.position = {0, 165}, .size = {1100, 100}, .fit = 24},
          "Score 15 on a level to open the next. 15 on every level of a page opens the next page.", 26, kSoft);
    Ref<Object>* phs[5] = {&lp.ph1, &lp.ph2, &lp.ph3, &lp.ph4, &lp.ph5};
    Ref<Object>* lines[4] = {&lp.linePhase1, &lp.linePhase2, &lp.linePhase3, &lp.linePhase4};
    for (int j = 0; j < 4; ++j) {
        Object& l =
            image(rt, page, "LinePhase" + std::to_string(j + 1), {.size = {80, 8}, .flowCell = float(j) + 0.5f}, kGold);
        l.setActive(false);
        *lines[j] = &l;
    }
    label(rt, page, "BestCaption", {.position = {0, -60}, .size = {600, 36}}, "best score", 26, kSoft);
    for (int k = 0; k < 5; ++k) {
        if (k > 0) {
            Object& plate =
                image(rt, page, "Locked" + std::to_string(k + 1), {.size = {150, 110}, .flowCell = float(k)}, kLocked);
            image(rt, plate, "Padlock", {.position = {0, 36}, .size = {24, 28}}, Color::white(), "padlock");
            Object& why = label(rt, plate, "Why", {.position = {0, -16}, .size = {150, 70}}, "Locked", 26, kSoft);
            lp.lockTexts.push_back(&why);
        }
        Object& b = button(rt, page, "ph" + std::to_string(k + 1), {.size = {150, 110}, .flowCell = float(k)},
                           planetColor(p), std::to_string(k + 1), 52);
        if (k > 0) b.setActive(false);
        *phs[k] = &b;
        lp.scoreLst.push_back(&label(rt, page, "Score" + std::to_string(k + 1),
                                     {.position = {0, -140}, .size = {160, 44}, .flowCell = float(k)}, "0", 34));
    }
    const RectSpec prevPage{.anchor = {0, 0}, .pivot = {0, 0}, .position = {24, 32}, .size = {300, 90}};
    const RectSpec nextPage{.anchor = {1, 0}, .pivot = {1, 0}, .position = {-24, 32}, .size = {300, 90}};
    lp.previousLvlButton = &button(rt, page, "PrevPageButton", prevPage, kButton, "< PAGE", 30);
    // Under the next-page button: what opens it, seen while it is hidden.
    lp.nextLockText = &label(rt, page, "NextPageLocked", nextPage, "next page: 15 on\nevery level here", 26, kSoft);
    lp.nextLvlButton = &button(rt, page, "NextPageButton", nextPage, kButton, "PAGE >", 30);
    page.setActive(false);
    return page;
}

std::string shipStats(int n) {
    static const char* stats[] = {"Speed 15  Turn 5\nShoots forward",    "Speed 15  Turn 6\nShoots to its right",
                                  "Speed 16  Turn 5\nStrong shot right", "Speed 18  Turn 5\nShoots east, always",
                                  "Speed 18  Turn 8\nStrong shot east",  "Speed 20  Turn 10\nStrong shot forward"};
    return stats[n - 1];
}

std::string shipLock(int n) {
    if (n <= 3) return "Vulcan and Wind:\n15 on level 30 of each,\n900 points together";
    if (n <= 5) return "Vulcan, Wind and Water:\n15 on level 30 of each,\n1350 points together";
    return "Vulcan, Wind, Water, Light:\n15 on level 30 of each,\n1800 points together";
}

} // namespace

void menuScene(Runtime& rt) {
    Object& cam = camera(rt);
    AudioSource& music = cam.add<AudioSource>();
    music.clip = "menu_music";
    music.loop = true;
    music.playOnLoad = true;
    music.volume = 0.6f;
    Object& bg = sprite(rt, "Background", "star field", {900, 900});
    bg.get<SpriteRenderer>()->order = -100;

    rt.create("GlobalControl").add<GlobalControl>();
    Object& c = canvas(rt);

    // The carousel, under everything: the start menu covers it until play.
    Object& carousel = widget(rt, c, "PlanetCarousel", fullScreen());
    Phases_Menu& phases = carousel.add<Phases_Menu>();
    std::vector<Object*> pages;
    std::vector<std::pair<Planet, Object*>> levelsButtons;
    for (Planet p : kPlanets) {
        std::string name = planetName(p);
        Object& pp = panel(rt, carousel, "Planet" + name);
        // The planet beside its story, or above it on an upright screen.
        Flow& side = pp.add<Flow>();
        side.cells = 2;
        side.cellSize = {420, 380};
        side.spacing = 500;
        side.rowStep = 440;
        side.centred = true;
        side.origin = {0, 20};
        image(rt, pp, "Planet", {.size = {340, 340}, .flowCell = 0}, Color::white(), "planet " + name);
        label(rt, pp, "Name", {.position = {0, 150}, .size = {420, 90}, .flowCell = 1}, name, 76, planetColor(p));
        label(rt, pp, "Count", {.position = {0, 85}, .size = {420, 40}, .flowCell = 1},
              "planet " + std::to_string(int(p) + 1) + " of 5  -  30 levels", 26, kSoft);
        label(rt, pp, "About", {.position = {0, 0}, .size = {420, 130}, .flowCell = 1}, planetDef(p).look.blurb, 28,
              kText);
        // It opens the planet's level page, made below after every panel so that it covers the carousel.
        Object& levels = button(rt, pp, "LevelsButton", {.position = {0, -130}, .size = {320, 90}, .flowCell = 1},
                                planetColor(p), "LEVELS", 40);
        levelsButtons.emplace_back(p, &levels);
        phases.selectedPhase.push_back(&pp);
        if (p != kPlanets.front()) pp.setActive(false);
    }
    phases.previousButton =
        &button(rt, carousel, "PreviousButton",
                {.anchor = {0, 0}, .pivot = {0, 0}, .position = {24, 32}, .size = {120, 90}}, kButton, "<", 50);
    phases.nextButton =
        &button(rt, carousel, "NextButton",
                {.anchor = {1, 0}, .pivot = {1, 0}, .position = {-24, 32}, .size = {120, 90}}, kButton, ">", 50);
    // Between the two arrows, kept clear of them; above them on an upright screen, where the row is narrow.
    label(rt, carousel, "Help",
          {.anchor = {0.5f, 0},
           .pivot = {0.5f, 0},
           .position = {0, 32},
           .size = {800, 90},
           .fit = 184,
           .upright = Vec2{0, 140}},
          "< back      choose a planet", 26, kSoft);
    // Beside the next button and hidden with it, on the last planet.
    label(rt, *phases.nextButton.get(), "More", {.position = {-151, 0}, .size = {150, 90}}, "more >", 26, kSoft,
          TextAlign::Right);

    for (auto [p, open] : levelsButtons) {
        Object& page = levelPage(rt, c, p);
        Ref<Object> pageRef(&page);
        open->get<Button>()->onClick.push_back([pageRef] {
            if (Object* o = pageRef.get()) o->setActive(true);
        });
        pages.push_back(&page);
    }

    // The start menu.
    Object& start = panel(rt, c, "StartMenu");
    start.setTag("Start_Menu");
    Start_Menu& sm = start.add<Start_Menu>();
    // Six buttons under PLAY, three to a row, two to a row on an upright screen.
    Flow& grid = start.add<Flow>();
    grid.cells = 6;
    grid.maxPerRow = 3;
    grid.cellSize = {270, 90};
    grid.spacing = 300;
    grid.rowStep = 110;
    grid.origin = {0, -90};
    label(rt, start, "Title", {.position = {0, 230}, .size = {900, 140}, .fit = 24}, "TETHER", 130, kGold);
    label(rt, start, "Subtitle", {.position = {0, 140}, .size = {900, 50}, .fit = 24}, "catch the ball, fly it home",
          34, kSoft);
    sm.phaseButton = &button(rt, start, "PlayButton", {.position = {0, 40}, .size = {360, 100}}, kPlay, "PLAY", 52);
    auto cell = [](int i) { return RectSpec{.size = {270, 90}, .flowCell = float(i)}; };
    Object& ships = button(rt, start, "ShipsButton", cell(0), kButton, "SHIPS", 32);
    sm.optionsButton = &button(rt, start, "OptionsButton", cell(1), kButton, "OPTIONS", 32);
    Object& rankingButton = button(rt, start, "RankingButton", cell(2), kButton, "RANKING", 32);
    sm.historyButton = &button(rt, start, "HistoryButton", cell(3), kButton, "HISTORY", 32);
    sm.howtoplayButton = &button(rt, start, "HowToPlayButton", cell(4), kButton, "HOW TO PLAY", 30);
    sm.singleModeButton = &button(rt, start, "SingleModeButton", cell(5), kButton, "SINGLE MODE", 28);
    // Hints for keys and pads show to those who use them.
    label(rt, start, "Keys", {.position = {0, -310}, .size = {1200, 36}, .belowFlow = true, .fit = 24},
          "Arrows or Tab move, Return presses, Escape goes back", 26, kSoft)
        .get<Widget>()
        ->shownTo = Widget::ShownTo::KeyboardUsers;
    label(rt, start, "PadKeys", {.position = {0, -310}, .size = {1200, 36}, .belowFlow = true, .fit = 24},
          "D-pad or stick moves, A presses, B goes back", 26, kSoft)
        .get<Widget>()
        ->shownTo = Widget::ShownTo::ControllerUsers;
    label(rt, start, "SavesNotice",
          {.anchor = {0.5f, 1}, .pivot = {0.5f, 1}, .position = {0, -4}, .size = {1200, 30}, .fit = 24}, "", 26,
          Color{1, 0.62f, 0.3f, 1})
        .add<SavesNotice>();
    sm.notLoadedText =
        &label(rt, start, "NotLoaded", {.position = {0, -268}, .size = {1240, 30}, .belowFlow = true, .fit = 24}, "",
               26, Color{1, 0.45f, 0.35f, 1});
    sm.notLoadedText->setActive(false);

    // Ship selection: six cards; a locked card's plate shows what opens it.
    Object& naves = panel(rt, c, "NaveMenu");
    // Three cards to a row. Upright, two to a row in three rows of slightly
    // shorter cards, centred a little low with the title just above them, so
    // that on a screen as squat as 3:4 the title still clears BACK.
    Flow& cardRows = naves.add<Flow>();
    cardRows.cells = 6;
    cardRows.maxPerRow = 3;
    cardRows.cellSize = {280, 250};
    cardRows.spacing = 380;
    cardRows.rowStep = 270;
    cardRows.origin = {0, 75};
    cardRows.upright = Flow::Rows{.origin = {0, -87}, .rowStep = 250, .centred = true};
    label(rt, naves, "Title",
          {.position = {0, 285}, .size = {560, 70}, .upright = Vec2{0, 318}, .uprightSize = Vec2{560, 56}},
          "CHOOSE YOUR SHIP", 40, kGold);
    Nave_Menu& nm = ships.add<Nave_Menu>();
    nm.naveMenu = &naves;
    Ref<Object>* cards[6] = {&nm.panel1, &nm.panel2, &nm.panel3, &nm.panel4, &nm.panel5, &nm.panel6};
    // Where a card's parts sit, sideways and upright.
    auto part = [](Vec2 at, Vec2 upright, Vec2 size) {
        return RectSpec{.position = at, .size = size, .upright = upright};
    };
    for (int n = 1; n <= 6; ++n) {
        const RectSpec at{.size = {280, 250}, .flowCell = float(n - 1), .uprightSize = Vec2{280, 234}};
        std::string k = std::to_string(n);
        if (n > 1) {
            Object& plate = image(rt, naves, "Locked" + k, at, kLocked);
            image(rt, plate, "Padlock", part({0, 98}, {0, 95}, {30, 34}), Color::white(), "padlock");
            label(rt, plate, "Why", part({0, -18}, {0, -19}, {264, 190}), shipLock(n), 26, kSoft);
        }
        Object& card = image(rt, naves, "Nave" + k, at, Color::white(), "ship card");
        card.add<Button>();
        image(rt, card, "Ship", part({-90, 70}, {-90, 62}, {66, 88}), Color::white(), "ship" + k);
        label(rt, card, "Name", part({40, 75}, {40, 67}, {180, 50}), "Nave " + k, 38, kGold);
        label(rt, card, "Stats", part({0, -25}, {0, -25}, {270, 70}), shipStats(n), 26, kText);
        label(rt, card, "Choose", part({0, -100}, {0, -93}, {270, 30}), "tap to choose", 26, kSoft);
        *cards[n - 1] = &card;
        nm.naves.push_back(Registry::instance().findTemplate("Nave_" + k));
    }
    nm.backButton = &backButton(rt, naves, "BackButton", {});
    naves.setActive(false);

    // Options: the two switches are the panel's first children.
    Object& options = panel(rt, c, "OptionsMenu");
    Object& musicToggle = toggle(rt, options, "MusicToggle", {.position = {-60, 70}, .size = {420, 90}}, "Music");
    Object& effectsToggle =
        toggle(rt, options, "EffectsToggle", {.position = {-60, -40}, .size = {420, 90}}, "Sound effects");
    label(rt, options, "Title", {.position = {0, 230}, .size = {560, 80}}, "OPTIONS", 56, kGold);
    label(rt, options, "Note", {.position = {0, -150}, .size = {900, 70}, .fit = 24},
          "Effects change from the next level on.", 26, kSoft);
    Options_Menu& om = options.add<Options_Menu>();
    om.gameMusicToggle = &musicToggle;
    om.gameEffectToggle = &effectsToggle;
    om.backButton = &backButton(rt, options, "BackButton", {});
    Ref<Options_Menu> omRef(&om);
    musicToggle.get<Toggle>()->onValueChanged.push_back([omRef](bool) {
        if (omRef) omRef->gameMusicOnOff();
    });
    effectsToggle.get<Toggle>()->onValueChanged.push_back([omRef](bool) {
        if (omRef) omRef->gameEffectsOnOff();
    });
    options.setActive(false);
    sm.optionsMenu = &options;

    // The ranking. Its behaviour loads with the menu scene, not when the
    // panel opens: the per-planet totals it stores are what ships unlock
    // from, so every return from a level refreshes them before the ship
    // cards are decided.
    Object& rankingPanel = panel(rt, c, "RankingMenu");
    rankingPanel.add<BackBtn_Menu>();
    label(rt, rankingPanel, "Title", {.position = {0, 265}, .size = {560, 80}}, "RANKING", 56, kGold);
    // The planets' totals: a row of five, in two rows on an upright screen.
    Flow& totals = rankingPanel.add<Flow>();
    totals.cells = 5;
    totals.cellSize = {160, 100};
    totals.spacing = 220;
    totals.rowStep = 130;
    totals.origin = {0, -40};
    Ranking& ranking = rt.create("Ranking").add<Ranking>();
    ranking.timeText =
        &label(rt, rankingPanel, "TimeText", {.position = {0, 170}, .size = {800, 56}, .fit = 24}, "Time: 0 min ", 40);
    ranking.scoreText = &label(rt, rankingPanel, "ScoreText", {.position = {0, 110}, .size = {800, 56}, .fit = 24},
                               "Score Total: 0", 40);
    ranking.spaceCoinText = &label(rt, rankingPanel, "SpaceCoinText",
                                   {.position = {0, 50}, .size = {800, 56}, .fit = 24}, "Space Coins: 0", 40);
    for (Planet p : kPlanets) {
        const float cellOf = float(int(p));
        label(rt, rankingPanel, std::string(planetName(p)) + "Name", {.size = {160, 40}, .flowCell = cellOf},
              planetName(p), 30, planetColor(p));
        int64_t sum = 0;
        for (int n = 1; n <= kLevelsPerPlanet; ++n) sum += rt.store().getInt(scoreKey(p, n));
        (ranking.*planetDef(p).rankingTexts)
            .push_back(&label(rt, rankingPanel, std::string(planetName(p)) + "Total",
                              {.position = {0, -50}, .size = {160, 44}, .flowCell = cellOf},
                              std::to_string(clampToStored(sum)), 34));
    }
    Object& reset =
        button(rt, rankingPanel, "ResetButton", {.position = {0, -210}, .size = {340, 90}, .belowFlow = true}, kDanger,
               "ERASE PROGRESS", 28);
    ranking.resetBtn = &reset;
    backButton(rt, rankingPanel, "BackButton",
               [&rankingPanel] { rankingPanel.get<BackBtn_Menu>()->backOptionsMenu(); });
    rankingPanel.setActive(false);
    Ref<Object> rankingRef(&rankingPanel);
    rankingButton.get<Button>()->onClick.push_back([rankingRef] {
        if (Object* o = rankingRef.get()) o->setActive(true);
    });

    // Erasing asks first; "No" is where the keyboard starts.
    Object& confirm = widget(rt, c, "ConfirmReset", fullScreen());
    confirm.add<Image>().color = Color{0, 0, 0, 0.7f};
    Object& box = image(rt, confirm, "Box", {.size = {640, 300}}, kPanel);
    label(rt, box, "Question", {.position = {0, 80}, .size = {600, 60}}, "Erase all progress?", 44, kGold);
    label(rt, box, "Detail", {.position = {0, 20}, .size = {620, 40}},
          "Best scores, ranking and coins are lost for good.", 26, kSoft);
    Object& no = button(rt, box, "NoButton", {.position = {-140, -80}, .size = {220, 90}}, kButton, "NO", 34);
    Object& yes = button(rt, box, "YesButton", {.position = {140, -80}, .size = {220, 90}}, kDanger, "YES, ERASE", 28);
    confirm.setActive(false);
    Ref<Object> confirmRef(&confirm);
    Ref<Ranking> rankingBehaviour(&ranking);
    reset.get<Button>()->onClick.push_back([confirmRef] {
        if (Object* o = confirmRef.get()) o->setActive(true);
    });
    no.get<Button>()->onClick.push_back([confirmRef] {
        if (Object* o = confirmRef.get()) o->setActive(false);
    });
    yes.get<Button>()->onClick.push_back([confirmRef, rankingBehaviour] {
        if (Ranking* r = rankingBehaviour.get()) r->resetScore();
        if (Object* o = confirmRef.get()) o->setActive(false);
    });

    // Single mode: endless caves, and the cave of the day.
    Object& single = panel(rt, c, "SingleModeMenu");
    Endless_Menu& em = single.add<Endless_Menu>();
    label(rt, single, "Title", {.position = {0, 275}, .size = {900, 80}, .fit = 24}, "SINGLE MODE", 56, kGold);
    label(rt, single, "Hint", {.position = {0, 170}, .size = {1100, 120}, .fit = 24},
          "Cave after cave, each one flown by the autopilot before you see it. Two goals open the next.\n"
          "The clock starts at 2 minutes; every goal adds 20 seconds.",
          26, kSoft);
    // The two runs side by side, one over the other where the screen is narrow.
    Flow& runs = single.add<Flow>();
    runs.cells = 2;
    runs.cellSize = {420, 230};
    runs.spacing = 520;
    runs.rowStep = 270;
    runs.origin = {0, 0};
    auto run = [&](float cell, const char* name, Color color, const char* text) {
        return &button(rt, single, name, {.position = {0, 40}, .size = {420, 110}, .flowCell = cell}, color, text, 48);
    };
    auto note = [&](float cell, const char* name, float y, Vec2 size, const char* text, float fontSize, Color color) {
        return &label(rt, single, name, {.position = {0, y}, .size = size, .flowCell = cell}, text, fontSize, color);
    };
    em.endlessButton = run(0, "EndlessButton", kPlay, "ENDLESS");
    note(0, "EndlessHint", -40, {420, 36}, "a new run, a new seed", 26, kSoft);
    em.endlessBestText = note(0, "EndlessBest", -85, {420, 40}, "best run: none yet", 28, Color::white());
    em.dailyButton = run(1, "DailyButton", kButton, "DAILY");
    em.dailyDateText = note(1, "DailyDate", -40, {420, 36}, "", 26, kSoft);
    em.dailyBestText = note(1, "DailyBest", -85, {420, 40}, "best run: none yet", 28, Color::white());
    em.backButton = &backButton(rt, single, "BackButton", {});
    single.setActive(false);
    sm.singleModeMenu = &single;

    sm.historyMenu = &textPanel(rt, c, "HistoryMenu", "THE FIVE PLANETS", historyText());
    sm.howtoplayMenu = &textPanel(rt, c, "HowToPlayMenu", "HOW TO PLAY", howToPlayText());

    Object& quit = quitConfirm(rt, c);

    // The card of the level just played, over the start menu.
    Object* cardDefault = levelResultsCard(rt, c, start, carousel, pages);

    // The keyboard's focus, drawn over everything.
    Object& ring = widget(rt, c, "FocusRing", {});
    for (const char* side : {"Bottom", "Top", "Left", "Right"})
        image(rt, ring, side, {}, kGold).get<Image>()->raycastTarget = false;
    ring.setActive(false);
    MenuFocus& focus = rt.create("MenuFocus").add<MenuFocus>();
    focus.ring = &ring;
    // Where the keyboard starts on each panel: the safe answer, the next step forward.
    focus.quitPanel = &quit;
    focus.defaults = {Ref<Object>(&no), Ref<Object>(quit.findChild("Box")->findChild("NoButton")), sm.phaseButton};
    if (cardDefault) focus.defaults.insert(focus.defaults.begin(), cardDefault);
    for (Object* page : pages) focus.defaults.push_back(page->get<Load_Phase>()->ph1);
    for (auto& pp : phases.selectedPhase) focus.defaults.push_back(pp.get()->findChild("LevelsButton"));
    focus.defaults.push_back(em.endlessButton);
}

TETHER_SCENE("Menu", sceneOrder::menu, menuScene);

} // namespace tether::build
