/*
 * Builds the pieces that the menu screens share, and holds the wording of the two long text pages.
 * Each builder makes its object under the given parent and returns it, so the caller can go on to
 * wire or hide it. The larger pieces are made from the smaller: a text page is a panel with two
 * labels and a back button, and it is handed back closed.
 */
#include "scenes/MenuLook.h"

#include "menus/BackBtn_Menu.h"

namespace tether::build::menulook {

Color planetColor(Planet p) { return planetDef(p).look.menu; }

RectSpec fullScreen() { return {.stretch = true}; }

Object& panel(Runtime& rt, Object& parent, std::string name) {
    return image(rt, parent, std::move(name), fullScreen(), kPanel);
}

// From the top left corner the button covers 24 to 224 across and 24 to 114 down; titles and text
// are laid out around that.
Object& backButton(Runtime& rt, Object& parent, std::string name, std::function<void()> onClick) {
    Object& b =
        button(rt, parent, std::move(name),
               {.anchor = {0, 1}, .pivot = {0, 1}, .position = {24, -24}, .size = {200, 90}}, kButton, "< BACK", 30);
    // An empty function is not stored, since calling one would throw. The ship panel passes none
    // and gives the button to Nave_Menu instead.
    if (onClick) b.get<Button>()->onClick.push_back(std::move(onClick));
    return b;
}

Object& toggle(Runtime& rt, Object& parent, std::string name, RectSpec rect, std::string text) {
    Object& o = widget(rt, parent, std::move(name), rect);
    o.add<Toggle>();
    // The left end keeps a square as wide as the row is high, then a gap of 24. For 420 by 90 the
    // label starts at 114 and is 306 wide, ending at the row's edge; `rect` has to be wider than
    // its height plus 24.
    label(rt, o, "Label",
          {.anchor = {0, 0.5f},
           .pivot = {0, 0.5f},
           .position = {rect.size.y + 24, 0},
           .size = {rect.size.x - rect.size.y - 24, rect.size.y}},
          std::move(text), 36, kText, TextAlign::Left);
    return o;
}

Object& textPanel(Runtime& rt, Object& parent, std::string name, std::string title, std::string body) {
    Object& p = panel(rt, parent, std::move(name));
    BackBtn_Menu& back = p.add<BackBtn_Menu>();
    Ref<BackBtn_Menu> ref(&back);
    // The title beside BACK (under it while upright), the body in all the room below.
    label(rt, p, "Title",
          {.anchor = {0.5f, 1}, .pivot = {0.5f, 1}, .position = {0, -34}, .size = {560, 70}, .upright = Vec2{0, -134}},
          std::move(title), 44, kGold);
    // The title ends 104 down, or 204 when upright, so the body starts 20 below it at 124 or 224.
    label(rt, p, "Body", {.fill = Insets{24, 24, 16, 124}, .uprightFill = Insets{24, 24, 16, 224}}, std::move(body), 26,
          kText, TextAlign::Left);
    // The handler holds a Ref and tests it, so a click does nothing once the behaviour is gone.
    backButton(rt, p, "BackButton", [ref] {
        if (ref) ref->backOptionsMenu();
    });
    p.setActive(false);
    return p;
}

std::string historyText() {
    return "Long ago the five planets of the Tether system kept their light in glowing spheres. A storm of "
           "black holes scattered the spheres through the caves, and the planets began to go dark.\n\n"
           "Vulcan, the burning world, was hit first: its caves are guarded by turrets left from the old wars. "
           "Wind lost its calm and is now torn by tornadoes. Water's tunnels flooded and filled with sentries. "
           "Light, the crystal planet, shines its gamma rays and lasers at anyone who enters. "
           "And on Dark, the last planet, the black holes themselves wait.\n\n"
           "You fly a small tether ship. Catch each sphere on your spring line and carry it home to the goal, "
           "one cave at a time, until all five planets shine again.";
}

// The scores, the 120 seconds and the unlock rules are typed into the text, not read from the
// game's values, so a change to a rule needs a change here too.
std::string howToPlayText() {
    return "Flying: hold UP (or W / Up) to fly where the nose points. While thrust is held the ship keeps its "
           "heading; < and > (A / D, Left / Right) turn it once you let go. Touch the ball to catch it.\n\n"
           "Shooting: SHOOT (or Space) lets the ball go, the way your ship's card says. It fires only as the first "
           "finger on the screen: let go of UP first.\n\n"
           "Goals: shoot or carry the ball into the goal. A normal ball scores 5, a moon ball 10, a sun ball 15. A "
           "level lasts 120 seconds; II, Escape or Start pauses.\n\n"
           "Pickups: hearts heal the ship; space coins give time, speed, a ball worth more, or health when the "
           "ship is weak. On Dark a shield takes the black holes' hits.\n\n"
           "Unlocks: 15 on a level opens the next; 15 on every level of a page, the next page. High planet "
           "totals open new ships.";
}

} // namespace tether::build::menulook
