// A small line on the start menu that says when progress is not being kept
// (saves off: a read-only or full disk, another program holding the file), so a
// player who never reads the log knows. Empty while saves work.
#pragma once

#include "platform/Behaviour.h"

class SavesNotice : public tether::Behaviour {
public:
    void onLoad() override;
    void onFrame() override;
    TETHER_BEHAVIOUR(SavesNotice)
};
