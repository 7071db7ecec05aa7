/*
 * Judges level layouts by geometry and returns what it finds as readable problem texts. Wall
 * segments taken from a cave's chain colliders feed a clearance map, and each place named by a
 * layout is measured against that map for room and for a way from the start. A second pass floods
 * a coarser grid with the deadly standing hazards closed off, to find places they cut off. The
 * checks share no state: each builds its own map from the walls it is given, which must be in the
 * same world coordinates as the layout. Two further helpers compare layouts with each other and
 * read the level numbers marked as fixed in a layout text.
 */
#include "LevelCheck.h"

#include "platform/Object.h"
#include "platform/Physics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <limits>
#include <optional>
#include <sstream>

namespace tether::levelcheck {

std::vector<LevelPoint> levelPoints(const LevelLayout& l) {
    std::vector<LevelPoint> out;
    // An object the level leaves where the scene put it is checked there, when the table says
    // where that is (resolvedLayout); otherwise it is not one of the level's places.
    if (l.start) out.push_back({"start", *l.start, kShipRoom});
    if (l.ball) out.push_back({"ball", *l.ball, kBallRoom});
    if (l.coinSpawn) out.push_back({"coin spawn", *l.coinSpawn, kCoinRoom});
    // The label keeps the index in the layout's list even when earlier enemies have no position,
    // so "enemy 2" is always the third entry.
    for (size_t i = 0; i < l.enemies.size(); ++i)
        if (l.enemies[i].at) out.push_back({"enemy " + std::to_string(i), *l.enemies[i].at, kEnemyRoom});
    if (l.ballRespawns)
        for (size_t i = 0; i < l.ballRespawns->size(); ++i)
            out.push_back({"ball respawn " + std::to_string(i), (*l.ballRespawns)[i], kBallRoom});
    if (l.goal) out.push_back({"goal", *l.goal, kGoalRoom});
    for (size_t i = 0; i < l.goalList.size(); ++i)
        out.push_back({"goal list " + std::to_string(i), l.goalList[i], kGoalRoom});
    for (size_t i = 0; i < l.healList.size(); ++i)
        out.push_back({"heal list " + std::to_string(i), l.healList[i], kHealRoom});
    for (size_t i = 0; i < l.coinList.size(); ++i)
        out.push_back({"coin list " + std::to_string(i), l.coinList[i], kCoinRoom});
    if (l.shieldList)
        for (size_t i = 0; i < l.shieldList->size(); ++i)
            out.push_back({"shield list " + std::to_string(i), (*l.shieldList)[i], kShieldRoom});
    return out;
}

// Points are rotated first and then shifted by the cave's position. With a quarter turn and the
// cave at (10, 0), the local point (1, 0) becomes (0, 1) and then (10, 1).
std::vector<cave::Segment> worldWalls(const Object& cave) {
    std::vector<cave::Segment> walls;
    const Vec3 origin = cave.position();
    const Quat turn = cave.rotation();
    auto world = [&](Vec2 p) {
        Vec3 w = turn.rotate(Vec3{p.x, p.y, 0});
        return cave::Vec2{origin.x + w.x, origin.y + w.y};
    };
    for (const Collider* c : cave.getAll<Collider>()) {
        const ColliderDef& d = c->def();
        // Only solid chains count as rock; triggers and other shapes are passed over.
        if (d.shape != ShapeType::Chain || d.isTrigger) continue;
        // Writing k + 1 < size rather than k < size - 1 keeps an empty list from wrapping around
        // to a huge unsigned count.
        for (size_t k = 0; k + 1 < d.points.size(); ++k) walls.push_back({world(d.points[k]), world(d.points[k + 1])});
        // A loop of two points needs no closing segment, as it would only repeat the first one
        // backwards.
        if (d.loop && d.points.size() > 2) walls.push_back({world(d.points.back()), world(d.points.front())});
    }
    return walls;
}

namespace {
std::string where(const LevelPoint& p) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s (%g, %g)", p.what.c_str(), p.at.x, p.at.y);
    return buf;
}
} // namespace

