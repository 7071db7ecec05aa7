// The play scene that all five planets share: camera with the level music,
// star field, play canvas with its score, clock, banners, pause panel and
// controls, and everything a layout moves, handed to the level controller.
#include "scenes/PlayScene.h"

#include "level/GameOverController.h"
#include "level/PlanetLevels.h"
#include "level/ScoreControle.h"
#include "level/TimeControle.h"
#include "player/Camera_Controle.h"
#include "player/Controls_Touch.h"
#include "player/PlayerButton.h"
#include "scenes/Build.h"
#include "scenes/PlayCanvas.h"
#include "scenes/PlayScenePieces.h"
#include "scenes/Templates.h"

namespace tether::build {

// Builds a planet's play scene in layers and wires the pieces to one Phase_Controller.
// planetController runs the first two layers: playSceneCommon makes the camera, sky, canvas and
// controls, then fillController adds the ball, goal, pickups and enemies and stores the movable
// ones in the controller. PlaySceneParts carries the results between them, so the canvas must be
// built before fillController reads it. placeSceneRow comes last, since it looks up by tag objects
// that must already exist.
PlaySceneParts playSceneCommon(Runtime& rt, const char* music) {
    PlaySceneParts parts;
    Object& cam = camera(rt, 60);
    cam.add<Camera_Controle>();
    AudioSource& m = cam.add<AudioSource>();
    m.clip = music;
    m.loop = true;
    m.playOnLoad = true;
    m.volume = 0.6f;

    Object& bg = sprite(rt, "Background", "star field", {900, 900}, Color{1, 1, 1, 1});
    bg.get<SpriteRenderer>()->order = -100;

    parts.canvas = playCanvas(rt);
    const PlayCanvasParts& c = parts.canvas;
    // Needs the finished canvas: the panel is made as its child and hooks its click handler to the
    // pause button.
    pausePanel(rt, c);
    c.scoreLabel->add<ScoreControle>();
    TimeControle& timer = c.clock->add<TimeControle>();
    timer.timeOut = c.timeOutBanner;
    timer.gameOver = c.gameOverBanner;
    c.gameOverBanner->add<GameOverController>();

    Object& panel = rt.create("ControlPanel");
    Controls_Touch& controls = panel.add<Controls_Touch>();
    Object& up = *c.thrustButton;
    Object& right = *c.rightButton;
    Object& left = *c.leftButton;
    Object& shoot = *c.shootButton;
    controls.upBtn = &up.add<PlayerButton>();
    controls.rightBtn = &right.add<PlayerButton>();
    controls.leftBtn = &left.add<PlayerButton>();
    controls.shootBallBtn = &shoot;
    up.get<Widget>()->keys = {"Up", "W"};
    right.get<Widget>()->keys = {"Right", "D"};
    left.get<Widget>()->keys = {"Left", "A"};
    shoot.get<Widget>()->keys = {"Space"};
    AudioSource& thrust = up.add<AudioSource>();
    thrust.clip = "thrust";
    thrust.clipLength = 0.25f;
    AudioSource& shot = shoot.add<AudioSource>();
    shot.clip = "shot";
    shot.clipLength = 0.3f;
    // The click handler keeps a Ref and tests it on each click, so a click that outlives the
    // control panel does nothing.
    Ref<Controls_Touch> ct(&controls);
    shoot.get<Button>()->onClick.push_back([ct] {
        if (ct) ct->shootBall();
    });
    return parts;
}

// Besides filling pc, this writes parts.goal, which planetController renames afterwards.
void fillController(Runtime& rt, Phase_Controller& pc, PlaySceneParts& parts, Planet planet) {
    Object& start = rt.create("PlayerPos");
    pc.playerPos = &start;

    ball(rt);
    parts.goal = &goal(rt);

    static const char* respawns[] = {"Ball_NormalRespawn", "Ball_MoonRespawn", "Ball_SunRespawn"};
    static const char* icons[] = {"ball_normal", "ball_moon", "ball_sun"};
    // Both lists grow in the same pass, so one index picks a matching pair: in lists that start
    // empty, index 1 gives Ball_MoonRespawn and ball_moon.
    for (int i = 0; i < 3; ++i) {
        Object& r = rt.create(respawns[i]);
        pc.ballRespawn.push_back(&r);
        pc.ballTypeSprite.push_back(icons[i]);
    }
    pc.ballType = parts.canvas.ballTypeImage;

    pickups(rt, pc, parts.canvas);
    enemySet(rt, pc, planet);
}

PlaySceneParts planetController(Runtime& rt, Planet p, Phase_Controller& pc) {
    const PlanetLook& look = planetDef(p).look;
    PlaySceneParts parts = playSceneCommon(rt, look.music);
    // The shared builder knows no planet, so its camera background and white sky tint are replaced
    // here through lookups.
    if (Object* cam = rt.findWithTag("MainCamera")) cam->get<Camera>()->background = look.background;
    if (Object* sky = rt.find("Background")) sky->get<SpriteRenderer>()->color = look.sky;
    fillController(rt, pc, parts, p);
    if (parts.goal) parts.goal->setName(look.goalName);
    return parts;
}

void placeSceneRow(Runtime& rt, Phase_Controller& pc, Planet p) {
    const LayoutTable& table = layouts(p, rt.resources(), rt.log());
    // Without a scene row in the table, everything stays where its builder put it.
    if (table.scene) applyScenePlaces(*table.scene, pc, rt.findWithTag("Bola"), rt.findWithTag("Goal_Area"));
}

} // namespace tether::build
