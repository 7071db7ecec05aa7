// The autopilot: plays a level through the same buttons a player touches. It flies as a player
// who has learnt the level: it knows the cave's whole map, and before each frame it looks at the
// scene (the ship, the ball, the goal, the heal pickup, enemies, the score and the health bar),
// plans a way through the cave and queues touch downs and ups on the play canvas's thrust, turn
// and shoot buttons. What it remembers besides is what a player would (a shot on its way, a
// heart chased for nothing, where it was hit while waiting), so the same level, seed and ship
// give the same flight.
#pragma once

#include "autopilot/NavMap.h"
#include "level/PlayCanvasParts.h"
#include "platform/Runtime.h"

#include <memory>
#include <string>
#include <vector>

namespace tether::autopilot {

/// The zones of the scene's triggers that hurt, worked out afresh from the scene as it stands.
std::vector<Zone> hurtZones(Runtime& rt);

class Autopilot {
public:
    explicit Autopilot(Runtime& rt) : rt_(rt) {}

    /// Looks at the scene and queues this frame's touches; call it before each Runtime::frame.
    /// Outside a play scene it holds nothing.
    void beforeFrame();
    /// Lets go of every button it holds (the touches end at the next frame).
    void releaseAll();
    /// What it is after, for the debug view and tests: "ball", "goal", "heal", "shoot", "" ...
    const std::string& intent() const { return intent_; }
    /// The zones that hurt where they stand now, kept up to date from frame to frame (see
    /// hurtZones()).
    const std::vector<Zone>& zonesNow() const;

private:
    enum Button { Thrust, Right, Left, Shoot, kButtons };
    bool findScene();
    /// The canvas button a finger of ours presses.
    const tether::Ref<tether::Object>& button(Button b) const;
    void hold(Button b, bool down);
    void steer(Vec2 ship, Vec2 up, Vec2 waypoint);
    bool shotLinedUp(Vec2 ship, Vec2 up, Vec2 ball, Vec2 ballVelocity, Vec2 goal) const;
    void plan(Vec2 target, float minRoom, Vec2 ship);
    /// The heart to pick up, as Runtime::find("HealItem") gives it.
    Object* healItemNow() const;
    /// Finds again the objects it reads every frame when the scene's objects have changed.
    void watchScene() const;
    /// A zone that hurts, and whose moves guard() does not foresee, lies in the ship's way
    /// within the next half second: `away` is the way out of it.
    bool dodge(Vec2 ship, Vec2 velocity, Vec2& away) const;
    /// What the ship does with its buttons over the next moments: turns for `turnSteps`
    /// physics steps with the engine off, then burns along `heading` (or coasts on).
    struct Manoeuvre {
        Vec2 heading{};
        int turnSteps = 0; // signed: + turns left
        bool burn = false;
    };
    /// The health a manoeuvre would cost in the zones over the next moments, and how near the
    /// hull comes to them (`closest`, negative inside).
    float harm(Vec2 ship, Vec2 velocity, const Manoeuvre& m, const std::vector<Zone>& zones, float& closest) const;
    /// The manoeuvre that steering for `waypoint` makes now.
    Manoeuvre steering(Vec2 ship, Vec2 up, Vec2 waypoint) const;
    /// Steering for `waypoint` would cost health in a gamma ray or a laser bar within the next
    /// moments: it takes the buttons and makes the manoeuvre that costs least. False when
    /// steering as planned is safe.
    bool guard(Vec2 ship, Vec2 up, Vec2 velocity, Vec2 waypoint);
    /// The place on the cave floor, reachable from the ship, farthest from what hurts.
    bool findHaven(Vec2 ship, Vec2& out) const;

    Runtime& rt_;
    Ref<Object> ship_, ball_, goal_;
    PlayCanvasParts canvas_;
    std::unique_ptr<NavMap> map_;
    DistanceField field_;
    float fieldRoom_ = 0;
    bool hazards_ = false; // something that hurts moves about: plan again now and then
    uint64_t frame_ = 0;
    // The objects whose colliders may hurt (not the player's, no body) and those named as the
    // heart, in hierarchy order, as they stood at the runtime's objectsVersion()
    // `watchedVersion_` (used only while it holds).
    struct Watched {
        Object* object = nullptr;
        std::vector<const Collider*> colliders;
        int look = 0; // what its look tells of its zones (see lookOf())
        // The zones of a root object's triggers as they stood at its placement `placed` (a root
        // object's placement is all that they depend on).
        bool known = false;
        Vec3 placed[2]{}; // position and scale
        Quat turned{};
        std::vector<Zone> zones;
        bool active = false; // as it stood when zones_ was last made
    };
    mutable std::vector<Watched> mayHurt_;
    mutable std::vector<Object*> hearts_;
    mutable uint64_t watchedVersion_ = ~uint64_t(0);
    // The zones that hurt as they stood at frame `zonesAt_` (0: none yet).
    mutable std::vector<Zone> zones_;
    mutable uint64_t zonesAt_ = 0;
    mutable uint64_t zonesOf_ = ~uint64_t(0); // the watchedVersion_ that zones_ was made from
    std::vector<Zone> beamsNear_;             // guard()'s: the foreseen zones within the ship's reach
    uint64_t plannedAt_ = 0;
    Vec2 waypoint_{};
    uint64_t waypointAt_ = 0;
    std::string intent_;
    std::string plannedFor_;
    bool held_[kButtons] = {};
    bool turning_ = false;
    int shootStep_ = 0;         // 0 none, 1 others let go, 2 shoot button down
    bool shotInFlight_ = false; // the ball was shot and is not yet to the right of the ship
    uint64_t caughtAt_ = 0;
    bool wasHolding_ = false;
    // Progress watch: the best cost to the target seen, and when it last got better.
    float bestCost_ = 0;
    uint64_t bestAt_ = 0;
    uint64_t unstickUntil_ = 0;
    Vec2 unstickTo_{};
    float turnStep_ = 5;
    float hull_ = 3; // from the ship's centre to the farthest point of its hull
    // Heal chases: since when the current one has gone on without the ship getting stronger,
    // and until when hearts are left alone after one that came to nothing.
    uint64_t healChaseSince_ = 0;
    uint64_t healPauseUntil_ = 0;
    float healthAtChase_ = 100;
    // Where the ship waits out the clock once the level is won and its health runs low.
    bool havenFound_ = false;
    Vec2 haven_{};
    uint64_t havenAt_ = 0;
    float healthAtHaven_ = 100;
    std::vector<Vec2> hitAt_; // where it was hit while waiting
    // Dodges counted over a few seconds, and until when the ship flies through instead.
    uint64_t dodgeWindowAt_ = 0;
    int dodgeFrames_ = 0;
    uint64_t dodgePauseUntil_ = 0;
};

} // namespace tether::autopilot
