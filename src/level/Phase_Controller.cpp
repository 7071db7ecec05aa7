/*
 * Builds one planet level from its layout and keeps it running. Loading settles which layout
 * applies, places cave and objects, and makes the ship; a level that cannot be built leaves
 * through refuseLevel instead, with no ship. Starting reads the same layout again for the position
 * lists, publishes them in static members of other classes, and begins the pickup schedules. After
 * that the work is done by the reset after a goal and by the two repeating pickup methods, whose
 * counters are shared by all scenes.
 */
#include "level/Phase_Controller.h"

#include "level/FirstView.h"
#include "level/GoalController.h"
#include "level/PlanetLevels.h"
#include "level/ScoreControle.h"
#include "platform/Components.h"
#include "platform/Physics.h"
#include "platform/Runtime.h"
#include "platform/StateRegistry.h"
#include "platform/Ui.h"
#include "player/Bola.h"
#include "player/Health.h"
#include "player/PlayerCube2D.h"
#include "state/SharedState.h"

#include <span>

#include "platform/StateRegistry.h"

using namespace tether;

// Only ever mutes: with the music switch on, the source keeps whatever mute state it had. A scene
// without a tagged camera or an audio source is left alone.
void Phase_Controller::checkSoundGameOptions() {
    Object* cam = findWithTag("MainCamera");
    AudioSource* music = cam ? cam->get<AudioSource>() : nullptr;
    if (music && !shared::Options_Menu::gameMusic) music->mute = true;
}

// A given layout wins over the level table, so the loading code and the three list setters all see
// the same one. The result may be null, and each caller has to handle that.
const LevelLayout* Phase_Controller::layout() {
    if (givenLayout) return &*givenLayout;
    return findLayout(planet, selectedLevel(planet), runtime().resources(), runtime().log());
}

void Phase_Controller::onLoad() {
    checkSoundGameOptions();
    ball = findWithTag("Bola");
    goal = findWithTag("Goal_Area");
    // A layout the scene gave (an endless cave, which the scene made) is no planet's level.
    // Otherwise a level text that names no level ("01", or none when a scene is loaded
    // directly) plays the scene as it was built, without a cave.
    if (givenLayout) {
        // The returned cave is null here by design, as the given layout is not a refused level.
        // Clearing the planet's cave also keeps ScoreControle from saving a score, since it gives
        // up when there is no cave to identify.
        applyLayout(runtime(), *givenLayout, *this, ball.get(), goal.get());
        *planetDef(planet).mapa = nullptr;
    } else if (int n = levelNumber(selectedLevel(planet))) {
        const LevelLayout* l = layout();
        if (!l) return refuseLevel(n, whyNoLayout(layouts(planet, runtime().resources(), runtime().log()), planet, n));
        // Remembers how many lines the log holds, so that the first line added by applyLayout can
        // be found afterwards and quoted as the reason.
        const size_t logged = runtime().log().recent().size();
        Object* cave = applyLayout(runtime(), *l, *this, ball.get(), goal.get());
        *planetDef(planet).mapa = cave;
        if (!cave) {
            const auto& lines = runtime().log().recent();
            // The cave's own reason, as its template logged it.
            std::string why = lines.size() > logged ? lines[logged] : "";
            return refuseLevel(n,
                               "its cave '" + l->caveTemplate + "' cannot be made" + (why.empty() ? "" : ": " + why));
        }
    }
    // Comes last because the ship takes its place from the start marker, which applyLayout may
    // have just moved.
    player = createShip(runtime(), *this);
}

// The message goes into a class-wide string because this controller's scene is about to be
// replaced and the menu reads it afterwards. Callers return straight after this, so that no ship
// is made.
void Phase_Controller::refuseLevel(int level, const std::string& why) {
    levelNotLoaded =
        std::string(planetName(planet)) + " level " + std::to_string(level) + " could not be loaded: " + why;
    log(levelNotLoaded);
    if (Object* b = ball.get()) b->setActive(false);
    if (Object* g = goal.get()) g->setActive(false);
    runtime().loadScene(0);
}

