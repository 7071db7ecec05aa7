#include "scenes/MenuLook.h"

#include "menus/BackBtn_Menu.h"

namespace tether::build::menulook {

Color planetColor(Planet p) { return planetDef(p).look.menu; }

RectSpec fullScreen() { return {.stretch = true}; }

Object& panel(Runtime& rt, Object& parent, std::string name) {
    return image(rt, parent, std::move(name), fullScreen(), kPanel);
}

Object& backButton(Runtime& rt, Object& parent, std::string name, std::function<void()> onClick) {
    Object& b =
        button(rt, parent, std::move(name),
               {.anchor = {0, 1}, .pivot = {0, 1}, .position = {24, -24}, .size = {200, 90}}, kButton, "< BACK", 30);
    if (onClick) b.get<Button>()->onClick.push_back(std::move(onClick));
    return b;
}

Object& toggle(Runtime& rt, Object& parent, std::string name, RectSpec rect, std::string text) {
    Object& o = widget(rt, parent, std::move(name), rect);
    o.add<Toggle>();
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
    label(rt, p, "Title", {.position = {0, 280}, .size = {560, 70}}, std::move(title), 50, kGold);
    label(rt, p, "Body", {.position = {0, -40}, .size = {1100, 540}, .fit = 24}, std::move(body), 26, kText,
          TextAlign::Left);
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

std::string howToPlayText() {
    return "Flying: hold UP (or W / Up) to fly where the nose points. While thrust is held the ship "
           "keeps its heading: the turn buttons (< >, A / D, Left / Right) wait until you let go. Touch the "
           "ball to catch it on your line.\n\n"
           "Shooting: SHOOT (or Space) lets the ball go with a push: forward, to the ship's right or east, "
           "as each ship's card says. It fires only as the first finger on the screen, so let go of UP "
           "first. A ball just shot is caught again only once it has flown out of the line's reach.\n\n"
           "Goals: shoot or carry the ball into the goal. A normal ball scores 5, a moon ball 10, a sun "
           "ball 15. A level lasts 120 seconds. II, Escape or a controller's Start pauses; the same "
           "again goes on.\n\n"
           "Coins and pickups: hearts heal the ship. Space coins give 5 more seconds, more speed, a ball "
           "worth more, or health when the ship is weak; every coin counts toward your ranking. On Dark a "
           "shield takes the black holes' hits. Enemies and hazards wear your health down.\n\n"
           "Unlocks: score 15 on a level to open the next one; 15 on every level of a page opens the next "
           "page. Finishing whole planets with high totals opens new ships.";
}

} // namespace tether::build::menulook
