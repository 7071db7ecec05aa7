// The pause panel of the play scenes: the canvas's pause button and
// Escape stop the clock, and Escape again starts it; the panel resumes, restarts
// the same level or leaves for the menu. Tab and Return work the panel from the keyboard; R restarts.
#include "menus/MenuFocus.h"
#include "menus/Pause_Menu.h"
#include "scenes/Build.h"
#include "scenes/MenuLook.h"
#include "scenes/PlayScenePieces.h"

namespace tether::build {

using namespace menulook;

void pausePanel(Runtime& rt, const PlayCanvasParts& parts) {
    Object& canvas = *parts.canvas;
    Pause_Menu& pm = rt.create("PauseMenu").add<Pause_Menu>();
    Object& p = widget(rt, canvas, "PausePanel", fullScreen());
    p.add<Image>().color = Color{0, 0, 0, 0.65f};
    Object& box = image(rt, p, "Box", {.size = {600, 500}}, kPanel);
    label(rt, box, "Title", {.position = {0, 185}, .size = {480, 70}}, "PAUSED", 56, kGold);
    Object& resume = button(rt, box, "ResumeButton", {.position = {0, 80}, .size = {360, 90}}, kPlay, "RESUME", 36);
    Object& restart =
        button(rt, box, "RestartButton", {.position = {0, -26}, .size = {360, 90}}, kButton, "RESTART LEVEL", 30);
    Object& exit =
        button(rt, box, "ExitButton", {.position = {0, -132}, .size = {360, 90}}, kButton, "EXIT TO MENU", 30);
    // Hints for keys and pads show to those who use them.
    label(rt, box, "Keys", {.position = {0, -213}, .size = {580, 60}},
          "Escape goes on  -  R restarts\nTab moves  -  Return presses", 26, kSoft)
        .get<Widget>()
        ->shownTo = Widget::ShownTo::KeyboardUsers;
    label(rt, box, "PadKeys", {.position = {0, -213}, .size = {580, 60}}, "Start goes on  -  D-pad moves, A presses",
          26, kSoft)
        .get<Widget>()
        ->shownTo = Widget::ShownTo::ControllerUsers;
    restart.get<Widget>()->keys = {"R"};
    p.setActive(false);

    // The keyboard's focus, only over the panel: Return with nothing in focus resumes.
    Object& ring = widget(rt, canvas, "FocusRing", {});
    for (const char* side : {"Bottom", "Top", "Left", "Right"})
        image(rt, ring, side, {}, kGold).get<Image>()->raycastTarget = false;
    ring.setActive(false);
    MenuFocus& focus = rt.create("PauseFocus").add<MenuFocus>();
    focus.ring = &ring;
    focus.within = &p;
    focus.defaults = {Ref<Object>(&resume)};

    pm.panelConfig = &p;
    pm.resumeBtn = &resume;
    pm.restartBtn = &restart;
    pm.exitBtn = &exit;
    pm.pauseBtn = parts.pauseButton;
    Ref<Pause_Menu> self(&pm);
    auto bind = [&](const Ref<Object>& b, void (Pause_Menu::*fn)()) {
        if (Object* o = b.get())
            if (Button* btn = o->get<Button>())
                btn->onClick.push_back([self, fn] {
                    if (Pause_Menu* m = self.get()) (m->*fn)();
                });
    };
    bind(pm.pauseBtn, &Pause_Menu::Pause);
    bind(pm.resumeBtn, &Pause_Menu::Resume);
    bind(pm.restartBtn, &Pause_Menu::Restart);
    bind(pm.exitBtn, &Pause_Menu::Exit);
}

} // namespace tether::build
