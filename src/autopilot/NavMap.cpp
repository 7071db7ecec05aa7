#include "autopilot/NavMap.h"

#include <algorithm>
#include <cmath>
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

// The samples still open, cheapest first (ties by index), each held once at its best cost: a
// sample whose cost falls moves up instead of being queued again. It hands them out in the
// order a queue of every (cost, index) pair would, without the pairs left behind.
class OpenSet {
public:
    explicit OpenSet(size_t samples) : slot_(samples, -1) {}
    bool empty() const { return heap_.empty(); }
    std::pair<float, int32_t> top() const { return heap_.front(); }
    void pop() {
        slot_[size_t(heap_.front().second)] = -2; // taken: never queued again
        heap_.front() = heap_.back();
        heap_.pop_back();
        if (!heap_.empty()) down(0);
    }
    // Queues a sample at `cost`, or lowers its cost if it is queued already.
    void push(float cost, int32_t k) {
        int32_t& at = slot_[size_t(k)];
        if (at == -2) return;
        if (at < 0) {
            at = int32_t(heap_.size());
            heap_.emplace_back(cost, k);
        } else {
            heap_[size_t(at)].first = cost;
        }
        up(size_t(at));
    }

private:
    static bool before(const std::pair<float, int32_t>& a, const std::pair<float, int32_t>& b) {
        return a.first < b.first || (a.first == b.first && a.second < b.second);
    }
    void place(size_t i, std::pair<float, int32_t> item) {
        heap_[i] = item;
        slot_[size_t(item.second)] = int32_t(i);
    }
    void up(size_t i) {
        const std::pair<float, int32_t> item = heap_[i];
        while (i > 0 && before(item, heap_[(i - 1) / 2])) {
            place(i, heap_[(i - 1) / 2]);
            i = (i - 1) / 2;
        }
        place(i, item);
    }
    void down(size_t i) {
        const std::pair<float, int32_t> item = heap_[i];
        for (;;) {
            size_t c = 2 * i + 1;
            if (c >= heap_.size()) break;
            if (c + 1 < heap_.size() && before(heap_[c + 1], heap_[c])) ++c;
            if (!before(heap_[c], item)) break;
            place(i, heap_[c]);
            i = c;
        }
        place(i, item);
    }
    std::vector<std::pair<float, int32_t>> heap_;
    std::vector<int32_t> slot_; // where each sample sits in heap_; -1 never queued, -2 taken
};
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
}

bool NavMap::cellOf(Vec2 p, int32_t& i, int32_t& j) const {
    i = int32_t(std::lround((p.x - origin_.x) / kStep));
    j = int32_t(std::lround((p.y - origin_.y) / kStep));
    return i >= 0 && j >= 0 && i < columns_ && j < rows_;
}

