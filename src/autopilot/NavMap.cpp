#include "autopilot/NavMap.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace tether::autopilot {

namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();
// Room beyond which a passage is wide enough not to prefer its middle.
constexpr float kComfort = 8.0f;
// How far from an enemy its surroundings cost more.
constexpr float kAvoidRadius = 18.0f;

float dist(Vec2 a, Vec2 b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}
// Cost settled beyond the ship's own, so that a ship blown off its way still finds the field.
constexpr float kMargin = 60.0f;

// std::lround (halves away from zero), without the library's call where the answer is far
// inside an int32_t.
int32_t nearestInt(float x) {
    if (!(std::fabs(x) < 4194304.0f)) return int32_t(std::lround(x));
    const int32_t t = int32_t(x); // towards zero
    const float rest = x - float(t);
    return t + (rest >= 0.5f) - (rest <= -0.5f);
}

// The cost of a step onto a sample with `room` to the nearest wall, before enemies and zones,
// for a step of `length` samples.
float weightOf(float length, float room) {
    return NavMap::kStep * length * (1 + 2.5f * std::max(0.0f, kComfort - room) / kComfort);
}

// Every cost unreached. Eight at a time, which the compiler stores as wide words.
void fillInfinite(std::vector<float>& cost) {
    float* c = cost.data();
    const size_t n = cost.size();
    size_t k = 0;
    for (; k + 8 <= n; k += 8)
        for (size_t e = 0; e < 8; ++e) c[k + e] = kInf;
    for (; k < n; ++k) c[k] = kInf;
}
} // namespace

NavMap::NavMap(std::vector<cave::Segment> walls) {
    if (walls.empty()) return;
    const cave::ClearanceMap map(std::move(walls), kStep, kCap);
    columns_ = map.columns();
    rows_ = map.rows();
    origin_ = map.samplePosition(0, 0);
    room_.resize(size_t(columns_) * size_t(rows_));
    for (int32_t j = 0; j < rows_; ++j)
        for (int32_t i = 0; i < columns_; ++i) room_[size_t(index(i, j))] = map.sampleClearance(i, j);
    straight_.resize(room_.size());
    diagonal_.resize(room_.size());
    edge_.assign(room_.size(), 0);
    nearShip_.assign(room_.size(), 0);
    for (int32_t j = 0; j < rows_; ++j)
        for (int32_t i = 0; i < columns_; ++i)
            if (i == 0 || j == 0 || i + 1 == columns_ || j + 1 == rows_) edge_[size_t(index(i, j))] = 1;
    for (size_t k = 0; k < room_.size(); ++k) {
        straight_[k] = weightOf(1, room_[k]);
        diagonal_[k] = weightOf(1.41421356f, room_[k]);
    }
    // The least room of each cell's four samples, less a margin far wider than the rounding of
    // the blend between them (a few parts in ten million of room that is at most kCap).
    cellLeast_.assign(room_.size(), -1.0f);
    for (int32_t j = 0; j + 1 < rows_; ++j)
        for (int32_t i = 0; i + 1 < columns_; ++i)
            cellLeast_[size_t(index(i, j))] =
                std::min({room_[size_t(index(i, j))], room_[size_t(index(i + 1, j))], room_[size_t(index(i, j + 1))],
                          room_[size_t(index(i + 1, j + 1))]}) -
                1e-3f;
}

void NavMap::OpenQueue::clear() {
    for (size_t b = 0; b < used; ++b) buckets[b].size = 0;
    used = 0;
    far.clear();
}

void NavMap::OpenQueue::grow(Bucket& bucket) {
    const uint32_t capacity = std::max<uint32_t>(64, bucket.capacity * 2);
    std::unique_ptr<Entry[]> entries(new Entry[capacity]);
    std::copy(bucket.entries.get(), bucket.entries.get() + bucket.size, entries.get());
    bucket.entries = std::move(entries);
    bucket.capacity = capacity;
}

