// The menus' look, shared by the menu scene, the pause panel and the
// placeholder scene: colours, full-screen panels, back buttons, switches and
// text pages.
#pragma once

#include "scenes/Build.h"
#include "state/Planet.h"

#include <functional>
#include <string>

namespace tether::build::menulook {

inline const Color kGold{1, 0.85f, 0.3f, 1};
inline const Color kText{0.92f, 0.94f, 1, 1};
inline const Color kSoft{0.7f, 0.75f, 0.9f, 1};
inline const Color kPanel{0.06f, 0.08f, 0.16f, 1};
inline const Color kButton{0.22f, 0.3f, 0.55f, 1};
inline const Color kPlay{1, 0.55f, 0.15f, 1};
inline const Color kDim{0.25f, 0.27f, 0.34f, 1};
inline const Color kDanger{0.75f, 0.2f, 0.2f, 1};
inline const Color kLocked{0.14f, 0.15f, 0.2f, 0.95f};

Color planetColor(Planet p);
RectSpec fullScreen();
/// A full-screen panel that hides what is under it and takes its touches.
Object& panel(Runtime& rt, Object& parent, std::string name);
/// "< BACK" at the top left; `onClick` may be empty (the behaviour binds it).
Object& backButton(Runtime& rt, Object& parent, std::string name, std::function<void()> onClick);
/// A switch with its label to the right of its box.
Object& toggle(Runtime& rt, Object& parent, std::string name, RectSpec rect, std::string text);
/// A panel of text with a title and a back button that closes it (BackBtn_Menu).
Object& textPanel(Runtime& rt, Object& parent, std::string name, std::string title, std::string body);

std::string historyText();
std::string howToPlayText();

} // namespace tether::build::menulook
