// A back control: closes the panel it is placed on.
#pragma once

#include "platform/Behaviour.h"

class BackBtn_Menu : public tether::Behaviour {
public:
    void backOptionsMenu();
    TETHER_BEHAVIOUR(BackBtn_Menu)
};