void NavMap::OpenQueue::pushFar(float cost, int32_t k) {
    if (cost < kBucketed) {
        const size_t b = size_t(cost * 0.5f);
        buckets.resize(std::max(b + 1, 2 * buckets.size()));
        push(cost, k);
    } else {
        far.emplace_back(cost, k);
        std::push_heap(far.begin(), far.end(), std::greater<>());
    }
}

// cellOf and room, inlined where lines are sampled.
inline __attribute__((always_inline)) bool NavMap::cellAt(Vec2 p, int32_t& i, int32_t& j) const {
    i = nearestInt((p.x - origin_.x) / kStep);
    j = nearestInt((p.y - origin_.y) / kStep);
    return i >= 0 && j >= 0 && i < columns_ && j < rows_;
}

bool NavMap::cellOf(Vec2 p, int32_t& i, int32_t& j) const { return cellAt(p, i, j); }

inline __attribute__((always_inline)) float NavMap::roomAt(Vec2 p) const {
    if (empty()) return 0;
    const float fx = (p.x - origin_.x) / kStep, fy = (p.y - origin_.y) / kStep;
    const int32_t i = int32_t(std::floor(fx)), j = int32_t(std::floor(fy));
    if (i < 0 || j < 0 || i + 1 >= columns_ || j + 1 >= rows_) return 0;
    const float tx = fx - float(i), ty = fy - float(j);
    const float a = room_[size_t(index(i, j))], b = room_[size_t(index(i + 1, j))];
    const float c = room_[size_t(index(i, j + 1))], d = room_[size_t(index(i + 1, j + 1))];
    // A rock sample next to open ones reads as rock: the wall lies between them.
    if (a <= 0 || b <= 0 || c <= 0 || d <= 0) return std::min({a, b, c, d});
    return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty;
}

float NavMap::room(Vec2 p) const { return roomAt(p); }

DistanceField NavMap::field(Vec2 target, float minRoom, const std::vector<Vec2>& avoid, Vec2 from, float seedRadius,
                            const std::vector<Zone>& zones) const {
    DistanceField f;
    field(f, target, minRoom, avoid, from, seedRadius, zones);
    return f;
}

