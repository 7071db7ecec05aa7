#include "level/LayoutDesigner.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <queue>
#include <random>

namespace tether::design {

// The cave's own vector type throughout (tether::Vec2 is the runtime's).
using CaveVec = cave::Vec2;

namespace {

// Clearance each kind asks of its place: what the bake keeps open around it (so that the
// bake need not carve), with a fallback to what the level check asks when the cave is tight.
struct Room {
    float want, least;
};
constexpr Room kStart{13, 9}, kBall{9, 6.5f}, kGoal{13, 9.5f}, kEnemy{10, 6.5f}, kPickup{9, 6.5f};

// The flood that decides what the start reaches goes through passages narrower than the ship
// with the ball needs (6.5): cavebake widens every passage that a baked place needs, so the
// design may use the whole cave rather than the part that happens to be wide from the start.
constexpr float kTravel = 1.5f;
// No two objects of a level closer than this (besides the entries that must be equal).
constexpr float kApart = 10.0f;

struct Sample {
    CaveVec at;
    float clearance;
    float flight; // distance flown from the start through the reached samples
};

// Draws, orders and distances: the C++ library's own (the layout tool's rows, as they have
// always been made), or the same on every build of the game (std::shuffle, the integer
// distribution, std::sort's order of equal keys and std::hypot's last bit are the library's
// choice, and the browser's library chooses otherwise).
class Kit {
public:
    Kit(uint32_t seed, bool portable) : rng_(seed), portable_(portable) {}
    /// A whole number from 0 to n - 1.
    size_t below(size_t n) {
        if (!portable_) return std::uniform_int_distribution<size_t>(0, n - 1)(rng_);
        return size_t(rng_() % uint32_t(n));
    }
    template <class T> void shuffle(std::vector<T>& v) {
        if (!portable_) return std::shuffle(v.begin(), v.end(), rng_);
        for (size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[below(i)]);
    }
    template <class T, class Less> void sort(std::vector<T>& v, Less less) {
        if (portable_) std::stable_sort(v.begin(), v.end(), less);
        else std::sort(v.begin(), v.end(), less);
    }
    float distance(float dx, float dy) const { return portable_ ? std::sqrt(dx * dx + dy * dy) : std::hypot(dx, dy); }

private:
    std::mt19937 rng_;
    bool portable_;
};

class Designer {
public:
    Designer(std::vector<cave::Segment> walls, DesignBounds bounds, uint32_t seed, DesignOptions options)
        : map_(std::move(walls), 2.0f, 16.0f), bounds_(bounds), options_(options), kit_(seed, options.portable) {}

    bool design(Planet planet, const std::vector<CaveVec>& occupied, LevelLayout& out, std::string& why);

private:
    // Whole-number places (every layout value is a whole number) with their clearance.
    std::vector<Sample> candidates(float room, bool reachedOnly) const {
        std::vector<Sample> out;
        for (int32_t j = 0; j < map_.rows(); ++j)
            for (int32_t i = 0; i < map_.columns(); ++i) {
                if (reachedOnly && (!reach_ || !reach_->reachedSample(i, j))) continue;
                CaveVec p = map_.samplePosition(i, j);
                p = {std::round(p.x), std::round(p.y)};
                if (!bounds_.contains(p) || !map_.isOpen(p)) continue;
                float c = map_.clearance(p);
                if (c < room) continue;
                if (reachedOnly && !reach_->reaches(p)) continue;
                out.push_back({p, c, flightAt(i, j)});
            }
        return out;
    }
    // The candidates for a kind: at the room it wants when there are enough, else less.
    std::vector<Sample> placesFor(Room r, size_t enough) const {
        for (float room = r.want; room >= r.least - 1e-3f; room -= 0.5f) {
            std::vector<Sample> c = candidates(room, true);
            if (c.size() >= enough || room - 0.5f < r.least - 1e-3f) return c;
        }
        return {};
    }
    float flightAt(int32_t i, int32_t j) const {
        if (flight_.empty()) return 0;
        return flight_[size_t(j) * size_t(map_.columns()) + size_t(i)];
    }
    void floodFlight(CaveVec start);
    float nearestTaken(CaveVec p) const {
        float d = std::numeric_limits<float>::max();
        for (CaveVec q : taken_) d = std::min(d, kit_.distance(p.x - q.x, p.y - q.y));
        return d;
    }
    // Farthest-point picks: each next place is the candidate farthest from those already
    // chosen (and from `taken_`), among a random half, so that rows differ between levels.
    std::vector<CaveVec> spread(std::vector<Sample> c, size_t n, std::vector<CaveVec> seedPoints, float minApart);
    CaveVec pickWeighted(const std::vector<Sample>& c, auto score) {
        std::vector<std::pair<float, CaveVec>> scored;
        for (const Sample& s : c) scored.push_back({score(s), s.at});
        kit_.sort(scored, [](auto& a, auto& b) { return a.first > b.first; });
        size_t top = std::max<size_t>(1, scored.size() / 12);
        return scored[kit_.below(top)].second;
    }

