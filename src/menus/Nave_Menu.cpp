/*
 * Keeps one chosen ship template in shared state and mirrors it in the menu as a green panel with
 * a "chosen" line. On load the panel of an earlier choice is found again by comparing templates.
 * On start panels 2-6 are hidden, ship 1 is taken if nothing was chosen yet, and the panels earned
 * by the stored scores are shown again. Clicks all end in select, which keeps template, panel and
 * button together.
 */
#include "menus/Nave_Menu.h"

#include "menus/MenuWidgets.h"
#include "platform/Runtime.h"
#include "platform/StateRegistry.h"
#include "state/Ranking.h"

#include <cstdint>

using namespace tether;
using namespace tether::menus;

// Null until a menu has started once; after that it outlives the scene, which is how onLoad can
// restore the highlight.
TETHER_SHARED_FIELD(Nave_Menu, selectedNave, TemplateRef(nullptr));
TETHER_CLASS_WIDE(Nave_Menu, selectedPanel, Ref<Object>());
TETHER_CLASS_WIDE(Nave_Menu, btnSelectedNave, Ref<Object>());

namespace {
const Color kChosen{0, 1, 0, 1};
// A missing panel, or one without an Image, is passed over, so callers need not check.
void colour(Object* panel, Color c) {
    if (panel)
        if (Image* i = panel->get<Image>()) i->color = c;
}
} // namespace

// Ship numbers run from 1 to 6; anything else gives null, as does an empty reference.
Object* Nave_Menu::panel(int k) const {
    const Ref<Object>* panels[] = {&panel1, &panel2, &panel3, &panel4, &panel5, &panel6};
    return k >= 1 && k <= 6 ? panels[k - 1]->get() : nullptr;
}

// The panel's own button wins; otherwise the first child that has one is taken. Null when there is
// neither.
Object* Nave_Menu::buttonOf(int k) const {
    Object* p = panel(k);
    if (!p || p->get<Button>()) return p;
    for (Object* o : p->children())
        if (o->get<Button>()) return o;
    return nullptr;
}

// The old panel turns white before the new one turns green, so choosing the same ship twice still
// ends green.
void Nave_Menu::select(int k) {
    colour(selectedPanel.get(), Color::white());
    colour(panel(k), kChosen);
    // The cards say it in words too (a card's "Choose" line, when it has one).
    for (int i = 1; i <= 6; ++i)
        if (Object* p = panel(i))
            if (Object* line = p->findChild("Choose"))
                if (Text* t = line->get<Text>()) t->text = i == k ? "chosen" : "tap to choose";
    selectedPanel = panel(k);
    btnSelectedNave = buttonOf(k);
    // Ship 3 takes naves[2]; with a shorter list the template stays as it was.
    if (k - 1 < int(naves.size())) selectedNave = naves[size_t(k - 1)];
}

void Nave_Menu::selectN1() { select(1); }
void Nave_Menu::selectN2() { select(2); }
void Nave_Menu::selectN3() { select(3); }
void Nave_Menu::selectN4() { select(4); }
void Nave_Menu::selectN5() { select(5); }
void Nave_Menu::selectN6() { select(6); }

// Looks the template up by position: a match at naves[2] selects ship 3. The first match wins, and
// no match changes nothing.
void Nave_Menu::getSelectedNave() {
    if (!selectedNave) return;
    for (size_t i = 0; i < naves.size() && i < 6; ++i)
        if (naves[i] == selectedNave) {
            // Set before select runs, so the panel it whitens first is the one it then paints
            // green.
            selectedPanel = panel(int(i) + 1);
            btnSelectedNave = buttonOf(int(i) + 1);
            select(int(i) + 1);
            return;
        }
}

void Nave_Menu::onLoad() { getSelectedNave(); }