// Lists come before schedules, so a pickup already stands at its first place when it is first
// shown. Heal ticks come at 2, 6, 10 and so on, coin ticks at 5, 10, 15. The method names are
// passed as text and must match those given to cancelInvoke.
void Phase_Controller::onStart() {
    setGoalPosition();
    setHealItemPosition();
    setOwnItemPositions();
    setSpaceCoinItemPosition();
    invokeRepeating("activateHealItem", 2, 4);
    startOwnSchedules();
    invokeRepeating("activateSpaceCoinItem", 5, 5);
    frameFirstView(runtime(), enemy);
}

void Phase_Controller::revealEnemiesByScore() {
    const std::span<const EnemyDef> defs = planetDef(planet).enemies;
    // Enemies and definitions are paired by index, and the shorter list ends the loop. A reveal
    // score of 0 means the enemy is not revealed by score; with 5, a score of 4 leaves it as it is
    // and 5 or more shows it.
    for (size_t i = 0; i < defs.size() && i < enemy.size(); ++i)
        if (defs[i].revealScore > 0 && ScoreControle::score >= defs[i].revealScore)
            if (Object* e = enemy[i].get()) e->setActive(true);
}

// The list is emptied first, so without a layout the goal controller gets default positions and
// not those of an earlier level.
void Phase_Controller::setGoalPosition() {
    goalPositions = {};
    if (const LevelLayout* l = layout()) goalPositions = l->goalList;
    GoalController::positions = goalPositions;
}

// The pickup itself moves to the first entry, and the whole list is published for later moves.
// Without a layout that entry is the default position, so the pickup still moves.
void Phase_Controller::setHealItemPosition() {
    healItemPositions = {};
    if (const LevelLayout* l = layout()) healItemPositions = l->healList;
    if (Object* h = healItem.get()) h->setPosition(Vec3{healItemPositions[0].x, healItemPositions[0].y, 0});
    shared::HealItem::positions = healItemPositions;
}

// Runs after loading, so the first list entry replaces the coin spawn place that applyLayout gave
// the same object.
void Phase_Controller::setSpaceCoinItemPosition() {
    spaceCoinItemPositions = {};
    if (const LevelLayout* l = layout()) spaceCoinItemPositions = l->coinList;
    if (Object* c = spaceCoinRespawn.get())
        c->setPosition(Vec3{spaceCoinItemPositions[0].x, spaceCoinItemPositions[0].y, 0});
    shared::SpaceCoin_Controller::positions = spaceCoinItemPositions;
}

// Lets go of the ball before moving it, then draws one index that selects both the respawn marker
// and the icon.
void Phase_Controller::resetGameObjectsPhase() {
    PlayerCube2D* ship = player ? player->get<PlayerCube2D>() : nullptr;
    if (ship) ship->deactiveSpringJoint2D();
    int a = runtime().random().range(0, int(ballRespawn.size()));
    // With no respawn markers the index fails this test, and the ball keeps its place and type.
    Object* spot = size_t(a) < ballRespawn.size() ? ballRespawn[size_t(a)].get() : nullptr;
    Object* b = ball.get();
    if (b && spot) {
        b->setPosition(spot->position());
        if (Bola* bola = b->get<Bola>()) bola->resetBall();
        struct BallType {
            const char* respawn;
            Color color;
            float mass;
            int weight;
        };
        // The marker's name decides the type: Ball_MoonRespawn gives a blue ball of mass 0.15 and
        // weight 2. A name not in the table leaves colour, mass and weight unchanged.
        static const BallType types[] = {{"Ball_NormalRespawn", Color::white(), 0.1f, 1},
                                         {"Ball_MoonRespawn", Color{0, 0, 1, 1}, 0.15f, 2},
                                         {"Ball_SunRespawn", Color{1, 0.92f, 0.016f, 1}, 0.3f, 3}};
        for (const BallType& t : types) {
            if (spot->name() != t.respawn) continue;
            if (SpriteRenderer* s = b->get<SpriteRenderer>()) s->color = t.color;
            if (Body* body = b->get<Body>()) body->setMass(t.mass);
            Bola::weight = t.weight;
            break;
        }
    }
    // The icon goes by index, not by name, so reordering the markers without the sprites would
    // show the wrong type.
    if (Object* icon = ballType.get())
        if (Image* img = icon->get<Image>(); img && size_t(a) < ballTypeSprite.size())
            img->sprite = ballTypeSprite[size_t(a)];
    if (ship)
        if (Object* start = playerPos.get()) ship->resetPlayerPosition(start->position().x, start->position().y);
}

