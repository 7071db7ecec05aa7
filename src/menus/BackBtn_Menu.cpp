/*
 * Closes a panel by deactivating the object it sits on; nothing is destroyed.
 */
#include "menus/BackBtn_Menu.h"

void BackBtn_Menu::backOptionsMenu() { object().setActive(false); }

TETHER_DESCRIBE(BackBtn_Menu, d) { d.method("backOptionsMenu", &BackBtn_Menu::backOptionsMenu); }
