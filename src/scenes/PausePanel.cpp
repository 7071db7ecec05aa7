// The pause panel of the play scenes: the pause button (canvas child 12) and
// Escape stop the clock, and Escape again starts it; the panel resumes, restarts
// the same level or leaves for the menu. Tab and Return work the panel from the keyboard; R restarts.
#include "menus/MenuFocus.h"
#include "menus/Pause_Menu.h"
#include "scenes/Build.h"
#include "scenes/MenuLook.h"
#include "scenes/PlayScenePieces.h"

namespace tether::build {

using namespace menulook;

void pausePanel(Runtime& rt, Object& canvas) {
    Pause_Menu& pm = rt.create("PauseMenu").add<Pause_Menu>();
    Object& p = widget(rt, canvas, "PausePanel", fullScreen());
    p.add<Image>().color = Color{0, 0, 0, 0.65f};
    Object& box = image(rt, p, "Box", {.size = {520, 420}}, kPanel);
    label(rt, box, "Title", {.position = {0, 145}, .size = {480, 70}}, "PAUSED", 56, kGold);
    Object& resume = button(rt, box, "ResumeButton", {.position = {0, 50}, .size = {340, 76}}, kPlay, "RESUME", 36);
    Object& restart =
        button(rt, box, "RestartButton", {.position = {0, -40}, .size = {340, 70}}, kButton, "RESTART LEVEL", 30);
    Object& exit =
        button(rt, box, "ExitButton", {.position = {0, -125}, .size = {340, 70}}, kButton, "EXIT TO MENU", 30);
    label(rt, box, "Keys", {.position = {0, -187}, .size = {480, 44}},
          "Escape goes on  -  R restarts\nTab moves  -  Return presses", 20, kSoft);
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
    if (canvas.childCount() > 12) pm.pauseBtn = canvas.child(12);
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