// The counters outlive the scene and are tested for 0 only: the one showing that
// finds 0 stops this scene's schedule, and from -1 on no scene's ever stops.
void Phase_Controller::activateHealItem() {
    Object* heal = healItem.get();
    Object* ship = player.get();
    Health* health = ship ? ship->get<Health>() : nullptr;
    // Without a ship's health there is nothing to heal.
    if (!heal || !health) return;
    // A health of 95 still brings the pickup, 96 does not. A tick that returns here leaves the
    // counter alone, so only real showings count.
    if (health->currentHealth > 95 || heal->activeSelf()) return;
    // Starting from 10, the eleventh showing finds 0: it ends the schedule but still shows the
    // pickup and moves the counter to -1.
    if (countHealItem == 0) cancelInvoke("activateHealItem");
    heal->setActive(true);
    countHealItem = addClamped(countHealItem, -1);
}

void Phase_Controller::activateSpaceCoinItem() {
    Object* spawner = spaceCoinRespawn.get();
    // While the spawner is still active the tick is dropped, without using up a count.
    if (!spawner || spawner->activeSelf()) return;
    if (countSpaceCoinItem == 0) cancelInvoke("activateSpaceCoinItem");
    spawner->setActive(true);
    // The spawner's class lives above this folder: reach its instantiateCoin by name.
    runtime().sendMessage(*spawner, "instantiateCoin");
    countSpaceCoinItem = addClamped(countSpaceCoinItem, -1);
}

TETHER_CLASS_WIDE(Phase_Controller, countHealItem, 10);
TETHER_CLASS_WIDE(Phase_Controller, countSpaceCoinItem, 10);
TETHER_CLASS_WIDE(Phase_Controller, levelNotLoaded, std::string());

// The scheduled methods are listed under the same text that invokeRepeating and cancelInvoke use,
// so a rename has to change every place.
TETHER_DESCRIBE(Phase_Controller, d) {
    d.field("player", &Phase_Controller::player)
        .required("playerPos", &Phase_Controller::playerPos)
        .required("healItem", &Phase_Controller::healItem)
        .required("spaceCoinRespawn", &Phase_Controller::spaceCoinRespawn)
        .field("enemy", &Phase_Controller::enemy)
        .required("ballRespawn", &Phase_Controller::ballRespawn)
        .field("ball", &Phase_Controller::ball)
        .required("ballTypeSprite", &Phase_Controller::ballTypeSprite)
        .required("ballType", &Phase_Controller::ballType)
        .field("goal", &Phase_Controller::goal)
        .field("goalPositions", &Phase_Controller::goalPositions)
        .field("healItemPositions", &Phase_Controller::healItemPositions)
        .field("spaceCoinItemPositions", &Phase_Controller::spaceCoinItemPositions)
        .method("checkSoundGameOptions", &Phase_Controller::checkSoundGameOptions)
        .method("resetGameObjectsPhase", &Phase_Controller::resetGameObjectsPhase)
        .method("activateHealItem", &Phase_Controller::activateHealItem)
        .method("activateSpaceCoinItem", &Phase_Controller::activateSpaceCoinItem);
}
