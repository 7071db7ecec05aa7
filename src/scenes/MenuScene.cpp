#include "menus/Load_Phase.h"
#include "menus/Nave_Menu.h"
#include "menus/Options_Menu.h"
#include "scenes/Build.h"
#include "state/GlobalControl.h"

namespace tether::build {

// The start screen. Its play button starts Vulcan level 1; the carousel, the
// level pages and the ship panel come with the menus.
void menuScene(Runtime& rt) {
    Object& cam = camera(rt);
    AudioSource& music = cam.add<AudioSource>();
    music.clip = "menu_music";
    music.loop = true;
    music.playOnLoad = true;
    music.volume = 0.6f;
    if (!Options_Menu::gameMusic) music.mute = true;
    Object& bg = sprite(rt, "Background", "star field", {900, 900});
    bg.get<SpriteRenderer>()->order = -100;

    rt.create("GlobalControl").add<GlobalControl>();

    Object& c = canvas(rt);
    c.setTag("canvas");
    label(rt, c, "Title", {.anchor = {0.5f, 0.5f}, .position = {0, 150}, .size = {900, 150}}, "TETHER", 130,
          Color{1, 0.85f, 0.3f, 1});
    label(rt, c, "Subtitle", {.anchor = {0.5f, 0.5f}, .position = {0, 50}, .size = {900, 60}},
          "catch the ball, fly it home", 36, Color{0.8f, 0.85f, 1, 1});
    Object& play = button(rt, c, "StartButton", {.anchor = {0.5f, 0.5f}, .position = {0, -90}, .size = {320, 96}},
                          Color{1, 0.55f, 0.15f, 1}, "PLAY", 46);
    play.setTag("Start_Menu");
    play.get<Widget>()->keys = {"Return", "Space"};
    AudioSource& click = play.add<AudioSource>();
    click.clip = "click";
    click.clipLength = 0.15f;
    Runtime* runtime = &rt;
    Ref<AudioSource> clickRef(&click);
    play.get<Button>()->onClick.push_back([runtime, clickRef] {
        if (clickRef) clickRef->play();
        VulcanLoad_Phase::lvlSelected = "1";
        runtime->loadScene("Phase_Cave");
    });
    label(rt, c, "Hint", {.anchor = {0.5f, 0}, .position = {0, 40}, .size = {1100, 40}},
          "Vulcan, level 1  -  keys: arrows or A/D turn, W or Up thrust, Space shoots", 24,
          Color{0.7f, 0.75f, 0.9f, 1});

    Nave_Menu& ships = rt.create("ShipMenu").add<Nave_Menu>();
    for (int n = 1; n <= 6; ++n) ships.naves.push_back(Registry::instance().findTemplate("Nave_" + std::to_string(n)));
}

TETHER_SCENE("Menu", sceneOrder::menu, menuScene);

} // namespace tether::build
