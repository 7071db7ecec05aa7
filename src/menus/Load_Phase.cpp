/*
 * Runs a planet's level pages: one row of five buttons is reused for six pages, and only the level
 * numbers behind it change. onLoad copies the stored best scores into the GlobalControl mirrors,
 * and onStart then reads them through S to decide which buttons open, so that order matters.
 * Turning a page rewrites the numbers, scores and visibility, and ends by refreshing the lock
 * texts. A click goes through phaseSeedMap to loadLevel, which requests the scene and records the
 * chosen level as text for the planet.
 */
#include "menus/Load_Phase.h"

#include "platform/Runtime.h"
#include "platform/StateRegistry.h"
#include "platform/Ui.h"
#include "state/GlobalControl.h"

#include <cstdint>

using namespace tether;

TETHER_SHARED_FIELD(VulcanLoad_Phase, lvlSelected, std::nullopt);
TETHER_SHARED_FIELD(WindLoad_Phase, lvlSelected, std::nullopt);
TETHER_SHARED_FIELD(WaterLoad_Phase, lvlSelected, std::nullopt);
TETHER_SHARED_FIELD(LightLoad_Phase, lvlSelected, std::nullopt);
TETHER_SHARED_FIELD(DarkLoad_Phase, lvlSelected, std::nullopt);

TETHER_CLASS_WIDE(Load_Phase, plannedPlanet, std::string());

namespace {
void setShown(Object* o, bool on) {
    if (o) o->setActive(on);
}
void setLabel(const Ref<Object>& o, const std::string& text) {
    if (Object* obj = o.get())
        if (Text* t = obj->get<Text>()) t->text = text;
}
// The sum thresholds: 15 for each level summed, minus 1.
bool pageRule(int64_t last, int64_t sum, int levels) { return last > 14 && sum > 15 * levels - 1; }
} // namespace

// Columns count from 1. Any other number gives null, which lets calls by name pass an unchecked
// column.
Object* Load_Phase::button(int column) const {
    const Ref<Object>* row[] = {&ph1, &ph2, &ph3, &ph4, &ph5};
    return column >= 1 && column <= 5 ? row[column - 1]->get() : nullptr;
}

Object* Load_Phase::line(int j) const {
    const Ref<Object>* lines[] = {&linePhase1, &linePhase2, &linePhase3, &linePhase4};
    return j >= 1 && j <= 4 ? lines[j - 1]->get() : nullptr;
}

// Reads the mirror, not the store, so setScoreLvl must have run before. A level outside the
// planet's range counts as score 0.
int Load_Phase::S(int level) const {
    return level >= 1 && level <= kLevelsPerPlanet ? GlobalControl::mirror(planet, level) : 0;
}

void Load_Phase::setScoreLvl() {
    for (int n = 1; n <= kLevelsPerPlanet; ++n)
        GlobalControl::mirror(planet, n) = runtime().store().getInt(scoreKey(planet, n));
}

void Load_Phase::showScore(int lvl) {
    if (lvl < 1 || lvl > 6) return;
    // Column i of page `lvl` is level 5 * (lvl - 1) + 1 + i: page 2 starts at level 6.
    for (size_t i = 0; i < scoreLst.size(); ++i)
        setLabel(scoreLst[i], std::to_string(runtime().store().getInt(scoreKey(planet, 5 * (lvl - 1) + 1 + int(i)))));
}

// A button carries one click action, however many pages' rules open it.
void Load_Phase::attachClick(int column) {
    Object* b = button(column);
    Button* btn = b ? b->get<Button>() : nullptr;
    // The null test comes first because button() returns null for a column outside 1-5, which
    // would also be outside clickAttached_.
    if (!btn || clickAttached_[size_t(column - 1)]) return;
    clickAttached_[size_t(column - 1)] = true;
    // The action keeps Refs instead of raw pointers, so a click that arrives after the page is
    // gone finds no page and does nothing.
    Ref<Load_Phase> self(this);
    Ref<Object> which(b);
    btn->onClick.push_back([self, which] {
        if (Load_Phase* page = self.get()) page->phaseSeedMap(which.get());
    });
}

// The buttons read the levels they stand for; the locked plates behind
// buttons 2-5 say which score opens them.
void Load_Phase::refreshLockTexts() {
    for (int k = 1; k <= 5; ++k)
        if (Object* b = button(k))
            if (Object* label = b->findChild("Text"))
                if (Text* t = label->get<Text>()) t->text = std::to_string(lvlNumber(k));
    for (size_t i = 0; i < lockTexts.size() && i < 4; ++i) {
        // Plate i stands behind button i + 2 and names the level one column to the left: on page 2
        // the first plate names level 6.
        int before = lvlNumber(int(i) + 1);
        setLabel(lockTexts[i], "needs 15\non level " + std::to_string(before));
    }
    if (Object* lock = nextLockText.get()) {
        Object* next = nextLvlButton.get();
        // Reads the next button's current state, so each caller must show or hide that button
        // before it refreshes the texts.
        lock->setActive(nLvlPhase < 6 && next && !next->activeSelf());
    }
}