    cave::ClearanceMap map_;
    DesignBounds bounds_;
    DesignOptions options_;
    Kit kit_;
    std::optional<cave::ClearanceMap::Reach> reach_;
    std::vector<float> flight_;
    std::vector<CaveVec> taken_;
};

void Designer::floodFlight(CaveVec start) {
    const int32_t w = map_.columns(), h = map_.rows();
    flight_.assign(size_t(w) * size_t(h), -1);
    CaveVec s;
    if (!reach_->nearestReached(start, 20, s)) return;
    auto cell = [&](CaveVec p) {
        int32_t best = -1;
        float bd = std::numeric_limits<float>::max();
        for (int32_t j = 0; j < h; ++j)
            for (int32_t i = 0; i < w; ++i) {
                CaveVec q = map_.samplePosition(i, j);
                float d = kit_.distance(q.x - p.x, q.y - p.y);
                if (d < bd) bd = d, best = j * w + i;
            }
        return best;
    };
    using Item = std::pair<float, int32_t>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    int32_t first = cell(s);
    flight_[size_t(first)] = 0;
    open.push({0, first});
    const float step = map_.step();
    while (!open.empty()) {
        auto [d, k] = open.top();
        open.pop();
        if (d > flight_[size_t(k)]) continue;
        int32_t i = k % w, j = k / w;
        for (int32_t dj = -1; dj <= 1; ++dj)
            for (int32_t di = -1; di <= 1; ++di) {
                int32_t ni = i + di, nj = j + dj;
                if ((!di && !dj) || ni < 0 || nj < 0 || ni >= w || nj >= h || !reach_->reachedSample(ni, nj)) continue;
                float nd = d + step * ((di && dj) ? 1.4142f : 1.0f);
                float& f = flight_[size_t(nj) * size_t(w) + size_t(ni)];
                if (f < 0 || nd < f) {
                    f = nd;
                    open.push({nd, nj * w + ni});
                }
            }
    }
}

std::vector<CaveVec> Designer::spread(std::vector<Sample> c, size_t n, std::vector<CaveVec> chosen, float minApart) {
    std::vector<CaveVec> out;
    kit_.shuffle(c);
    if (c.size() > 8) c.resize(c.size() / 2 + 4);
    while (out.size() < n && !c.empty()) {
        float best = -std::numeric_limits<float>::max(), bestApart = 0;
        size_t bi = 0;
        for (size_t k = 0; k < c.size(); ++k) {
            float d = std::min(nearestTaken(c[k].at), 1e6f);
            for (CaveVec q : chosen) d = std::min(d, kit_.distance(c[k].at.x - q.x, c[k].at.y - q.y));
            // Roomy places first among those far enough apart: the plain farthest point
            // would push everything against the walls and the edges of the bounds.
            // Never on top of another object (a pickup on a turret, a respawn in the goal)
            // while any other place is left.
            float score = std::min(d, 2 * minApart) + std::min(c[k].clearance, 12.0f) - (d < minApart ? 100 : 0) -
                          (d < kApart ? 1000 : 0);
            if (score > best) best = score, bi = k, bestApart = d;
        }
        if (bestApart < minApart && !out.empty()) minApart *= 0.7f; // a tight cave: closer is allowed
        out.push_back(c[bi].at);
        chosen.push_back(c[bi].at);
        c.erase(c.begin() + long(bi));
    }
    return out;
}

Position pos(CaveVec v) { return {v.x, v.y}; }

bool Designer::design(Planet planet, const std::vector<CaveVec>& occupied, LevelLayout& l, std::string& why) {
    // Start: a roomy place away from the middle of the open space, reaching most of the cave.
    std::vector<Sample> open = candidates(kStart.want, false);
    if (open.empty()) open = candidates(kStart.least, false);
    if (open.empty()) return why = "no open place with room for the start", false;
    CaveVec mid{0, 0};
    for (const Sample& s : open) mid.x += s.at.x / float(open.size()), mid.y += s.at.y / float(open.size());
    CaveVec start{};
    int32_t bestReach = -1;
    for (int attempt = 0; attempt < 12; ++attempt) {
        CaveVec s = pickWeighted(open, [&](const Sample& c) {
            float off = kit_.distance(c.at.x - mid.x, c.at.y - mid.y);
            for (CaveVec q : occupied) off = std::min(off, 4 * kit_.distance(c.at.x - q.x, c.at.y - q.y));
            return off + c.clearance;
        });
        cave::ClearanceMap::Reach r = map_.reachFrom(s, kTravel);
        if (r.reachedCount() > bestReach) bestReach = r.reachedCount(), start = s, reach_ = r;
    }
    if (bestReach <= 0) return why = "the start has no room to fly", false;
    floodFlight(start);
    taken_ = occupied;
    taken_.push_back(start);
    l.start = pos(start);

    float far = 0;
    for (float f : flight_) far = std::max(far, f);
    if (far < 30) return why = "the cave reached from the start is too small", false;

    // Ball: a short flight from the start, in the open.
    std::vector<Sample> balls = placesFor(kBall, 6);
    std::erase_if(balls, [&](const Sample& s) { return s.flight < 14 || s.flight > 45; });
    if (balls.empty()) balls = placesFor(kBall, 1);
    CaveVec ball = pickWeighted(balls, [](const Sample& s) { return s.clearance - std::abs(s.flight - 25) * 0.2f; });
    taken_.push_back(ball);
    l.ball = pos(ball);

    // Goal and goal list: far along the way, spread out; entry 0 is the goal.
    // Far in flight and in a straight line too: the bake may later widen a passage that
    // shortens the way, but it cannot move the goal away from the start.
    auto line = [&](const Sample& s) { return kit_.distance(s.at.x - start.x, s.at.y - start.y); };
    std::vector<Sample> goals = placesFor(kGoal, 10);
    float farLine = 0;
    for (const Sample& s : goals) farLine = std::max(farLine, line(s));
    std::vector<Sample> farGoals = goals;
    std::erase_if(farGoals,
                  [&](const Sample& s) { return s.flight < options_.goalFlight * far || line(s) < 0.55f * farLine; });
    if (goals.size() < 5) goals = placesFor(kGoal, 5);
    if (goals.size() < 5) return why = "fewer than five places with room for the goal", false;
    if (farGoals.empty()) farGoals = goals;
    CaveVec goal = pickWeighted(farGoals, [&](const Sample& s) { return 0.5f * s.flight + line(s) + s.clearance; });
    std::erase_if(goals, [&](const Sample& s) { return line(s) < 0.3f * farLine; });
    if (goals.size() < 5) goals = placesFor(kGoal, 5);
    std::vector<CaveVec> goalList{goal};
    taken_.push_back(goal);
    for (CaveVec g : spread(goals, 4, {goal}, 30)) goalList.push_back(g);
    for (size_t i = 0; i < 5; ++i) l.goalList[i] = pos(goalList[i]);
    l.goal = pos(goal);
    for (size_t i = 1; i < goalList.size(); ++i) taken_.push_back(goalList[i]);

    // Enemies: on the way, between a fifth and nine tenths of the farthest flight, never on
    // the start; Dark puts its last two on the far left.
    const int count = options_.enemies > 0 ? options_.enemies : planetDef(planet).enemyCount;
    std::vector<Sample> guards = placesFor(kEnemy, size_t(count) * 3);
    std::erase_if(guards, [&](const Sample& s) {
        return s.flight < 0.2f * far || s.flight > 0.9f * far || kit_.distance(s.at.x - start.x, s.at.y - start.y) < 30;
    });
    if (guards.size() < size_t(count)) guards = placesFor(kEnemy, size_t(count));
    std::vector<CaveVec> enemies;
    if (planet == Planet::Dark && options_.darkFarLeft) {
        std::vector<Sample> middle, left;
        for (const Sample& s : guards) {
            if (s.at.x >= -110 && s.at.x <= 80) middle.push_back(s);
            if (s.at.x >= -195 && s.at.x <= -90) left.push_back(s);
        }
        if (left.size() < 2) {
            for (const Sample& s : placesFor(kEnemy, 2))
                if (s.at.x >= -195 && s.at.x <= -90) left.push_back(s);
        }
        if (left.size() < 2) {
            // No flyable room on the far left: take the places there nearest to the reached
            // cave, and let cavebake carve them open and join them (it says so when it bakes).
            std::vector<std::pair<float, CaveVec>> near;
            for (float y = bounds_.y0 + 10; y <= bounds_.y1 - 10; y += 4)
                for (float x = std::max(-190.0f, bounds_.x0 + 10); x <= -95; x += 4) {
                    CaveVec q;
                    if (reach_->nearestReached({x, y}, 60, q))
                        near.push_back({kit_.distance(q.x - x, q.y - y), {x, y}});
                }
            kit_.sort(near, [](auto& a, auto& b) { return a.first < b.first; });
            for (size_t k = 0; k < near.size() && left.size() < 8; ++k) left.push_back({near[k].second, 0, 0});
            std::cerr << "layoutgen: no room on the far left; the bake will carve for enemies 3 and 4\n";
        }
        if (middle.size() < 3 || left.size() < 2) return why = "no room for the enemies in their x ranges", false;
        enemies = spread(middle, 3, {}, 25);
        for (CaveVec e : enemies) taken_.push_back(e);
        for (CaveVec e : spread(left, 2, {}, 25)) enemies.push_back(e);
    } else {
        enemies = spread(guards, size_t(count), {}, 25);
    }
    if (enemies.size() < size_t(count)) return why = "not enough places for the enemies", false;
    l.enemies.clear();
    for (CaveVec e : enemies) {
        l.enemies.push_back({pos(e), false});
        taken_.push_back(e);
    }

    // Ball respawns: entry 0 is the ball's start; the others spread, nearer the start than
    // the goals are, so that a new ball needs fetching but not a crossing of the cave.
    std::vector<Sample> respawns = placesFor(kBall, 4);
    std::erase_if(respawns, [&](const Sample& s) { return s.flight > 0.7f * far; });
    if (respawns.size() < 2) respawns = placesFor(kBall, 2);
    std::vector<CaveVec> r = spread(respawns, 2, {ball}, 25);
    if (r.size() < 2) return why = "no room for the ball respawns", false;
    l.ballRespawns = std::array<Position, 3>{pos(ball), pos(r[0]), pos(r[1])};
    for (CaveVec v : r) taken_.push_back(v);

    // Pickups: spread over the whole cave; the coin list's entry 0 is the coin spawn.
    std::vector<Sample> pickups = placesFor(kPickup, 15);
    if (pickups.size() < 5) return why = "fewer than five places for the pickups", false;
    std::vector<CaveVec> heal = spread(pickups, 5, {}, 25);
    for (size_t i = 0; i < 5; ++i) l.healList[i] = pos(heal[i]);
    for (CaveVec v : heal) taken_.push_back(v);
    std::vector<CaveVec> coins = spread(pickups, 5, {}, 25);
    for (size_t i = 0; i < 5; ++i) l.coinList[i] = pos(coins[i]);
    for (CaveVec v : coins) taken_.push_back(v);
    l.coinSpawn = l.coinList[0];
    if (planetDef(planet).shieldPickup) {
        std::vector<CaveVec> shield = spread(pickups, 2, {}, 25);
        l.shieldList = PositionList<2>{pos(shield[0]), pos(shield[1])};
    }
    return true;
}

} // namespace
} // namespace tether::design

namespace tether {

PlanetDesignBounds designBoundsOf(Planet p) {
    const PlanetDef& d = planetDef(p);
    auto bounds = [](const Area& a) { return DesignBounds{a.x0, a.x1, a.y0, a.y1}; };
    return {bounds(d.ownCaveArea), bounds(d.sharedCaveArea)};
}

bool designLayout(std::vector<cave::Segment> walls, DesignBounds bounds, uint32_t seed, Planet planet,
                  const std::vector<cave::Vec2>& occupied, LevelLayout& out, std::string& why, DesignOptions options) {
    design::Designer d(std::move(walls), bounds, seed, options);
    return d.design(planet, occupied, out, why);
}

} // namespace tether