float NavMap::room(Vec2 p) const {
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

DistanceField NavMap::field(Vec2 target, float minRoom, const std::vector<Vec2>& avoid, Vec2 from, float seedRadius,
                            const std::vector<Zone>& zones) const {
    DistanceField f;
    f.target = target;
    if (empty()) return f;
    f.cost.assign(room_.size(), kInf);
    OpenSet open(room_.size());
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
    // The extra cost of each sample near an enemy, once per plan.
    std::vector<float> penalty;
    if (!avoid.empty()) {
        penalty.assign(room_.size(), 0.0f);
        const int32_t r = int32_t(std::ceil(kAvoidRadius / kStep));
        for (Vec2 e : avoid) {
            int32_t ci, cj;
            cellOf(e, ci, cj);
            for (int32_t j = std::max(0, cj - r); j <= std::min(rows_ - 1, cj + r); ++j)
                for (int32_t i = std::max(0, ci - r); i <= std::min(columns_ - 1, ci + r); ++i) {
                    const float d = dist(position(i, j), e);
                    if (d < kAvoidRadius) penalty[size_t(index(i, j))] += kStep * 4 * (1 - d / kAvoidRadius);
                }
        }
    }
    // A zone that hurts, and the ship's reach around it, costs as much as a long way round.
    if (!zones.empty()) {
        if (penalty.empty()) penalty.assign(room_.size(), 0.0f);
        for (const Zone& z : zones) {
            // A beam that kills in a blink is given a wider berth, and crossing it costs as much
            // as a very long way round.
            const float kReach = z.lethal ? 4.5f : 3.5f;
            const float extent = (z.half.x > 0 || z.half.y > 0 ? std::hypot(z.half.x, z.half.y) : z.radius) + kReach;
            int32_t ci, cj;
            cellOf(z.centre, ci, cj);
            const int32_t r = int32_t(std::ceil(extent / kStep));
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
                    }
                }
        }
    }
    int32_t fi = -1, fj = -1;
    cellOf(from, fi, fj);
    float limit = kInf;
    static const int32_t di[8] = {1, -1, 0, 0, 1, 1, -1, -1};
    static const int32_t dj[8] = {0, 0, 1, -1, 1, -1, 1, -1};
    static const float len[8] = {1, 1, 1, 1, 1.41421356f, 1.41421356f, 1.41421356f, 1.41421356f};
    while (!open.empty()) {
        auto [c, k] = open.top();
        open.pop();
        if (c > limit) break;
        const int32_t i = k % columns_, j = k / columns_;
        if (limit == kInf && std::abs(i - fi) <= 2 && std::abs(j - fj) <= 2) limit = c + kMargin;
        for (int n = 0; n < 8; ++n) {
            const int32_t ni = i + di[n], nj = j + dj[n];
            if (ni < 0 || nj < 0 || ni >= columns_ || nj >= rows_) continue;
            const int32_t nk = index(ni, nj);
            const float room = room_[size_t(nk)];
            if (room < minRoom) continue;
            float w = kStep * len[n] * (1 + 2.5f * std::max(0.0f, kComfort - room) / kComfort);
            if (!penalty.empty()) w += penalty[size_t(nk)];
            if (c + w < f.cost[size_t(nk)]) {
                f.cost[size_t(nk)] = c + w;
                open.push(c + w, nk);
            }
        }
    }
    return f;
}

bool NavMap::clearLine(Vec2 a, Vec2 b, float minRoom) const {
    const float d = dist(a, b);
    const int n = std::max(1, int(std::ceil(d / (kStep * 0.5f))));
    for (int s = 0; s <= n; ++s) {
        const float t = float(s) / float(n);
        if (room({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}) < minRoom) return false;
    }
    return true;
}

bool NavMap::crossesHurt(const DistanceField& f, Vec2 a, Vec2 b) const {
    if (f.hurts.empty()) return false;
    int32_t i, j;
    // Already inside one: the way out is what counts.
    if (cellOf(a, i, j) && f.hurts[size_t(index(i, j))]) return false;
    const float d = dist(a, b);
    const int n = std::max(1, int(std::ceil(d / (kStep * 0.5f))));
    for (int s = 1; s <= n; ++s) {
        const float t = float(s) / float(n);
        if (cellOf({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}, i, j) && f.hurts[size_t(index(i, j))]) return true;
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
    out = position(k % columns_, k / columns_);
    float walked = 0;
    int misses = 0;
    static const int32_t di[8] = {1, -1, 0, 0, 1, 1, -1, -1};
    static const int32_t dj[8] = {0, 0, 1, -1, 1, -1, 1, -1};
    while (walked < lookahead) {
        const int32_t i = k % columns_, j = k / columns_;
        int32_t next = -1;
        float lowest = f.cost[size_t(k)];
        for (int n = 0; n < 8; ++n) {
            const int32_t ni = i + di[n], nj = j + dj[n];
            if (ni < 0 || nj < 0 || ni >= columns_ || nj >= rows_) continue;
            const int32_t nk = index(ni, nj);
            if (f.cost[size_t(nk)] < lowest) {
                lowest = f.cost[size_t(nk)];
                next = nk;
            }
        }
        if (next < 0) {
            // At the bottom of the field: the target itself, when it is in sight.
            if (clearLine(p, f.target, lineRoom * 0.5f)) out = f.target;
            return true;
        }
        walked += dist(position(i, j), position(next % columns_, next / columns_));
        k = next;
        const Vec2 q = position(k % columns_, k / columns_);
        if (clearLine(p, q, lineRoom) && !crossesHurt(f, p, q)) {
            out = q;
            misses = 0;
        } else if (++misses >= 3) {
            break;
        }
    }
    return true;
}

} // namespace tether::autopilot
