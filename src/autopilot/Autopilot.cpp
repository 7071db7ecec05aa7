#include "autopilot/Autopilot.h"

#include "autopilot/WayToGoal.h"

#include "level/ScoreControle.h"
#include "player/PlayerCube2D.h"

#include "platform/Components.h"
#include "platform/Physics.h"
#include "platform/Ui.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

namespace tether::autopilot {

namespace {

constexpr int kTouchBase = 7100; // the pilot's own finger ids
constexpr float kPi = 3.14159265f;
constexpr int kEnoughScore = 15;     // what a level asks for its next one to open
constexpr float kRetreatHealth = 40; // with the level won, below this it flies to safety
// The ship's flight as the physics makes it, for looking ahead at what its buttons would do.
constexpr float kStepTime = 0.02f;
constexpr float kShipGravity = 9.81f * 0.35f;
constexpr float kShipDamping = 0.6f;
constexpr int kLookSteps = 35; // 0.7 s ahead
constexpr float kLaserSpin = 10 * kPi / 180;
constexpr float kWallRoom = 2.0f; // the ship's centre comes no nearer the rock

Vec2 v2(Vec3 v) { return {v.x, v.y}; }
float len(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
Vec2 sub(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
Vec2 add(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
Vec2 mul(Vec2 a, float s) { return {a.x * s, a.y * s}; }
Vec2 unit(Vec2 a) {
    const float l = len(a);
    return l > 1e-6f ? mul(a, 1 / l) : Vec2{0, 1};
}
float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
float distToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = sub(b, a);
    const float l2 = dot(ab, ab);
    const float t = l2 > 0 ? std::clamp(dot(sub(p, a), ab) / l2, 0.0f, 1.0f) : 0;
    return len(sub(p, add(a, mul(ab, t))));
}

// What the ship menu tells a player about each ship: the turn per step and the shot.
struct ShipSpec {
    float turn = 5;
    int shotDirection = 0; // 0 along the nose, 1 to the ship's right, 2 world right, -1 none
    float shotImpulse = 5;
};
ShipSpec specOf(const std::string& name) {
    auto has = [&](const char* s) { return name.find(s) != std::string::npos; };
    ShipSpec s;
    s.shotDirection = -1;
    if (has("Nave_1")) s = {5, 0, 5};
    else if (has("Nave_2")) s = {6, 1, 5};
    else if (has("Nave_3")) s = {5, 1, 8};
    else if (has("Nave_4")) s = {5, 2, 5};
    else if (has("Nave_5")) s = {8, 2, 8};
    if (has("Nave_6")) s = {10, 0, 8};
    return s;
}

bool isEnemy(const Object& o) {
    const std::string& n = o.name();
    const std::string& t = o.tag();
    return n.starts_with("Enemy") || n.starts_with("Vilao") || t.starts_with("Vilao") || t == "Enemy" ||
           t.starts_with("Tiro") || t == "Hazard";
}

// Triggers that belong to neither the player's things nor the pickups hurt: rays, lasers,
// shots, hazards.
bool hurts(const Object& o) {
    const std::string& t = o.tag();
    const std::string& n = o.name();
    if (t == "Player" || t == "Bola" || t == "Goal_Area" || t == "SpaceCoins_Respawn" || t == "canvas") return false;
    for (const char* friendly : {"HealItem", "HealShield", "SpaceCoin", "Shield", "Goal"})
        if (n.find(friendly) != std::string::npos) return false;
    for (const Object* p = o.parent(); p; p = p->parent())
        if (p->tag() == "Player" || p->tag() == "Bola") return false;
    return true;
}

// The zones of o's trigger colliders (`colliders` are o's colliders, in order).
void addZones(const Object& o, const std::vector<const Collider*>& colliders, std::vector<Zone>& zones) {
    bool placed = false;
    Vec3 s{};
    Vec2 axis{}, at{};
    for (const Collider* c : colliders) {
        const ColliderDef& d = c->def();
        if (!d.isTrigger) continue;
        if (!placed) {
            placed = true;
            s = o.localScale();
            const Vec3 right = o.right();
            axis = unit(Vec2{right.x, right.y});
            at = v2(o.position());
        }
        const Vec2 offset{d.offset.x * s.x, d.offset.y * s.y};
        Zone z;
        z.centre = add(at, Vec2{offset.x * axis.x - offset.y * axis.y, offset.x * axis.y + offset.y * axis.x});
        z.axis = axis;
        if (d.shape == ShapeType::Box) {
            z.half = {std::fabs(d.size.x * s.x) / 2, std::fabs(d.size.y * s.y) / 2};
        } else if (d.shape == ShapeType::Circle) {
            z.radius = d.radius * std::max(std::fabs(s.x), std::fabs(s.y));
        } else if (d.shape == ShapeType::Polygon && !d.points.empty()) {
            float r = 0;
            for (const tether::Vec2& p : d.points) r = std::max(r, std::hypot(p.x * s.x, p.y * s.y));
            z.radius = r;
        } else {
            continue;
        }
        zones.push_back(z);
    }
}

// How far p lies outside the zone (negative inside).
float outside(const Zone& z, Vec2 p) {
    const Vec2 d = sub(p, z.centre);
    if (z.half.x <= 0 && z.half.y <= 0) return len(d) - z.radius;
    const float u = std::fabs(dot(d, z.axis)) - z.half.x;
    const float v = std::fabs(cross(z.axis, d)) - z.half.y;
    if (u <= 0 || v <= 0) return std::max(u, v);
    return std::hypot(u, v);
}

// The nearest point of the zone's edge to p, for the way away from it.
Vec2 nearestOn(const Zone& z, Vec2 p) {
    const Vec2 d = sub(p, z.centre);
    if (z.half.x <= 0 && z.half.y <= 0) return add(z.centre, mul(unit(d), z.radius));
    const Vec2 across{-z.axis.y, z.axis.x};
    const float u = std::clamp(dot(d, z.axis), -z.half.x, z.half.x);
    const float v = std::clamp(dot(d, across), -z.half.y, z.half.y);
    return add(z.centre, add(mul(z.axis, u), mul(across, v)));
}

// How far p lies outside the zone `t` seconds from now.
float outsideAt(const Zone& z, Vec2 p, float t) {
    if (z.spin == 0) return outside(z, p);
    // Turning the point back is turning the zone on.
    const float a = -z.spin * t;
    const Vec2 d = sub(p, z.pivot);
    return outside(z, add(z.pivot, Vec2{d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a)}));
}

// A gamma ray is known by its look: it burns 5 health a step. A laser bar turns steadily about
// its hub. A look is drawn as its object was made (the scene builders set it).
enum class Look { Other, GammaRay, LaserBar };
Look lookOf(const SpriteRenderer* look) {
    if (!look) return Look::Other;
    const std::string_view shape = look->shape;
    return shape == std::string_view("gamma_ray")   ? Look::GammaRay
           : shape == std::string_view("laser_bar") ? Look::LaserBar
                                                    : Look::Other;
}

// Marks the zones of o from `first` on by o's look.
void markByLook(const Object& o, Look look, std::vector<Zone>& zones, size_t first) {
    for (size_t k = first; k < zones.size(); ++k) {
        zones[k].lethal = look == Look::GammaRay;
        if (look == Look::LaserBar) {
            zones[k].spin = kLaserSpin;
            zones[k].pivot = v2(o.position());
        }
    }
}

// What guard() foresees: where a zone will be in a moment. The others are dodged as they stand.
bool foreseen(const Zone& z) { return z.lethal || z.spin != 0; }

} // namespace

void Autopilot::watchScene() const {
    if (watchedVersion_ == rt_.objectsVersion()) return;
    watchedVersion_ = rt_.objectsVersion();
    mayHurt_.clear();
    hearts_.clear();
    for (Object* o : rt_.objectsInOrder()) {
        // Only a trigger hurts: objects without a collider add no zone.
        if (o->get<Collider>() && !o->get<Body>() && hurts(*o)) {
            Watched& w = mayHurt_.emplace_back();
            w.object = o;
            for (const Collider* c : o->getAll<Collider>()) w.colliders.push_back(c);
            w.look = int(lookOf(o->get<SpriteRenderer>()));
        }
        if (o->name() == "HealItem") hearts_.push_back(o);
    }
}

Object* Autopilot::healItemNow() const {
    watchScene();
    for (Object* o : hearts_)
        if (o->activeInHierarchy()) return o;
    return nullptr;
}

const std::vector<Zone>& Autopilot::zonesNow() const {
    if (zonesAt_ == frame_) return zones_;
    zonesAt_ = frame_;
    watchScene();
    // Most of what hurts stands still: a root object's zones are made again only once it moves,
    // turns or grows, and when nothing that hurts came or went, was shown or hidden, or moved,
    // the zones stand as they were.
    bool same = zonesOf_ == watchedVersion_;
    for (Watched& w : mayHurt_) {
        const bool active = w.object->activeInHierarchy();
        same = same && active == w.active;
        w.active = active;
        if (!active) continue;
        const Object& o = *w.object;
        if (o.parent()) {
            same = false; // placed by its parent: made afresh below
            continue;
        }
        const Vec3 placed[2] = {o.localPosition(), o.localScale()};
        const Quat turned = o.localRotation();
        if (!w.known || std::memcmp(placed, w.placed, sizeof placed) != 0 ||
            std::memcmp(&turned, &w.turned, sizeof turned) != 0) {
            w.zones.clear();
            addZones(o, w.colliders, w.zones);
            std::memcpy(w.placed, placed, sizeof placed);
            w.turned = turned;
            w.known = true;
            same = false;
        }
    }
    if (same) return zones_;
    zonesOf_ = watchedVersion_;
    std::vector<Zone>& zones = zones_;
    zones.clear();
    for (const Watched& w : mayHurt_)
        if (w.active) {
            const size_t first = zones.size();
            const Object& o = *w.object;
            if (o.parent()) addZones(o, w.colliders, zones);
            else zones.insert(zones.end(), w.zones.begin(), w.zones.end());
            markByLook(o, Look(w.look), zones, first);
        }
    return zones;
}

std::vector<Zone> hurtZones(Runtime& rt) {
    std::vector<Zone> zones;
    for (Object* o : rt.objectsInOrder()) {
        if (!o->get<Collider>() || o->get<Body>() || !hurts(*o) || !o->activeInHierarchy()) continue;
        std::vector<const Collider*> colliders;
        for (const Collider* c : o->getAll<Collider>()) colliders.push_back(c);
        const size_t first = zones.size();
        addZones(*o, colliders, zones);
        markByLook(*o, lookOf(o->get<SpriteRenderer>()), zones, first);
    }
    return zones;
}

bool Autopilot::dodge(Vec2 ship, Vec2 velocity, Vec2& away) const {
    // Where the ship drifts in the next half second if nothing changes: a player who sees a
    // beam coming turns and burns away from it before the hull touches it.
    constexpr float kHull = 3.2f;
    float worst = 0;
    // How far the ship drifts in that time at most: a zone farther away than that and the hull
    // is not met (a point's distance outside a zone changes no faster than the point moves).
    const float drift = len(velocity) * 0.6f + 0.01f;
    for (const Zone& z : zonesNow()) {
        if (foreseen(z)) continue; // guard() sees to those
        const float gapNow = outside(z, ship);
        if (gapNow < kHull * 0.5f) continue; // inside or touching: the plan leads out
        if (gapNow >= kHull + drift) continue;
        for (float t = 0.1f; t <= 0.55f; t += 0.09f) {
            const Vec2 q = add(ship, mul(velocity, t));
            const float gap = outside(z, q);
            if (gap >= kHull) continue;
            const float urgency = (kHull - gap) / t;
            if (urgency > worst) {
                worst = urgency;
                away = unit(sub(ship, nearestOn(z, ship)));
            }
            break;
        }
    }
    return worst > 0;
}

float Autopilot::harm(Vec2 p, Vec2 v, const Manoeuvre& m, const std::vector<Zone>& zones, float& closest) const {
    const PlayerCube2D* engine = ship_ ? ship_->get<PlayerCube2D>() : nullptr;
    const float speed = engine ? engine->velY : 15;
    const int turn = std::abs(m.turnSteps);
    float hurt = 0;
    closest = 1e9f;
    for (int s = 1; s <= kLookSteps; ++s) {
        if (m.burn && s > turn) {
            v = mul(m.heading, speed);
        } else {
            v.y -= kShipGravity * kStepTime;
            v = mul(v, 1 / (1 + kStepTime * kShipDamping));
        }
        Vec2 q = add(p, mul(v, kStepTime));
        if (map_->room(q) < kWallRoom) {
            // The rock takes what goes into it; the ship slides on along the wall.
            const float e = 0.5f;
            const Vec2 normal = unit(Vec2{map_->room(add(p, {e, 0})) - map_->room(sub(p, {e, 0})),
                                          map_->room(add(p, {0, e})) - map_->room(sub(p, {0, e}))});
            const float into = dot(v, normal);
            if (into < 0) v = sub(v, mul(normal, into));
            q = add(p, mul(v, kStepTime));
            if (map_->room(q) < kWallRoom) v = {};
            else p = q;
        } else {
            p = q;
        }
        for (const Zone& z : zones) {
            const float gap = outsideAt(z, p, float(s) * kStepTime) - hull_;
            closest = std::min(closest, gap);
            if (gap < 0) hurt += z.lethal ? 5 : 1;
        }
    }
    return hurt;
}

Autopilot::Manoeuvre Autopilot::steering(Vec2 ship, Vec2 up, Vec2 waypoint) const {
    // As steer() does it: turn with the engine off until the nose is nearly on the waypoint.
    const Vec2 d = sub(waypoint, ship);
    const float error = std::atan2(cross(up, d), dot(up, d)) * 180 / kPi;
    bool turning = turning_;
    if (!turning && std::fabs(error) > std::max(10.0f, 1.6f * turnStep_)) turning = true;
    if (turning && std::fabs(error) < 0.6f * turnStep_) turning = false;
    Manoeuvre m;
    m.burn = true;
    m.heading = up;
    if (turning) {
        m.turnSteps = int(std::lround(error / turnStep_));
        m.heading = unit(d);
    }
    return m;
}

bool Autopilot::guard(Vec2 ship, Vec2 up, Vec2 velocity, Vec2 waypoint) {
    // Thrust sets the ship's velocity along its nose at once and a turn leaves it drifting, so a
    // player who sees a beam ahead does not always turn away: often a burn along the nose as it
    // points, or a short turn and a burn, clears the beam sooner than a long turn would.
    const PlayerCube2D* engine = ship_->get<PlayerCube2D>();
    const float reach = (len(velocity) + (engine ? engine->velY : 15)) * kLookSteps * kStepTime + hull_ + 2;
    std::vector<Zone>& zones = beamsNear_;
    zones.clear();
    for (const Zone& z : zonesNow())
        if (foreseen(z) && !(outside(z, ship) > reach)) zones.push_back(z);
    if (zones.empty()) return false;
    const Manoeuvre planned = steering(ship, up, waypoint);
    float closest = 0;
    const float plannedHarm = harm(ship, velocity, planned, zones, closest);
    if (plannedHarm == 0) return false;

    // Every heading the ship can turn to, a burn along each, and coasting on: the one that costs
    // least health, then keeps the hull clearest, then leads on to the waypoint.
    const Vec2 toWaypoint = unit(sub(waypoint, ship));
    auto score = [&](const Manoeuvre& m, float hurt, float gap) {
        const Vec2 along = m.burn ? m.heading : len(velocity) > 0.5f ? unit(velocity) : Vec2{};
        return 4 * hurt - 0.1f * std::min(gap, 2.0f) + 0.5f * (1 - dot(along, toWaypoint)) +
               0.01f * float(std::abs(m.turnSteps));
    };
    float bestScore = score(planned, plannedHarm, closest);
    Manoeuvre best = planned;
    bool asPlanned = true;
    auto consider = [&](const Manoeuvre& m) {
        float gap = 0;
        const float hurt = harm(ship, velocity, m, zones, gap);
        const float value = score(m, hurt, gap);
        if (value < bestScore) {
            bestScore = value;
            best = m;
            asPlanned = false;
        }
    };
    consider(Manoeuvre{});
    // Headings on a fixed compass, so that a turn begun is still the same choice a step later;
    // and a burn along the nose as it points.
    const float nose = std::atan2(up.y, up.x);
    auto turned = [&](int k) {
        const float a = float(k) * turnStep_ * kPi / 180;
        return Vec2{up.x * std::cos(a) - up.y * std::sin(a), up.x * std::sin(a) + up.y * std::cos(a)};
    };
    consider(Manoeuvre{up, 0, true});
    for (int j = 0; j < 24; ++j) {
        float diff = float(j) * kPi / 12 - nose;
        diff = std::remainder(diff, 2 * kPi);
        const int k = int(std::lround(diff * 180 / kPi / turnStep_));
        if (k != 0) consider(Manoeuvre{turned(k), k, true});
    }
    if (asPlanned) return false;
    if (!best.burn) {
        for (Button b : {Thrust, Left, Right}) hold(b, false);
    } else if (best.turnSteps == 0) {
        hold(Left, false);
        hold(Right, false);
        hold(Thrust, true);
    } else {
        hold(Thrust, false);
        hold(best.turnSteps > 0 ? Left : Right, true);
        hold(best.turnSteps > 0 ? Right : Left, false);
    }
    return true;
}

bool Autopilot::findHaven(Vec2 ship, Vec2& out) const {
    // Every place the ship can fly to from here, and what could hurt it: the enemies where they
    // stand (hidden ones too: they come out by score) and the zones that hurt.
    const DistanceField reach = map_->field(ship, 3.6f, {}, Vec2{1e9f, 1e9f}, 5);
    std::vector<Vec2> enemies;
    for (Object* o : rt_.objectsInOrder())
        if (o->parent() == nullptr && (isEnemy(*o) || (hurts(*o) && o->get<Body>())))
            enemies.push_back(v2(o->position()));
    for (Vec2 p : hitAt_) enemies.push_back(p);
    const std::vector<Zone>& zones = zonesNow();
    float best = -1e9f;
    for (int32_t j = 1; j < map_->rows(); ++j)
        for (int32_t i = 0; i < map_->columns(); ++i) {
            const int32_t k = map_->index(i, j);
            const float cost = reach.cost[size_t(k)];
            // A place on the floor, where the ship comes to rest with its engine off.
            if (!std::isfinite(cost) || map_->sampleRoom(k) < 3.6f || map_->sampleRoom(map_->index(i, j - 1)) >= 3.6f)
                continue;
            const Vec2 p = map_->position(i, j);
            float safety = 60;
            for (Vec2 e : enemies) safety = std::min(safety, len(sub(p, e)));
            for (const Zone& z : zones) safety = std::min(safety, outside(z, p) + 8);
            const float value = safety - 0.02f * cost;
            if (value > best) {
                best = value;
                out = p;
            }
        }
    return best > -1e9f;
}

bool Autopilot::findScene() {
    if (ship_ && ball_ && goal_ && canvas_.canvas && map_) return true;
    ship_ = rt_.findWithTag("Player");
    ball_ = rt_.findWithTag("Bola");
    goal_ = rt_.findWithTag("Goal_Area");
    Object* canvas = rt_.findWithTag("canvas");
    canvas_ = canvas ? findPlayCanvasParts(*canvas) : PlayCanvasParts{};
    if (!ship_ || !ball_ || !goal_ || !canvas_.canvas) {
        map_.reset();
        return false;
    }
    for (int b = 0; b < kButtons; ++b)
        if (Object* o = button(Button(b)).get(); !o || !o->get<Widget>()) return false;
    map_ = std::make_unique<NavMap>(sceneWalls(rt_));
    field_ = {};
    plannedFor_.clear();
    turnStep_ = specOf(ship_->name()).turn;
    hull_ = 0;
    for (const Collider* c : ship_->getAll<Collider>())
        for (const tether::Vec2& p : c->def().points) hull_ = std::max(hull_, len(Vec2{p.x, p.y}));
    if (hull_ <= 0) hull_ = 3;
    for (bool& h : held_) h = false; // a new scene starts with no touches of ours
    shootStep_ = 0;
    havenFound_ = false;
    hitAt_.clear();
    shotInFlight_ = false;
    wasHolding_ = false;
    turning_ = false;
    return !map_->empty();
}

const Ref<Object>& Autopilot::button(Button b) const {
    switch (b) {
    case Thrust: return canvas_.thrustButton;
    case Right: return canvas_.rightButton;
    case Left: return canvas_.leftButton;
    case Shoot:
    case kButtons: break;
    }
    return canvas_.shootButton;
}

void Autopilot::hold(Button b, bool down) {
    if (held_[b] == down) return;
    Object* o = button(b).get();
    Widget* w = o ? o->get<Widget>() : nullptr;
    if (!w) return;
    held_[b] = down;
    rt_.input().push({down ? InputEvent::Kind::TouchDown : InputEvent::Kind::TouchUp,
                      kTouchBase + int(b),
                      w->screenRect().center(),
                      {}});
}

void Autopilot::releaseAll() {
    for (int b = 0; b < kButtons; ++b) hold(Button(b), false);
    shootStep_ = 0;
}

void Autopilot::plan(Vec2 target, float minRoom, Vec2 ship) {
    std::vector<Vec2> avoid;
    for (Object* o : rt_.objectsInOrder())
        if (o->activeInHierarchy() && o->parent() == nullptr && isEnemy(*o)) avoid.push_back(v2(o->position()));
    // Shots fly by faster than a plan lasts: only what stands or turns in place.
    const std::vector<Zone>& zones = zonesNow();
    hazards_ = !zones.empty();
    // Narrower passages only when the wide ones do not reach the ship; a wider way in when
    // the target lies in a pocket.
    bool reached = false;
    float cost = 0;
    for (float seeds : {5.0f, 14.0f}) {
        for (float room : {minRoom, minRoom - 1.0f, 2.6f}) {
            map_->field(field_, target, room, avoid, ship, seeds, zones);
            fieldRoom_ = room;
            cost = map_->costAt(field_, ship);
            if ((reached = std::isfinite(cost))) break;
        }
        if (reached) break;
    }
    plannedAt_ = frame_;
    bestCost_ = cost;
    bestAt_ = frame_;
}

bool Autopilot::shotLinedUp(Vec2 ship, Vec2 up, Vec2 ball, Vec2 ballVelocity, Vec2 goal) const {
    const ShipSpec s = specOf(ship_->name());
    if (s.shotDirection < 0) return false;
    const Vec2 right{up.y, -up.x};
    const Vec2 dir = s.shotDirection == 0 ? up : s.shotDirection == 1 ? right : Vec2{1, 0};
    const Vec2 v = add(ballVelocity, mul(dir, s.shotImpulse / 0.1f));
    const Vec2 along = unit(v);
    const Vec2 toGoal = sub(goal, ball);
    const float t = dot(toGoal, along);
    if (t < 4 || t > 45) return false;
    if (std::fabs(cross(along, toGoal)) > 2.5f) return false;
    const Vec2 hit = add(ball, mul(along, t));
    if (!map_->clearLine(ball, hit, 1.7f)) return false;
    // The ball must not fly through its own ship.
    return distToSegment(ship, ball, hit) > 4.2f;
}

void Autopilot::steer(Vec2 ship, Vec2 up, Vec2 waypoint) {
    const Vec2 d = sub(waypoint, ship);
    const float error = std::atan2(cross(up, d), dot(up, d)) * 180 / kPi; // + : turn left
    const float start = std::max(10.0f, 1.6f * turnStep_);
    if (!turning_ && std::fabs(error) > start) turning_ = true;
    if (turning_ && std::fabs(error) < 0.6f * turnStep_) turning_ = false;
    if (turning_) {
        hold(Thrust, false);
        hold(error > 0 ? Left : Right, true);
        hold(error > 0 ? Right : Left, false);
    } else {
        hold(Left, false);
        hold(Right, false);
        hold(Thrust, true);
    }
}

void Autopilot::beforeFrame() {
    ++frame_;
    if (!findScene()) {
        intent_.clear();
        for (bool& h : held_) h = false; // the scene that had our touches is gone
        return;
    }
    Object& shipObject = *ship_;
    const Vec2 ship = v2(shipObject.position());
    const Vec2 up = unit(v2(shipObject.up()));
    const Vec2 ball = v2(ball_->position());
    const Vec2 goal = v2(goal_->position());
    const Body* ballBody = ball_->get<Body>();
    const Body* shipBody = shipObject.get<Body>();
    const Vec2 ballVelocity = ballBody ? Vec2{ballBody->velocity().x, ballBody->velocity().y} : Vec2{};
    const SpringJoint* joint = shipObject.get<SpringJoint>();
    const bool holding =
        joint && joint->enabled() && joint->connectedBody() && ballBody && joint->connectedBody() == ballBody;
    if (holding && !wasHolding_) caughtAt_ = frame_;
    wasHolding_ = holding;
    // The game's own rule: a shot ball is caught again only once it is to the right of the ship.
    if (holding || ball.x > ship.x) shotInFlight_ = false;

    // A shot in progress: let go of everything, then a tap on SHOOT as the only finger.
    if (shootStep_ == 1) {
        hold(Shoot, true);
        shootStep_ = 2;
        return;
    }
    if (shootStep_ == 2) {
        hold(Shoot, false);
        shootStep_ = 0;
        shotInFlight_ = true;
        return;
    }

    float health = 100;
    if (Object* fill = canvas_.healthFill.get())
        if (const Widget* w = fill->get<Widget>()) health = w->size.x;
    Object* heal = healItemNow();

    const int score = ScoreControle::score;

    // A heart gives back a little: worth a detour when weak, but hits that come faster than
    // hearts must not keep the ship from scoring. Short of the level's 15 it goes for a heart
    // only when nearly spent or when one is close by, and one it has chased for a while
    // without getting stronger is left alone for a time; with 15 scored, living on is all.
    if (health > healthAtChase_) healChaseSince_ = frame_;
    healthAtChase_ = health;
    bool wantHeal = heal && heal->activeInHierarchy() && health < 45 && frame_ >= healPauseUntil_;
    if (wantHeal && score < kEnoughScore) wantHeal = health < 30 || len(sub(v2(heal->position()), ship)) < 50;
    if (!wantHeal || intent_ != "heal" || score >= kEnoughScore) healChaseSince_ = frame_;
    else if (frame_ - healChaseSince_ > 480) {
        healPauseUntil_ = frame_ + 600;
        wantHeal = false;
    }

    // With the level's 15 scored and little health left, living on is all: a player who knows
    // the map flies to the quietest place on the floor, far from every enemy, and waits there.
    // Hit where it waits (a tornado came by, a shot found it), it marks the place and finds
    // another.
    const bool retreat = score >= kEnoughScore && health <= kRetreatHealth;
    const bool hitThere = retreat && havenFound_ && health < healthAtHaven_ && len(sub(haven_, ship)) < 12;
    if (hitThere) hitAt_.push_back(ship);
    if (retreat && (!havenFound_ || hitThere || frame_ >= havenAt_ + 300)) {
        havenFound_ = findHaven(ship, haven_);
        havenAt_ = frame_;
    }
    healthAtHaven_ = health;
    Vec2 target = ball;
    float room = 3.6f;
    std::string intent = "ball";
    if (retreat && havenFound_) {
        target = haven_;
        intent = "retreat";
        room = holding ? 5.0f : 3.6f;
        if (len(sub(haven_, ship)) < 4) {
            const Vec2 v = shipBody ? Vec2{shipBody->velocity().x, shipBody->velocity().y} : Vec2{};
            std::vector<Zone> beams = zonesNow();
            std::erase_if(beams, [](const Zone& z) { return !foreseen(z); });
            float gap = 0;
            Vec2 away;
            if (!dodge(ship, v, away) && harm(ship, v, Manoeuvre{}, beams, gap) == 0) {
                for (Button b : {Thrust, Left, Right}) hold(b, false);
                intent_ = "parked";
                return;
            }
        }
    } else if (wantHeal) {
        target = v2(heal->position());
        intent = "heal";
        room = holding ? 5.0f : 3.6f;
    } else if (holding) {
        target = goal;
        intent = "goal";
        room = 5.0f;
        if (frame_ - caughtAt_ > 20 && shotLinedUp(ship, up, ball, ballVelocity, goal)) {
            releaseAll();
            shootStep_ = 1;
            intent_ = "shoot";
            return;
        }
    } else if (shotInFlight_) {
        // Get to the left of the ball, where the game lets the ship catch it again.
        intent = "behind ball";
        for (float dx : {6.0f, 4.0f, 2.5f}) {
            Vec2 p{ball.x - dx, ball.y};
            if (map_->room(p) >= 2.6f) {
                target = p;
                break;
            }
        }
    }

    // A target in plain sight needs no plan; a moving one is planned for again now and then.
    const bool inSight =
        len(sub(target, ship)) < 12 && map_->clearLine(ship, target, 1.5f) && !map_->crossesHurt(field_, ship, target);
    // The field's cost where the ship is, looked up once a frame: a plan leaves it in bestCost_.
    float costHere = 0;
    bool costKnown = false;
    auto shipCost = [&] {
        if (!costKnown) costHere = map_->costAt(field_, ship);
        costKnown = true;
        return costHere;
    };
    if (intent != plannedFor_ || !field_.valid() || (hazards_ && frame_ - plannedAt_ >= 150) ||
        (!std::isfinite(shipCost()) && frame_ - plannedAt_ >= 10) ||
        (!inSight && len(sub(target, field_.target)) > 6 && frame_ - plannedAt_ >= 30)) {
        plan(target, room, ship);
        plannedFor_ = intent;
        costHere = bestCost_;
        costKnown = true;
    }
    intent_ = intent;

    // Progress watch: no better cost for three seconds means the ship is caught on something.
    const float cost = shipCost();
    if (cost < bestCost_ - 1.5f) {
        bestCost_ = cost;
        bestAt_ = frame_;
    } else if (frame_ > bestAt_ + 180 && frame_ >= unstickUntil_) {
        // Fly for a moment towards the most open space nearby, then plan afresh.
        float best = -1;
        for (int a = 0; a < 16; ++a) {
            const float ang = float(a) * kPi / 8;
            const Vec2 p = add(ship, Vec2{10 * std::cos(ang), 10 * std::sin(ang)});
            const float r = map_->room(p);
            if (r > best && map_->clearLine(ship, p, 2.0f)) {
                best = r;
                unstickTo_ = p;
            }
        }
        unstickUntil_ = frame_ + 45;
        bestAt_ = frame_ + 45;
        bestCost_ = cost;
        plannedFor_.clear();
    }

    Vec2 waypoint = target;
    Vec2 away;
    const Vec2 shipVelocity = shipBody ? Vec2{shipBody->velocity().x, shipBody->velocity().y} : Vec2{};
    // A beam that stands across the only way is crossed at last: after many dodges in a short
    // while the ship goes through, as the plan leads, and dodges again later. Gamma rays and
    // laser bars, whose moves it can foresee, are guard()'s: it keeps the ship out where it can.
    if (frame_ >= dodgeWindowAt_ + 240) {
        dodgeWindowAt_ = frame_;
        dodgeFrames_ = 0;
    }
    if (frame_ >= dodgePauseUntil_ && dodge(ship, shipVelocity, away)) {
        waypoint = add(ship, mul(away, 10));
        intent_ = "dodge";
        if (++dodgeFrames_ > 90) {
            dodgePauseUntil_ = frame_ + 150;
            dodgeFrames_ = 0;
        }
    } else if (frame_ < unstickUntil_) {
        waypoint = unstickTo_;
        intent_ = "unstick";
    } else if (intent == "goal" && len(sub(goal, ship)) < 14) {
        // Pull the ball through the goal: aim past it, as seen from the ball.
        const Vec2 past = add(goal, mul(unit(sub(goal, ball)), 5));
        waypoint = map_->room(past) >= 3 ? past : goal;
    } else if (!inSight) {
        // The way ahead changes little from frame to frame: look again every third one.
        if (frame_ >= waypointAt_ + 3 || plannedAt_ > waypointAt_) {
            if (!map_->waypoint(field_, ship, 24, std::max(2.5f, fieldRoom_ - 1.0f), waypoint_))
                waypoint_ = target; // cut off: the progress watch and the next plan take over
            waypointAt_ = frame_;
        }
        waypoint = waypoint_;
    }
    if (guard(ship, up, shipVelocity, waypoint)) {
        intent_ = "dodge";
        return;
    }
    steer(ship, up, waypoint);
}

} // namespace tether::autopilot
