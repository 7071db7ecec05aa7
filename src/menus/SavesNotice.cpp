#include "menus/SavesNotice.h"

#include "platform/Runtime.h"
#include "platform/Ui.h"

void SavesNotice::onLoad() { onFrame(); }

// Each frame: a fault found by a later save (a full disk) shows as soon as it is found.
void SavesNotice::onFrame() {
    if (tether::Text* t = object().get<tether::Text>()) {
        std::string line = runtime().store().notice();
        if (t->text != line) t->text = std::move(line);
    }
}

TETHER_DESCRIBE(SavesNotice, d) {}