// Room and reach are judged separately, so one open place can add two problems. A place inside
// rock adds only the rock message, but still clears allReachable.
LevelResult checkLevel(const std::vector<cave::Segment>& walls, const LevelLayout& l) {
    LevelResult r;
    const std::vector<LevelPoint> points = levelPoints(l);
    r.points = int(points.size());
    // Starts at the largest float so that the first place replaces it; a layout without places
    // keeps this value.
    r.minClearance = std::numeric_limits<float>::max();
    const cave::ClearanceMap map(walls, 1.0f, kTravelRoom + 2.0f);
    // Without a start the search begins at a default Position, and levelPoints lists no "start" to
    // check.
    const Position from = l.start.value_or(Position{});
    const cave::Vec2 start{from.x, from.y};
    const cave::ClearanceMap::Reach reach = map.reachFrom(start, kTravelRoom);
    r.allReachable = true;
    for (const LevelPoint& p : points) {
        const cave::Vec2 at{p.at.x, p.at.y};
        const bool open = map.isOpen(at);
        const float room = open ? map.clearance(at) : 0.0f;
        r.minClearance = std::min(r.minClearance, room);
        if (!open) {
            r.problems.push_back(where(p) + " is inside rock");
        } else if (room < p.room) {
            char buf[80];
            std::snprintf(buf, sizeof buf, " has %.2f units of room, needs %.2f", room, p.room);
            r.problems.push_back(where(p) + buf);
        }
        if (!reach.reaches(at)) {
            r.allReachable = false;
            if (open)
                r.problems.push_back(where(p) + (reach.reachedCount() == 0
                                                     ? std::string(" cannot be reached: the start has no room to fly")
                                                     : std::string(" cannot be reached from the start with the ball")));
        }
    }
    return r;
}

namespace {
// What crossing a standing hazard costs decides whether it closes a way. A gamma ray drains 5
// health every physics step through its 5 x 34 beam: flying across it takes some 15 steps, the
// whole 100. A turning laser's bar (30 long, 1 a step) comes round at 10 degrees a second and
// is crossed in a step or two, a slime pool (1 a step) in some 20: both cost health, not the
// way. So the beams close what they cover, grown by the ship's half length and some slack.
constexpr float kBeamMargin = 5.0f;
constexpr int kClosingDrain = 5; // health a physics step from which crossing is a game over
} // namespace

// A positive radius selects the disc, otherwise the box of half extents counts. The border is
// covered in both shapes.
bool HazardReach::covers(cave::Vec2 p) const {
    const float dx = p.x - at.x, dy = p.y - at.y;
    if (radius > 0) return dx * dx + dy * dy <= radius * radius;
    return std::fabs(dx) <= half.x && std::fabs(dy) <= half.y;
}

// An enemy's kind follows from its index in the list, so reordering a layout's enemies changes
// what they are taken for. With the present drains only gamma rays reach kClosingDrain: Light
// enemy 4 gives a box of half size 2.5 + 5 = 7.5 by 17 + 5 = 22.
std::vector<HazardReach> standingHazards(Planet planet, const LevelLayout& l) {
    std::vector<HazardReach> out;
    for (size_t i = 0; i < l.enemies.size(); ++i) {
        if (!l.enemies[i].at || l.enemies[i].hidden) continue;
        const Position at = *l.enemies[i].at;
        const std::string n = std::to_string(i);
        struct Kind {
            const char* name;
            int drain;
            Position half;
            float radius;
        };
        std::optional<Kind> k;
        switch (planet) {
        case Planet::Vulcan: // its turning lasers come out by score, then stay
            if (i == 2 || i == 6) k = Kind{"turning laser ", 1, {}, 15};
            break;
        case Planet::Water:
            if (i % 4 == 0) k = Kind{"slime pool ", 1, {6.5f, 2.5f}, 0};
            break;
        case Planet::Light:
            if (i % 2 == 0) k = Kind{"gamma ray ", 5, {2.5f, 17}, 0};
            else k = Kind{"turning laser ", 1, {}, 15};
            break;
        case Planet::Wind:        // turrets, tornadoes and gusts move or shoot: nothing stands in a passage
        case Planet::Dark: break; // black holes pull and their ships shoot
        }
        if (!k || k->drain < kClosingDrain) continue;
        // The radius is passed as 0, so whatever gets this far is tested as a box by covers.
        out.push_back({k->name + n, at, {k->half.x + kBeamMargin, k->half.y + kBeamMargin}, 0});
    }
    return out;
}

