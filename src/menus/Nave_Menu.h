// Ship selection: the ship template every level instantiates.
#pragma once

#include "platform/Registry.h"

class Nave_Menu {
public:
    static tether::TemplateRef selectedNave;
};
