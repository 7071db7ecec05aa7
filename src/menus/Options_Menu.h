// The options panel: music and effects switches, on for the whole run unless changed.
#pragma once

class Options_Menu {
public:
    static bool gameMusic;
    static bool gameEffects;
};