void Load_Phase::onLoad() {
    // The numbers are static in the planet's class and outlive the page. Without this reset, a
    // page opened again would still hold the levels of the page last shown.
    for (int k = 1; k <= 5; ++k) lvlNumber(k) = k;
    setScoreLvl();
    showScore(1);
    refreshLockTexts();
}

void Load_Phase::onStart() {
    setShown(previousLvlButton.get(), false);
    setShown(nextLvlButton.get(), false);
    // The first button needs no score, so its click is attached without a rule.
    attachClick(1);
    for (int q = 1; q <= 6; ++q) {
        // The first level of page q: page 1 starts at 1, page 3 at 11.
        int f = 5 * q - 4;
        int64_t sum = 0;
        for (int j = 1; j <= 4; ++j) {
            sum += S(f + j - 1);
            // Both the level itself and the running sum must reach 15 per level. Scores 15 and 15
            // pass at j = 2 (30 > 29) and open button 3; scores 10 and 16 do not, since 26 falls
            // short.
            if (pageRule(S(f + j - 1), sum, j)) {
                setShown(line(j), true);
                setShown(button(j + 1), true);
                attachClick(j + 1);
            }
        }
        // Here sum holds levels 1-4, so the fifth is added: it needs at least 15 itself and the
        // page at least 75 in total, the same total selectNextLvlButton asks for.
        if (q == 1 && pageRule(S(5), sum + S(5), 5)) setShown(nextLvlButton.get(), true);
    }
    // Runs again after onLoad because the next button's visibility has only now been settled.
    refreshLockTexts();
    Ref<Load_Phase> self(this);
    if (Object* o = nextLvlButton.get())
        if (Button* b = o->get<Button>())
            b->onClick.push_back([self] {
                if (self) self->selectNextLvlButton();
            });
    if (Object* o = previousLvlButton.get())
        if (Button* b = o->get<Button>())
            b->onClick.push_back([self] {
                if (self) self->selectPreviousLvlButton();
            });
}

void Load_Phase::selectNextLvlButton() {
    int p = nLvlPhase + 1;
    int f = 5 * p - 4;
    int64_t previousPage = 0;
    // Sums the five levels just before the new page: for page 2, f is 6 and the levels are 1 to 5.
    for (int n = f - 5; n <= f - 1; ++n) previousPage += S(n);
    // The row can only stand for the next page when the page before it was
    // played well enough; otherwise the title and texts would move on while
    // the buttons still start the old page's levels. Then the page stays.
    if (p > 6 || previousPage <= 74) {
        // Hidden before the refresh so that the lock text can take its place. nLvlPhase and the
        // level numbers are still untouched, so the row keeps starting the levels it shows.
        setShown(nextLvlButton.get(), false);
        refreshLockTexts();
        return;
    }
    nLvlPhase = p;
    setLabel(title, std::string(planetName(planet)) + " " + std::to_string(p));
    showScore(p);
    for (int k = 1; k <= 5; ++k) lvlNumber(k) = f + k - 1;
    for (int j = 1; j <= 4; ++j)
        if (S(f + j - 1) <= 14) {
            setShown(line(j), false);
            setShown(button(j + 1), false);
        }
    // Looks at the page's last level alone; the sum over the page is tested when the button is
    // pressed.
    if (p <= 5) setShown(nextLvlButton.get(), S(f + 4) > 14);
    if (p > 1) setShown(previousLvlButton.get(), true);
    if (p > 5) setShown(nextLvlButton.get(), false);
    refreshLockTexts();
}

void Load_Phase::selectPreviousLvlButton() {
    int p = nLvlPhase - 1;
    if (p < 1) return; // page 1 has no page before it
    nLvlPhase = p;
    setLabel(title, std::string(planetName(planet)) + " " + std::to_string(p));
    showScore(p);
    int f = 5 * p - 4;
    for (int k = 1; k <= 5; ++k) lvlNumber(k) = f + k - 1;
    if (p == 1) setShown(previousLvlButton.get(), false);
    // Opens again what a later page may have hidden, judged by the stored scores and not the
    // mirrors. Unlike the step forward, it hides nothing.
    for (int j = 1; j <= 4; ++j)
        if (runtime().store().getInt(scoreKey(planet, f + j - 1)) > 14) {
            setShown(line(j), true);
            setShown(button(j + 1), true);
            attachClick(j + 1); // a shown button always starts its level
        }
    // The page just left comes after this one, so the button needs no score test here; pressing it
    // still runs the sum test.
    setShown(nextLvlButton.get(), true);
    refreshLockTexts();
}