// Floods the grid from the start through samples outside the hazards, then asks for each place
// whether a flooded sample lies within its clearance. An empty result can also mean there was
// nothing to judge: no closing hazard, no start or no ball.
std::vector<std::string> clearwayProblems(const std::vector<cave::Segment>& walls, Planet planet,
                                          const LevelLayout& l) {
    std::vector<std::string> out;
    const std::vector<HazardReach> hazards = standingHazards(planet, l);
    if (hazards.empty() || !l.start || !l.ball) return out;
    // The autopilot's grid: 2 units. Past a hazard the ship may squeeze with the ball trailing
    // behind it, so here the ship's own room is enough.
    const cave::ClearanceMap map(walls, 2.0f, kTravelRoom + 2.0f);
    const int32_t w = map.columns(), h = map.rows();
    auto open = [&](int32_t i, int32_t j) {
        if (map.sampleClearance(i, j) < kShipRoom) return false;
        const cave::Vec2 p = map.samplePosition(i, j);
        for (const HazardReach& z : hazards)
            if (z.covers(p)) return false;
        return true;
    };
    // Samples a place reaches on a straight line inside its own clearance disc.
    auto near = [&](Position at, auto each) {
        const cave::Vec2 p{at.x, at.y};
        // A place inside rock gets room 0, and no distance is below 0, so it touches no sample.
        // Such a target is reported as cut off; such a start seeds nothing, and then every target
        // is.
        const float room = map.isOpen(p) ? map.clearance(p) : 0;
        for (int32_t j = 0; j < h; ++j)
            for (int32_t i = 0; i < w; ++i) {
                const cave::Vec2 q = map.samplePosition(i, j);
                if (std::hypot(q.x - p.x, q.y - p.y) < room) each(i, j);
            }
    };
    // One flag per sample, row by row: with 50 columns, sample (3, 2) is at 2 * 50 + 3 = 103.
    std::vector<uint8_t> reached(size_t(w) * size_t(h), 0);
    std::deque<std::pair<int32_t, int32_t>> queue;
    near(*l.start, [&](int32_t i, int32_t j) {
        if (open(i, j) && !reached[size_t(j) * size_t(w) + size_t(i)]) {
            reached[size_t(j) * size_t(w) + size_t(i)] = 1;
            queue.emplace_back(i, j);
        }
    });
    while (!queue.empty()) {
        auto [i, j] = queue.front();
        queue.pop_front();
        // No diagonal steps, so the flood cannot slip between two closed samples that touch only
        // at a corner.
        const int32_t next[4][2] = {{i + 1, j}, {i - 1, j}, {i, j + 1}, {i, j - 1}};
        for (const auto& n : next) {
            // Must come before the index is computed, because a negative column or row would turn
            // into a huge size_t.
            if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
            uint8_t& r = reached[size_t(n[1]) * size_t(w) + size_t(n[0])];
            if (r || !open(n[0], n[1])) continue;
            // Marked when queued, not when taken out, so no sample enters the queue twice.
            r = 1;
            queue.emplace_back(n[0], n[1]);
        }
    }
    std::vector<LevelPoint> places{{"ball", *l.ball, kBallRoom}};
    if (l.ballRespawns)
        for (size_t i = 0; i < l.ballRespawns->size(); ++i)
            places.push_back({"ball respawn " + std::to_string(i), (*l.ballRespawns)[i], kBallRoom});
    for (size_t i = 0; i < l.goalList.size(); ++i)
        places.push_back({"goal list " + std::to_string(i), l.goalList[i], kGoalRoom});
    for (const LevelPoint& p : places) {
        bool found = false;
        near(p.at, [&](int32_t i, int32_t j) { found = found || reached[size_t(j) * size_t(w) + size_t(i)]; });
        if (found) continue;
        std::vector<const HazardReach*> byDistance;
        for (const HazardReach& z : hazards) byDistance.push_back(&z);
        // Distance is measured to the hazard's centre, not to the edge of its box. The two nearest
        // are named, or the only one.
        std::sort(byDistance.begin(), byDistance.end(), [&](const HazardReach* a, const HazardReach* b) {
            return std::hypot(a->at.x - p.at.x, a->at.y - p.at.y) < std::hypot(b->at.x - p.at.x, b->at.y - p.at.y);
        });
        std::string names;
        for (size_t k = 0; k < byDistance.size() && k < 2; ++k) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%s%s (%g, %g)", k ? ", " : "", byDistance[k]->what.c_str(),
                          byDistance[k]->at.x, byDistance[k]->at.y);
            names += buf;
        }
        out.push_back(where(p) + " is cut off from the start by the hazards' reach; nearest: " + names);
    }
    return out;
}

