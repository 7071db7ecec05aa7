// The results card: a box over whatever the menu shows, with a title, a
// headline, the score, the best, a line of facts, what opened, and a row of
// buttons. Anything that ends a run builds it with its own texts and buttons.
#pragma once

#include "scenes/Build.h"

#include <functional>
#include <string>
#include <vector>

namespace tether::build {

struct ResultsCardTexts {
    std::string title; // "Vulcan  -  level 7"
    Color titleColor = Color::white();
    std::string headline; // "time up"
    bool warning = false; // the headline says something was lost
    std::string score;    // "55"
    std::string best;     // "best 60" / "new best!"
    bool bestRose = false;
    std::string facts;  // "goals 5     time 1m 59s     coins 2"
    std::string opened; // "level 8 opened"; empty: nothing opened
};

struct ResultsCardButton {
    std::string name; // the object's name: "RetryButton"
    std::string text; // "RETRY"
    std::function<void()> onClick;
    bool primary = false; // drawn in the colour of the way forward
};

/// The card under `parent`, centred on it: a full-size shade that takes the
/// touches under it and the box on it. A button named "MenuButton" is the
/// card's way back (Escape presses it). Active when made.
Object& resultsCard(Runtime& rt, Object& parent, const ResultsCardTexts& texts,
                    const std::vector<ResultsCardButton>& buttons);

/// The texts of the card for LevelResult, the level that just ended.
ResultsCardTexts levelResultTexts();
/// The card of the level that just ended, with its buttons (Results_Menu),
/// when there is one waiting; returns the control the keyboard starts on.
Object* levelResultsCard(Runtime& rt, Object& canvas, Object& startMenu, Object& carousel,
                         const std::vector<Object*>& levelPages);
/// "1m 59s" for 119.9 seconds.
std::string playedTime(float seconds);

} // namespace tether::build