void NavMap::field(DistanceField& f, Vec2 target, float minRoom, const std::vector<Vec2>& avoid, Vec2 from,
                   float seedRadius, const std::vector<Zone>& zones) const {
    f.target = target;
    f.hurts.clear();
    f.hurtBoxes.clear();
    if (empty()) {
        f.cost.clear();
        return;
    }
    f.cost.resize(room_.size());
    fillInfinite(f.cost);
    OpenQueue& open = open_;
    open.clear();
    for (float radius : {seedRadius, seedRadius + 5, seedRadius + 11}) {
        int32_t ci, cj;
        cellOf(target, ci, cj);
        const int32_t r = int32_t(std::ceil(radius / kStep));
        for (int32_t j = std::max(0, cj - r); j <= std::min(rows_ - 1, cj + r); ++j)
            for (int32_t i = std::max(0, ci - r); i <= std::min(columns_ - 1, ci + r); ++i) {
                const int32_t k = index(i, j);
                const float d = dist(position(i, j), target);
                if (d > radius || room_[size_t(k)] < 1.6f) continue;
                // The line stops short of the target: a ball resting against a wall has rock
                // among the samples around it.
                const Vec2 p = position(i, j);
                const float t = d > 2.5f ? 2.5f / d : 1.0f;
                const Vec2 nearTarget{target.x + (p.x - target.x) * t, target.y + (p.y - target.y) * t};
                if (!clearLine(p, nearTarget, 1.2f)) continue;
                f.cost[size_t(k)] = d;
                open.push(d, k);
            }
        if (!open.empty()) break;
    }
    // The extra cost of each sample near an enemy, once per plan, summed in the map's penalties
    // (all 0 between searches) and then added to the steps onto each sample for this search.
    std::vector<float>& penalty = penalty_;
    if (penalty.size() != room_.size()) penalty.assign(room_.size(), 0.0f);
    std::vector<Box>& touched = touched_;
    touched.clear();
    if (!avoid.empty()) {
        const int32_t r = int32_t(std::ceil(kAvoidRadius / kStep));
        for (Vec2 e : avoid) {
            int32_t ci, cj;
            cellOf(e, ci, cj);
            touched.push_back({ci - r, ci + r, cj - r, cj + r});
            for (int32_t j = std::max(0, cj - r); j <= std::min(rows_ - 1, cj + r); ++j)
                for (int32_t i = std::max(0, ci - r); i <= std::min(columns_ - 1, ci + r); ++i) {
                    const Vec2 p = position(i, j);
                    const float dx = p.x - e.x, dy = p.y - e.y;
                    const float d2 = dx * dx + dy * dy;
                    // The root of anything from the radius squared up is the radius or more.
                    if (d2 >= kAvoidRadius * kAvoidRadius) continue;
                    const float d = std::sqrt(d2);
                    if (d < kAvoidRadius) penalty[size_t(index(i, j))] += kStep * 4 * (1 - d / kAvoidRadius);
                }
        }
    }
    // A zone that hurts, and the ship's reach around it, costs as much as a long way round.
    if (!zones.empty()) {
        for (const Zone& z : zones) {
            // A beam that kills in a blink is given a wider berth, and crossing it costs as much
            // as a very long way round.
            const float kReach = z.lethal ? 4.5f : 3.5f;
            const float extent = (z.half.x > 0 || z.half.y > 0 ? std::hypot(z.half.x, z.half.y) : z.radius) + kReach;
            int32_t ci, cj;
            cellOf(z.centre, ci, cj);
            const int32_t r = int32_t(std::ceil(extent / kStep));
            touched.push_back({ci - r, ci + r, cj - r, cj + r});
            DistanceField::HurtBox box{{ci + r + 1, cj + r + 1}, {ci - r - 1, cj - r - 1}}; // none yet
            for (int32_t j = std::max(0, cj - r); j <= std::min(rows_ - 1, cj + r); ++j)
                for (int32_t i = std::max(0, ci - r); i <= std::min(columns_ - 1, ci + r); ++i) {
                    const Vec2 p = position(i, j);
                    const float dx = p.x - z.centre.x, dy = p.y - z.centre.y;
                    bool inside;
                    if (z.half.x > 0 || z.half.y > 0) {
                        const float u = std::fabs(dx * z.axis.x + dy * z.axis.y);
                        const float v = std::fabs(-dx * z.axis.y + dy * z.axis.x);
                        inside = u <= z.half.x + kReach && v <= z.half.y + kReach;
                    } else {
                        inside = dx * dx + dy * dy <= (z.radius + kReach) * (z.radius + kReach);
                    }
                    if (inside) {
                        penalty[size_t(index(i, j))] += kStep * (z.lethal ? 120 : 30);
                        if (f.hurts.empty()) f.hurts.assign(room_.size(), 0);
                        f.hurts[size_t(index(i, j))] = 1;
                        box.from[0] = std::min(box.from[0], i);
                        box.to[0] = std::max(box.to[0], i);
                        box.from[1] = std::min(box.from[1], j);
                        box.to[1] = std::max(box.to[1], j);
                    }
                }
            if (box.from[0] <= box.to[0]) f.hurtBoxes.push_back(box);
        }
    }
    int32_t fi = -1, fj = -1;
    cellOf(from, fi, fj);
    // The search reads one step weight a move: a sample's penalty is added to its steps here,
    // and those steps are put back as they were afterwards.
    StepWeights* weights = weightsFor(minRoom);
    for (const Box& b : touched)
        for (int32_t j = std::max(0, b.j0); j <= std::min(rows_ - 1, b.j1); ++j)
            for (int32_t i = std::max(0, b.i0); i <= std::min(columns_ - 1, b.i1); ++i) {
                const size_t k = size_t(index(i, j));
                if (penalty[k] == 0) continue;
                weights[k].straight += penalty[k];
                weights[k].diagonal += penalty[k];
                penalty[k] = 0;
            }
    search(f, weights, fi, fj);
    for (const Box& b : touched)
        for (int32_t j = std::max(0, b.j0); j <= std::min(rows_ - 1, b.j1); ++j)
            for (int32_t i = std::max(0, b.i0); i <= std::min(columns_ - 1, b.i1); ++i) {
                const size_t k = size_t(index(i, j));
                weights[k] = stepsOnto(k, minRoom);
            }
}