namespace {
// Undoes a layout's turn in degrees by rotating through the negative angle about the origin. With
// a turn of 90, (0, 5) goes back to (5, 0).
cave::Vec2 turnedBack(Position p, float turn) {
    const float a = -turn * 3.14159265f / 180;
    return {p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a)};
}
} // namespace

// Compares start, ball and goal in the unturned cave, so a copy of a level that was merely turned
// along with its places still counts as a twin. All three must lie closer than kTwinDistance, and
// a layout lacking one of them is no twin.
bool twins(const LevelLayout& a, const LevelLayout& b) {
    if (a.caveTemplate != b.caveTemplate || !a.start || !a.ball || !a.goal || !b.start || !b.ball || !b.goal)
        return false;
    for (auto field : {&LevelLayout::start, &LevelLayout::ball, &LevelLayout::goal}) {
        const cave::Vec2 p = turnedBack(*(a.*field), a.turn), q = turnedBack(*(b.*field), b.turn);
        if (std::hypot(p.x - q.x, p.y - q.y) >= kTwinDistance) return false;
    }
    return true;
}

// Reads notes such as "# fixed 3 7-9", which gives 3, 7, 8 and 9. The hash and the word must be
// separated by a space; other lines are ignored. A bad entry is reported with its line number and
// the rest of the line is still read.
std::set<int> fixedRows(const std::string& text, const std::string& file, std::vector<std::string>& errors) {
    std::set<int> out;
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        number++;
        std::istringstream words(line);
        std::string hash, word;
        if (!(words >> hash >> word) || hash != "#" || word != "fixed") continue;
        while (words >> word) {
            // A word without a dash is a range of one level, with both ends equal.
            const size_t dash = word.find('-');
            const std::string a = word.substr(0, dash), b = dash == std::string::npos ? a : word.substr(dash + 1);
            // Two digits at most keep stoi from overflowing. Anything else becomes 0, which the
            // range test refuses at either end: "5-" gives 5 to 0, and from > to.
            auto level = [](const std::string& t) {
                return !t.empty() && t.size() <= 2 && std::all_of(t.begin(), t.end(), ::isdigit) ? std::stoi(t) : 0;
            };
            const int from = level(a), to = level(b);
            if (from < 1 || to > kLevelsPerPlanet || from > to) {
                errors.push_back(file + ":" + std::to_string(number) + ": '" + word +
                                 "' is not a level 1 to 30 or a range of them");
                continue;
            }
            for (int n = from; n <= to; ++n) out.insert(n);
        }
    }
    return out;
}

} // namespace tether::levelcheck