void Load_Phase::phaseSeedMap(Object* btnSelectedPhase) { loadLevel(btnSelectedPhase); }

void Load_Phase::loadLevel(Object* btn) {
    const char* scene = playScene(planet);
    // A negative index means the play scene is not registered; the placeholder then needs
    // plannedPlanet to name the planet.
    if (Registry::instance().sceneIndex(scene) >= 0) {
        runtime().loadScene(scene);
    } else {
        plannedPlanet = planetName(planet);
        runtime().loadScene(kPlaceholderScene);
    }
    for (int k = 1; k <= 5; ++k) {
        if (!btn || button(k) != btn) continue;
        int n = lvlNumber(k);
        // Accepts only numbers that belong to the column: column 3 takes 3, 8, 13 and so on up to
        // 28. Any other number leaves the earlier choice in place.
        if (n >= k && n <= 25 + k && (n - k) % 5 == 0) selectedLevel(planet) = std::to_string(n);
        return;
    }
}

namespace {
// By name, the clicked button is given as its path, its field name ("ph3") or its column.
void phaseSeedMapByName(Load_Phase& page, const Arg& a) {
    // 3 and "ph3" both mean column 3; any other text is looked up as a path. A name such as "phx"
    // falls outside the columns and gives null.
    Object* btn = nullptr;
    if (a.isNumber()) btn = page.button(a.toInt());
    else if (std::string s = a.toString(); s.size() == 3 && s.rfind("ph", 0) == 0) btn = page.button(s[2] - '0');
    else btn = page.runtime().findPath(a.toString());
    // With a null button loadLevel still requests the scene, but the selected level stays as it
    // was.
    page.phaseSeedMap(btn);
}
} // namespace

TETHER_DESCRIBE(Load_Phase, d) {
    d.required("ph1", &Load_Phase::ph1)
        .required("ph2", &Load_Phase::ph2)
        .required("ph3", &Load_Phase::ph3)
        .required("ph4", &Load_Phase::ph4)
        .required("ph5", &Load_Phase::ph5)
        .required("linePhase1", &Load_Phase::linePhase1)
        .required("linePhase2", &Load_Phase::linePhase2)
        .required("linePhase3", &Load_Phase::linePhase3)
        .required("linePhase4", &Load_Phase::linePhase4)
        .field("nLvlPhase", &Load_Phase::nLvlPhase)
        .required("nextLvlButton", &Load_Phase::nextLvlButton)
        .required("previousLvlButton", &Load_Phase::previousLvlButton)
        .field("lockTexts", &Load_Phase::lockTexts)
        .field("nextLockText", &Load_Phase::nextLockText)
        .method("showScore", &Load_Phase::showScore)
        .method("selectNextLvlButton", &Load_Phase::selectNextLvlButton)
        .method("selectPreviousLvlButton", &Load_Phase::selectPreviousLvlButton)
        .method("phaseSeedMap", phaseSeedMapByName);
}

// Defines one planet's static level numbers and describes its class. The base fields are exposed
// under names that carry the planet, such as "txtVulcan" and "scoreVulcanLst". The numbers start
// at 0 and become 1 to 5 in onLoad.
#define TETHER_LOAD_PHASE_DESCRIBE(P)                                                                                  \
    TETHER_CLASS_WIDE(P##Load_Phase, lvlNumber1, 0);                                                                   \
    TETHER_CLASS_WIDE(P##Load_Phase, lvlNumber2, 0);                                                                   \
    TETHER_CLASS_WIDE(P##Load_Phase, lvlNumber3, 0);                                                                   \
    TETHER_CLASS_WIDE(P##Load_Phase, lvlNumber4, 0);                                                                   \
    TETHER_CLASS_WIDE(P##Load_Phase, lvlNumber5, 0);                                                                   \
    TETHER_DESCRIBE(P##Load_Phase, d) {                                                                                \
        d.base<Load_Phase>()                                                                                           \
            .required("txt" #P, &Load_Phase::title)                                                                    \
            .required("score" #P "Lst", &Load_Phase::scoreLst)                                                         \
            .method("setScoreLvl" #P, &Load_Phase::setScoreLvl);                                                       \
    }

TETHER_LOAD_PHASE_DESCRIBE(Vulcan)
TETHER_LOAD_PHASE_DESCRIBE(Wind)
TETHER_LOAD_PHASE_DESCRIBE(Water)
TETHER_LOAD_PHASE_DESCRIBE(Light)
TETHER_LOAD_PHASE_DESCRIBE(Dark)
