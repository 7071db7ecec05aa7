/*
 * Builds a shaded panel over the given canvas with two buttons: NO hides the panel again, YES asks
 * the runtime to quit. The panel stays in the scene when hidden, so it can be shown again without
 * a rebuild.
 */
#include "scenes/QuitConfirm.h"

#include "scenes/MenuLook.h"

namespace tether::build {

using namespace menulook;

Object& quitConfirm(Runtime& rt, Object& canvas) {
    Object& confirm = widget(rt, canvas, "QuitConfirm", fullScreen());
    confirm.add<Image>().color = Color{0, 0, 0, 0.7f};
    Object& box = image(rt, confirm, "Box", {.size = {560, 260}}, kPanel);
    label(rt, box, "Question", {.position = {0, 60}, .size = {520, 60}}, "Quit?", 48, kGold);
    Object& no = button(rt, box, "NoButton", {.position = {-130, -55}, .size = {220, 70}}, kButton, "NO", 34);
    Object& yes = button(rt, box, "YesButton", {.position = {130, -55}, .size = {220, 70}}, kDanger, "YES, QUIT", 28);
    // The handler outlives this call, so it keeps a Ref and tests it on each click instead of
    // holding a bare reference.
    Ref<Object> self(&confirm);
    no.get<Button>()->onClick.push_back([self] {
        if (Object* o = self.get()) o->setActive(false);
    });
    Runtime* runtime = &rt;
    yes.get<Button>()->onClick.push_back([runtime] { runtime->requestQuit(); });
    confirm.setActive(false);
    return confirm;
}

} // namespace tether::build
