/*
 * Carries the two sound switches between the class-wide fields and the store, inverting them on
 * the way: the keys record "off", the fields "on".
 */
#include "state/SoundSettings.h"

#include "state/SharedState.h"

#include <string>

namespace tether {

namespace {
// Gives true for a stored 1 alone. A stored 5 is logged and gives false, which the caller negates
// into "on".
bool readOff(const Store& store, Log& log, const char* key, const char* what) {
    int v = store.getInt(key);
    if (v == 0 || v == 1) return v == 1;
    log.line(store.path() + ": stored setting " + key + " is " + std::to_string(v) + ", not 0 or 1; " + what +
             " stays on");
    return false;
}
} // namespace

void loadSoundSettings(const Store& store, Log& log) {
    shared::Options_Menu::gameMusic = !readOff(store, log, kMusicOffKey, "music");
    shared::Options_Menu::gameEffects = !readOff(store, log, kEffectsOffKey, "sound effects");
}

void saveSoundSettings(Store& store) {
    store.transaction([&] {
        store.setInt(kMusicOffKey, shared::Options_Menu::gameMusic ? 0 : 1);
        store.setInt(kEffectsOffKey, shared::Options_Menu::gameEffects ? 0 : 1);
    });
}

} // namespace tether