void Nave_Menu::onStart() {
    hideNaves();
    // A button on this very object opens the ship panel; the Ref is tested at click time because
    // the listener may outlive this menu.
    if (Button* b = object().get<Button>()) {
        Ref<Nave_Menu> self(this);
        b->onClick.push_back([self] {
            if (self) self->naveOptionsMenu();
        });
    }
    onClick(backButton, this, &Nave_Menu::backOptionsMenu);
    // Skipped when onLoad has restored a choice, so coming back to the menu does not reset the
    // player to ship 1.
    if (!selectedNave && !selectedPanel && !btnSelectedNave) {
        selectedPanel = panel(1);
        if (!naves.empty()) selectedNave = naves[0];
        btnSelectedNave = buttonOf(1);
        selectN1();
    }
    // Must follow hideNaves: showNaves only switches panels on, so the reverse order would hide
    // what was earned.
    showNaves();
    void (Nave_Menu::*choices[])() = {&Nave_Menu::selectN1, &Nave_Menu::selectN2, &Nave_Menu::selectN3,
                                      &Nave_Menu::selectN4, &Nave_Menu::selectN5, &Nave_Menu::selectN6};
    // Panels still hidden are bound too; a panel without a button is skipped by onClick.
    for (int k = 1; k <= 6; ++k) onClick(Ref<Object>(buttonOf(k)), this, choices[k - 1]);
}

void Nave_Menu::hideNaves() {
    for (int k = 2; k <= 6; ++k)
        if (Object* p = panel(k)) p->setActive(false);
}

void Nave_Menu::showNaves() {
    Store& store = runtime().store();
    // The score of level 30 must be at least 15: 14 does not count. For Vulcan the key is
    // "scoreLvl30Vulcan".
    auto lastLevel = [&](const char* planet) { return store.getInt(std::string("scoreLvl30") + planet) > 14; };
    // Totals are summed in 64 bits: an edited store cannot wrap a sum into the range.
    int64_t vulcan = store.getInt("VulcanInstanceScorePhaseVulcan");
    int64_t wind = store.getInt("WindInstanceScorePhaseWind");
    int64_t water = store.getInt("WaterInstanceScorePhaseWater");
    int64_t light = store.getInt("LightInstanceScorePhaseLight");
    auto showPanels = [&](std::initializer_list<int> ks) {
        for (int k : ks)
            if (Object* p = panel(k)) p->setActive(true);
    };
    // The bars come to 450 a planet (900 for two, 1350 for three, 1800 for four), but only the sum
    // counts: 500 on Vulcan and 400 on Wind open ships 2 and 3.
    if (lastLevel("Vulcan") && lastLevel("Wind") && vulcan + wind >= 900) showPanels({2, 3});
    if (lastLevel("Vulcan") && lastLevel("Wind") && lastLevel("Water") && vulcan + wind + water >= 1350)
        showPanels({4, 5});
    if (lastLevel("Vulcan") && lastLevel("Wind") && lastLevel("Water") && lastLevel("Light") &&
        vulcan + wind + water + light >= 1800)
        showPanels({6});
}

void Nave_Menu::naveOptionsMenu() { show(naveMenu, true); }
void Nave_Menu::backOptionsMenu() { show(naveMenu, false); }

// naves must be filled in panel order, since naves[k - 1] belongs to panel k.
TETHER_DESCRIBE(Nave_Menu, d) {
    d.required("naveMenu", &Nave_Menu::naveMenu)
        .required("backButton", &Nave_Menu::backButton)
        .required("panel1", &Nave_Menu::panel1)
        .required("panel2", &Nave_Menu::panel2)
        .required("panel3", &Nave_Menu::panel3)
        .required("panel4", &Nave_Menu::panel4)
        .required("panel5", &Nave_Menu::panel5)
        .required("panel6", &Nave_Menu::panel6)
        .required("naves", &Nave_Menu::naves)
        .method("getSelectedNave", &Nave_Menu::getSelectedNave)
        .method("selectN1", &Nave_Menu::selectN1)
        .method("selectN2", &Nave_Menu::selectN2)
        .method("selectN3", &Nave_Menu::selectN3)
        .method("selectN4", &Nave_Menu::selectN4)
        .method("selectN5", &Nave_Menu::selectN5)
        .method("selectN6", &Nave_Menu::selectN6)
        .method("hideNaves", &Nave_Menu::hideNaves)
        .method("showNaves", &Nave_Menu::showNaves)
        .method("naveOptionsMenu", &Nave_Menu::naveOptionsMenu)
        .method("backOptionsMenu", &Nave_Menu::backOptionsMenu);
}
