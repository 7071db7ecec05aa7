// A results card: a framed box over the play canvas with a title, lines of figures and a row of
// buttons, hidden until whoever shows it has filled it in. The endless mode ends its runs on it.
#pragma once

#include "platform/Runtime.h"

#include <string>
#include <vector>

namespace tether::build {

struct ResultsCardParts {
    Object* root = nullptr;
    std::vector<Object*> lines; // the first is the title
    std::vector<Object*> buttons;
};

/// The card under `canvas`, centred, with `lineCount` lines (the first in the title's size)
/// and one button per text, hidden.
ResultsCardParts resultsCard(Runtime& rt, Object& canvas, const std::string& name, int lineCount,
                             const std::vector<std::string>& buttons);

} // namespace tether::build