NavMap::StepWeights NavMap::stepsOnto(size_t k, float minRoom) const {
    // A step onto a sample without the room costs more than any way: it is never taken.
    return room_[k] < minRoom ? StepWeights{kInf, kInf} : StepWeights{straight_[k], diagonal_[k]};
}

NavMap::StepWeights* NavMap::weightsFor(float minRoom) const {
    for (auto& [room, weights] : weighed_)
        if (room == minRoom) return weights.data();
    std::vector<StepWeights>& weights = weighed_.emplace_back(minRoom, std::vector<StepWeights>{}).second;
    weights.resize(room_.size());
    for (size_t k = 0; k < room_.size(); ++k) weights[k] = stepsOnto(k, minRoom);
    return weights.data();
}

void NavMap::search(DistanceField& f, const StepWeights* weights, int32_t fi, int32_t fj) const {
    float* cost = f.cost.data();
    const uint8_t* edge = edge_.data();
    OpenQueue& open = open_;
    const int32_t columns = columns_;
    // The samples within two of the ship's: the first of them taken sets how far to go on.
    uint8_t* nearShip = nearShip_.data();
    for (int32_t j = std::max(0, fj - 2); j <= std::min(rows_ - 1, fj + 2); ++j)
        for (int32_t i = std::max(0, fi - 2); i <= std::min(columns - 1, fi + 2); ++i) nearShip[index(i, j)] = 1;
    float limit = kInf;
    float nearest = kInf; // the cheapest sample taken near the ship
    // A step onto a sample taken already never lowers it (every step costs more than nothing),
    // and one onto a sample without the room costs infinitely much: the one test that matters
    // is whether the step lowers the sample.
    auto relax = [&](float c, int32_t nk, bool diagonal) __attribute__((always_inline)) {
        const float via = c + (diagonal ? weights[nk].diagonal : weights[nk].straight);
        if (via < cost[nk]) {
            cost[nk] = via;
            open.push(via, nk);
        }
    };
    static const int32_t di[8] = {1, -1, 0, 0, 1, 1, -1, -1};
    static const int32_t dj[8] = {0, 0, 1, -1, 1, -1, 1, -1};
    const int32_t step[8] = {1, -1, columns, -columns, columns + 1, -columns + 1, columns - 1, -columns - 1};
    auto take = [&](float c, int32_t k) __attribute__((always_inline)) {
        if (nearShip[k]) nearest = std::min(nearest, c);
        if (!edge[k]) {
            relax(c, k + 1, false);
            relax(c, k - 1, false);
            relax(c, k + columns, false);
            relax(c, k - columns, false);
            relax(c, k + columns + 1, true);
            relax(c, k - columns + 1, true);
            relax(c, k + columns - 1, true);
            relax(c, k - columns - 1, true);
            return;
        }
        const int32_t i = k % columns, j = k / columns;
        for (int n = 0; n < 8; ++n) {
            const int32_t ni = i + di[n], nj = j + dj[n];
            if (ni < 0 || nj < 0 || ni >= columns || nj >= rows_) continue;
            relax(c, k + step[n], n >= 4);
        }
    };
    // Bucket by bucket; everything of a bucket lies within the margin of its cheapest sample
    // near the ship, so the limit is set once the bucket is done.
    for (size_t b = 0; b < open.used && float(b) * 2 <= limit; ++b) {
        // Nothing joins the bucket while it is taken, and a move of the bucket list keeps each
        // bucket's entries where they are.
        const OpenQueue::Entry* entries = open.buckets[b].entries.get();
        const size_t count = open.buckets[b].size;
        for (size_t e = 0; e < count; ++e) {
            const OpenQueue::Entry at = entries[e];
            if (at.cost != cost[at.k] || at.cost > limit) continue; // since cheaper, or beyond
            take(at.cost, at.k);
        }
        if (limit == kInf && nearest < kInf) limit = nearest + kMargin;
    }
    while (!open.far.empty()) {
        std::pop_heap(open.far.begin(), open.far.end(), std::greater<>());
        const auto [c, k] = open.far.back();
        open.far.pop_back();
        if (c > limit) break;
        if (c != cost[k]) continue;
        take(c, k);
        if (limit == kInf && nearest < kInf) limit = nearest + kMargin;
    }
    for (int32_t j = std::max(0, fj - 2); j <= std::min(rows_ - 1, fj + 2); ++j)
        for (int32_t i = std::max(0, fi - 2); i <= std::min(columns - 1, fi + 2); ++i) nearShip[index(i, j)] = 0;
}

