/*
 * Keeps the two switches on the panel in step with the shared sound flags. Loading copies the
 * flags to the switches and starting reads them back; after that the OnOff methods carry a changed
 * switch to its flag and save it. A missing switch is skipped throughout.
 */
#include "menus/Options_Menu.h"

#include "menus/MenuWidgets.h"
#include "platform/Runtime.h"
#include "state/SoundSettings.h"

using namespace tether;

TETHER_SHARED_FIELD(Options_Menu, gameMusic, true);
TETHER_SHARED_FIELD(Options_Menu, gameEffects, true);

Toggle* Options_Menu::toggle(int child) const {
    Object* o = object().child(child);
    return o ? o->get<Toggle>() : nullptr;
}

// The switches take the flags here, before onStart copies them the other way; without this the
// scene's own switch positions would replace the player's settings.
void Options_Menu::onLoad() {
    Object* cam = findWithTag("MainCamera");
    soundGameMusic = cam ? cam->get<AudioSource>() : nullptr;
    if (Toggle* t = toggle(0)) t->set(gameMusic);
    if (Toggle* t = toggle(1)) t->set(gameEffects);
}

void Options_Menu::onStart() {
    menus::onClick(backButton, this, &Options_Menu::backOptionsMenu);
    checkSoundsGames();
    if (Toggle* t = toggle(0)) gameMusic = t->isOn;
    if (Toggle* t = toggle(1)) gameEffects = t->isOn;
}

// Only ever turns a switch off; a flag that is true leaves its switch alone.
void Options_Menu::checkSoundsGames() {
    if (Toggle* t = toggle(0); t && !gameMusic) t->set(false);
    if (Toggle* t = toggle(1); t && !gameEffects) t->set(false);
}

void Options_Menu::backOptionsMenu() { object().setActive(false); }

// Acts only when switch and flag differ, so a call without a change neither touches the music nor
// writes to the store. Without a music source the choice is still kept.
void Options_Menu::gameMusicOnOff() {
    Toggle* t = toggle(0);
    if (!t) return;
    if (gameMusic && !t->isOn) {
        if (AudioSource* m = soundGameMusic.get()) m->mute = true;
        gameMusic = false;
        saveSoundSettings(runtime().store());
    } else if (!gameMusic && t->isOn) {
        if (AudioSource* m = soundGameMusic.get()) m->mute = false;
        gameMusic = true;
        saveSoundSettings(runtime().store());
    }
}

// No source is muted here; only the flag changes.
void Options_Menu::gameEffectsOnOff() {
    Toggle* t = toggle(1);
    if (!t) return;
    if (gameEffects != t->isOn) {
        gameEffects = t->isOn;
        saveSoundSettings(runtime().store());
    }
}

TETHER_DESCRIBE(Options_Menu, d) {
    d.required("backButton", &Options_Menu::backButton)
        .field("gameMusicToggle", &Options_Menu::gameMusicToggle)
        .field("gameEffectToggle", &Options_Menu::gameEffectToggle)
        .field("soundGameMusic", &Options_Menu::soundGameMusic)
        .method("checkSoundsGames", &Options_Menu::checkSoundsGames)
        .method("backOptionsMenu", &Options_Menu::backOptionsMenu)
        .method("gameMusicOnOff", &Options_Menu::gameMusicOnOff)
        .method("gameEffectsOnOff", &Options_Menu::gameEffectsOnOff);
}
