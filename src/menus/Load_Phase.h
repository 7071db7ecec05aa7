// The level pages of the five planets. A page shows its planet's 30 levels five
// at a time on one row of buttons; a level's button opens once the levels
// before it on the page have good best scores, the next page once the whole
// page has. Each planet's class keeps the level the player chose, as decimal
// text ("1" ... "30"; no value until a level is chosen); that field is shared
// game state (state/SharedState.h): the level controllers and the best-score
// save read it through the planet table.
#pragma once

#include "platform/Behaviour.h"
#include "state/Planet.h"
#include "state/SharedState.h"

#include <array>
#include <string>
#include <vector>

/// Shown in place of a planet whose play scene is not built yet.
inline constexpr const char* kPlaceholderScene = "Planet_Placeholder";

class Load_Phase : public tether::Behaviour {
public:
    /// The planet whose play scene was asked for while it does not exist yet;
    /// the placeholder scene names it.
    static std::string plannedPlanet;

    tether::Ref<tether::Object> ph1, ph2, ph3, ph4, ph5;                        // the row's buttons
    tether::Ref<tether::Object> linePhase1, linePhase2, linePhase3, linePhase4; // line j joins j and j+1

    int nLvlPhase = 1;                                 // the page shown, 1 ... 6
    tether::Ref<tether::Object> title;                 // "txt<Planet>"
    std::vector<tether::Ref<tether::Object>> scoreLst; // "score<Planet>Lst": one text per column
    tether::Ref<tether::Object> nextLvlButton, previousLvlButton;
    /// The texts on the locked plates behind buttons 2-5: what opens them on
    /// the page shown. Optional.
    std::vector<tether::Ref<tether::Object>> lockTexts;
    /// Shown where the next-page button stands while it is hidden and there
    /// is a page after this one. Optional.
    tether::Ref<tether::Object> nextLockText;

    /// Copies the planet's 30 stored best scores into the GlobalControl mirrors.
    void setScoreLvl();
    /// The best-score texts of page `lvl` (1-6; any other page changes nothing).
    void showScore(int lvl);
    void selectNextLvlButton();
    void selectPreviousLvlButton();
    /// The click action of the level buttons, given the clicked button.
    virtual void phaseSeedMap(tether::Object* btnSelectedPhase);

    void onLoad() override;
    void onStart() override;
    TETHER_BEHAVIOUR(Load_Phase)

    tether::Planet planetOfPage() const { return planet; }
    int& lvlNumber(int column) const { return *lvlNumbers[size_t(column - 1)]; }
    tether::Object* button(int column) const;

protected:
    tether::Planet planet = tether::Planet::Vulcan; // set by the planet class
    std::array<int*, 5> lvlNumbers{};               // the planet class's lvlNumber1 ... lvlNumber5

    /// Requests the planet's play scene (or the placeholder while it is not
    /// built) and records the clicked column's level.
    void loadLevel(tether::Object* btn);

private:
    int S(int level) const;
    tether::Object* line(int j) const;
    void attachClick(int column);
    void refreshLockTexts();
    std::array<bool, 5> clickAttached_{};
};

// One class per planet: its own selected level and its own row of level
// numbers; everything else is Load_Phase's.
#define TETHER_LOAD_PHASE_CLASS(P)                                                                                     \
    class P##Load_Phase : public Load_Phase {                                                                          \
    public:                                                                                                            \
        static inline std::optional<std::string>& lvlSelected = tether::shared::P##Load_Phase::lvlSelected;            \
        static int lvlNumber1, lvlNumber2, lvlNumber3, lvlNumber4, lvlNumber5;                                         \
        P##Load_Phase() {                                                                                              \
            planet = tether::Planet::P;                                                                                \
            lvlNumbers = {&lvlNumber1, &lvlNumber2, &lvlNumber3, &lvlNumber4, &lvlNumber5};                            \
        }                                                                                                              \
        void phaseSeedMap(tether::Object* btn##P##Phase) override { loadLevel(btn##P##Phase); }                        \
        TETHER_BEHAVIOUR(P##Load_Phase)                                                                                \
    };

TETHER_LOAD_PHASE_CLASS(Vulcan)
TETHER_LOAD_PHASE_CLASS(Wind)
TETHER_LOAD_PHASE_CLASS(Water)
TETHER_LOAD_PHASE_CLASS(Light)
TETHER_LOAD_PHASE_CLASS(Dark)

#undef TETHER_LOAD_PHASE_CLASS