bool NavMap::clearLine(Vec2 a, Vec2 b, float minRoom) const {
    const float d = dist(a, b);
    const int n = std::max(1, int(std::ceil(d / (kStep * 0.5f))));
    const float ox = origin_.x, oy = origin_.y;
    const float lastX = float(columns_ - 1), lastY = float(rows_ - 1);
    // Both ends well inside the map (a hundredth of a cell, far more than the rounding of the
    // points between them): every point of the line is inside too.
    const float ax = (a.x - ox) / kStep, ay = (a.y - oy) / kStep, bx = (b.x - ox) / kStep, by = (b.y - oy) / kStep;
    constexpr float kIn = 0.01f;
    const bool inside = std::min(ax, bx) >= kIn && std::min(ay, by) >= kIn && std::max(ax, bx) <= lastX - kIn &&
                        std::max(ay, by) <= lastY - kIn;
    const float* least = cellLeast_.data();
    const int32_t columns = columns_;
    for (int s = 0; s <= n; ++s) {
        const float t = float(s) / float(n);
        const Vec2 p{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        // Most points of a line lie among four samples that all have the room: the blend of
        // them has it too, and needs no working out.
        const float fx = (p.x - ox) / kStep, fy = (p.y - oy) / kStep;
        if ((inside || (fx >= 0 && fy >= 0 && fx < lastX && fy < lastY)) &&
            least[int32_t(fy) * columns + int32_t(fx)] >= minRoom) // on the map: truncation is floor
            continue;
        if (roomAt(p) < minRoom) return false;
    }
    return true;
}

bool NavMap::crossesHurt(const DistanceField& f, Vec2 a, Vec2 b) const {
    if (f.hurts.empty()) return false;
    int32_t i, j;
    // Already inside one: the way out is what counts.
    if (cellAt(a, i, j) && f.hurts[size_t(index(i, j))]) return false;
    return hurtAlong(f, a, b);
}

bool NavMap::hurtAlong(const DistanceField& f, Vec2 a, Vec2 b) const {
    // The line's samples round to cells at most one beyond its ends': far from every zone's
    // cells that hurt, none can be one.
    const int32_t i0 = nearestInt((std::min(a.x, b.x) - origin_.x) / kStep) - 1;
    const int32_t i1 = nearestInt((std::max(a.x, b.x) - origin_.x) / kStep) + 1;
    const int32_t j0 = nearestInt((std::min(a.y, b.y) - origin_.y) / kStep) - 1;
    const int32_t j1 = nearestInt((std::max(a.y, b.y) - origin_.y) / kStep) + 1;
    bool near = false;
    for (const DistanceField::HurtBox& h : f.hurtBoxes)
        if (!(i1 < h.from[0] || i0 > h.to[0] || j1 < h.from[1] || j0 > h.to[1])) {
            near = true;
            break;
        }
    if (!near) return false;
    const float d = dist(a, b);
    const int n = std::max(1, int(std::ceil(d / (kStep * 0.5f))));
    int32_t i, j;
    for (int s = 1; s <= n; ++s) {
        const float t = float(s) / float(n);
        if (cellAt({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}, i, j) && f.hurts[size_t(index(i, j))]) return true;
    }
    return false;
}

int32_t NavMap::nearestReached(const DistanceField& f, Vec2 p) const {
    int32_t ci, cj;
    cellOf(p, ci, cj);
    int32_t best = -1;
    float bestCost = kInf;
    for (int32_t r = 1; r <= 4 && best < 0; ++r)
        for (int32_t j = std::max(0, cj - r); j <= std::min(rows_ - 1, cj + r); ++j)
            for (int32_t i = std::max(0, ci - r); i <= std::min(columns_ - 1, ci + r); ++i) {
                const int32_t k = index(i, j);
                const float c = f.cost[size_t(k)];
                if (!std::isfinite(c)) continue;
                const float total = c + dist(position(i, j), p);
                if (total < bestCost) {
                    bestCost = total;
                    best = k;
                }
            }
    return best;
}

float NavMap::costAt(const DistanceField& f, Vec2 p) const {
    if (!f.valid()) return kInf;
    const int32_t k = nearestReached(f, p);
    if (k < 0) return kInf;
    return f.cost[size_t(k)] + dist(position(k % columns_, k / columns_), p);
}

bool NavMap::waypoint(const DistanceField& f, Vec2 p, float lookahead, float lineRoom, Vec2& out) const {
    if (!f.valid()) return false;
    int32_t k = nearestReached(f, p);
    if (k < 0) return false;
    int32_t i = k % columns_, j = k / columns_;
    out = position(i, j);
    float walked = 0;
    int misses = 0;
    // The lines all start at p: whether it stands in a zone that hurts is known once.
    int32_t pi, pj;
    const bool mayHurt = !f.hurts.empty() && !(cellAt(p, pi, pj) && f.hurts[size_t(index(pi, pj))]);
    const float* cost = f.cost.data();
    static const int32_t di[8] = {1, -1, 0, 0, 1, 1, -1, -1};
    static const int32_t dj[8] = {0, 0, 1, -1, 1, -1, 1, -1};
    while (walked < lookahead) {
        int32_t next = -1, nextI = 0, nextJ = 0;
        float lowest = cost[k];
        const bool inside = !edge_[size_t(k)]; // every neighbour on the map
        for (int n = 0; n < 8; ++n) {
            const int32_t ni = i + di[n], nj = j + dj[n];
            if (!inside && (ni < 0 || nj < 0 || ni >= columns_ || nj >= rows_)) continue;
            const int32_t nk = k + dj[n] * columns_ + di[n];
            if (cost[nk] < lowest) {
                lowest = cost[nk];
                next = nk;
                nextI = ni;
                nextJ = nj;
            }
        }
        if (next < 0) {
            // At the bottom of the field: the target itself, when it is in sight.
            if (clearLine(p, f.target, lineRoom * 0.5f)) out = f.target;
            return true;
        }
        walked += dist(position(i, j), position(nextI, nextJ));
        k = next;
        i = nextI;
        j = nextJ;
        const Vec2 q = position(i, j);
        if (clearLine(p, q, lineRoom) && !(mayHurt && hurtAlong(f, p, q))) {
            out = q;
            misses = 0;
        } else if (++misses >= 3) {
            break;
        }
    }
    return true;
}

} // namespace tether::autopilot
