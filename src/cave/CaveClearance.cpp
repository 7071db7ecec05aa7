/*
 * Turns wall segments into a grid of samples, each holding the distance to its nearest wall up to
 * a cap, or zero in rock, and answers questions about room and reach. The constructor files each
 * wall by square buckets and by horizontal bands, then fills the grid. Exact distances and inside
 * tests go back to the walls through those two indexes, while the flood fill and its lookups walk
 * the grid. A flood's result keeps a pointer to its map, so the map must outlive it and stay at
 * the same address.
 */
#include "CaveClearance.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

namespace cave {

// A chain is not closed here: an outline must repeat its first point at the end to get its last
// wall. Repeated neighbours are dropped, and a chain of fewer than two points gives nothing.
std::vector<Segment> segmentsOfChains(const std::vector<std::vector<Vec2>>& chains) {
    std::vector<Segment> out;
    for (const auto& chain : chains)
        for (std::size_t k = 0; k + 1 < chain.size(); ++k)
            if (!(chain[k] == chain[k + 1])) out.push_back({chain[k], chain[k + 1]});
    return out;
}

// Projects p onto the segment's line and clamps the foot to the ends. For (0,0)-(10,0) and p =
// (13,4), t is 1.3, clamped to 1, which leaves (3,4) and a distance of 5. A segment of no length
// keeps t at 0 and gives the distance to its point.
float distanceToSegment(Vec2 p, const Segment& s) {
    const double dx = double(s.b.x) - s.a.x, dy = double(s.b.y) - s.a.y;
    const double px = double(p.x) - s.a.x, py = double(p.y) - s.a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? (px * dx + py * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = px - t * dx, ey = py - t * dy;
    return static_cast<float>(std::sqrt(ex * ex + ey * ey));
}

// A step or cap that is not above zero falls back to 1 or 16, so the divisions by step_ below are
// sound.
ClearanceMap::ClearanceMap(std::vector<Segment> walls, float step, float cap)
    : walls_(std::move(walls)), step_(step > 0 ? step : 1.0f), cap_(cap > 0 ? cap : 16.0f) {
    if (walls_.empty()) return;
    float minX = walls_[0].a.x, maxX = minX, minY = walls_[0].a.y, maxY = minY;
    for (const Segment& s : walls_) {
        for (Vec2 v : {s.a, s.b}) {
            minX = std::min(minX, v.x);
            maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y);
            maxY = std::max(maxY, v.y);
        }
    }
    bucketOrigin_ = {minX, minY};
    // The extra one gives the largest coordinate a bucket, and leaves at least one when all walls
    // share an x.
    bucketColumns_ = static_cast<int32_t>((maxX - minX) / kBucket) + 1;
    bucketRows_ = static_cast<int32_t>((maxY - minY) / kBucket) + 1;
    buckets_.assign(static_cast<std::size_t>(bucketColumns_) * static_cast<std::size_t>(bucketRows_), {});
    bands_.assign(static_cast<std::size_t>(bucketRows_), {});
    auto bucketOf = [&](float v, float origin, int32_t count) {
        return std::clamp(static_cast<int32_t>(std::floor((v - origin) / kBucket)), 0, count - 1);
    };
    // A wall enters every bucket its bounding box touches, even those a slanting wall misses.
    // Meeting it more than once is harmless to a minimum.
    for (uint32_t k = 0; k < walls_.size(); ++k) {
        const Segment& s = walls_[k];
        const int32_t i0 = bucketOf(std::min(s.a.x, s.b.x), minX, bucketColumns_);
        const int32_t i1 = bucketOf(std::max(s.a.x, s.b.x), minX, bucketColumns_);
        const int32_t j0 = bucketOf(std::min(s.a.y, s.b.y), minY, bucketRows_);
        const int32_t j1 = bucketOf(std::max(s.a.y, s.b.y), minY, bucketRows_);
        for (int32_t j = j0; j <= j1; ++j) {
            // Once a band, unlike the buckets: a wall listed twice in a band would be counted as
            // two crossings and upset the parity.
            bands_[static_cast<std::size_t>(j)].push_back(k);
            for (int32_t i = i0; i <= i1; ++i)
                buckets_[static_cast<std::size_t>(j) * static_cast<std::size_t>(bucketColumns_) +
                         static_cast<std::size_t>(i)]
                    .push_back(k);
        }
    }

    // Open space lies inside the outlines, so the box needs no margin beyond one sample.
    origin_ = {std::floor(minX / step_) * step_ - step_, std::floor(minY / step_) * step_ - step_};
    // Leaves the last sample beyond the walls, as the first is. With step 2 and walls from x = 3
    // to 10, the origin is 0 and 7 columns reach x = 12.
    columns_ = static_cast<int32_t>(std::ceil((maxX - origin_.x) / step_)) + 2;
    rows_ = static_cast<int32_t>(std::ceil((maxY - origin_.y) / step_)) + 2;
    // Samples with no wall within the cap keep this value, so a stored cap means "at least this
    // much".
    clearance_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), cap_);

    // Each segment lowers the samples within cap of it.
    for (const Segment& s : walls_) {
        // Rounded outwards and clipped to the grid, so no sample within the cap is left out.
        const int32_t i0 =
            std::max(0, static_cast<int32_t>(std::floor((std::min(s.a.x, s.b.x) - cap_ - origin_.x) / step_)));
        const int32_t i1 = std::min(
            columns_ - 1, static_cast<int32_t>(std::ceil((std::max(s.a.x, s.b.x) + cap_ - origin_.x) / step_)));
        const int32_t j0 =
            std::max(0, static_cast<int32_t>(std::floor((std::min(s.a.y, s.b.y) - cap_ - origin_.y) / step_)));
        const int32_t j1 =
            std::min(rows_ - 1, static_cast<int32_t>(std::ceil((std::max(s.a.y, s.b.y) + cap_ - origin_.y) / step_)));
        // The segment is no nearer a sample than its box is: where the box lies farther than
        // the nearest wall found so far (with a margin far wider than the rounding), the
        // distance cannot lower it.
        const float boxX0 = std::min(s.a.x, s.b.x), boxX1 = std::max(s.a.x, s.b.x);
        const float boxY0 = std::min(s.a.y, s.b.y), boxY1 = std::max(s.a.y, s.b.y);
        for (int32_t j = j0; j <= j1; ++j) {
            const float y = samplePosition(0, j).y;
            const float dy = std::max({boxY0 - y, y - boxY1, 0.0f});
            for (int32_t i = i0; i <= i1; ++i) {
                float& c = clearance_[index(i, j)];
                const Vec2 p = samplePosition(i, j);
                const float dx = std::max({boxX0 - p.x, p.x - boxX1, 0.0f});
                const float reach = c + 1e-3f;
                if (dx * dx + dy * dy > reach * reach) continue;
                c = std::min(c, distanceToSegment(p, s));
            }
        }
    }

    // Rock: a scanline per row, inside between the 2k-th and (2k+1)-th crossing.
    std::vector<float> crossings;
    // With crossings at 2, 6, 9 and 12, a sample at x = 7 has passed two and is rock, while one at
    // 10 has passed three and stays open. Rows beyond the walls cross nothing and become rock
    // throughout.
    for (int32_t j = 0; j < rows_; ++j) {
        const float y = samplePosition(0, j).y;
        crossings.clear();
        // Only walls whose height spans y cross the row, and they all lie in y's band.
        const int32_t band =
            std::clamp(static_cast<int32_t>(std::floor((y - bucketOrigin_.y) / kBucket)), 0, bucketRows_ - 1);
        for (uint32_t w : bands_[static_cast<std::size_t>(band)]) {
            const Segment& s = walls_[w];
            // An end exactly at y counts as below it. A corner where the outline carries on
            // upwards is thus counted once, and a peak or a valley not at all or twice, which
            // keeps the parity. Level walls are skipped too, so the division below never meets
            // zero.
            if ((s.a.y > y) == (s.b.y > y)) continue;
            crossings.push_back(s.a.x + (y - s.a.y) * (s.b.x - s.a.x) / (s.b.y - s.a.y));
        }
        std::sort(crossings.begin(), crossings.end());
        std::size_t k = 0;
        for (int32_t i = 0; i < columns_; ++i) {
            const float x = samplePosition(i, j).x;
            while (k < crossings.size() && crossings[k] <= x) ++k;
            if (k % 2 == 0) clearance_[index(i, j)] = 0;
        }
    }
}

Vec2 ClearanceMap::samplePosition(int32_t i, int32_t j) const {
    return {origin_.x + static_cast<float>(i) * step_, origin_.y + static_cast<float>(j) * step_};
}

// The exact distance, neither capped nor zeroed in rock, unlike the samples. Without walls it is
// the largest float.
float ClearanceMap::clearance(Vec2 p) const {
    float best = std::numeric_limits<float>::max();
    if (walls_.empty()) return best;
    // Rings of buckets around p's bucket (p may lie outside them all): every wall first met in
    // ring r or beyond is at least (r - 1) buckets away, so the search stops once the nearest
    // found is nearer than that.
    const double fx = std::floor((double(p.x) - bucketOrigin_.x) / kBucket);
    const double fy = std::floor((double(p.y) - bucketOrigin_.y) / kBucket);
    const double big = 1e9;
    // Clamped first, since converting a double outside the integer's range is undefined.
    const int64_t bi = static_cast<int64_t>(std::clamp(fx, -big, big));
    const int64_t bj = static_cast<int64_t>(std::clamp(fy, -big, big));
    // The ring that takes in the farthest column or row: from column -3 with 5 columns, that is
    // ring 7.
    const int64_t lastRing = std::max({bi, int64_t(bucketColumns_) - 1 - bi, bj, int64_t(bucketRows_) - 1 - bj});
    for (int64_t r = 0; r <= lastRing; ++r) {
        // With the nearest wall 1.5 buckets away, ring 2 is still searched and ring 3 ends the
        // loop. Until a wall is found, best is too large to stop it.
        if (r >= 1 && double(best) < double(r - 1) * kBucket - 0.01) break; // a margin for rounding
        const int64_t j0 = std::max<int64_t>(bj - r, 0), j1 = std::min<int64_t>(bj + r, bucketRows_ - 1);
        for (int64_t j = j0; j <= j1; ++j) {
            const bool edgeRow = j == bj - r || j == bj + r;
            const int64_t i0 = std::max<int64_t>(bi - r, 0), i1 = std::min<int64_t>(bi + r, bucketColumns_ - 1);
            for (int64_t i = i0; i <= i1; ++i) {
                if (!edgeRow && i != bi - r && i != bi + r) continue; // inside the ring: done before
                for (uint32_t k : buckets_[static_cast<std::size_t>(j * bucketColumns_ + i)])
                    best = std::min(best, distanceToSegment(p, walls_[k]));
            }
        }
    }
    return best;
}

// Counts the walls crossed by a ray to the right; an odd number means inside. The scanline counts
// those on the left instead, and the two agree because a closed outline crosses a row an even
// number of times.
bool ClearanceMap::isOpen(Vec2 p) const {
    int crossings = 0;
    // Only walls whose height spans p.y can cross the ray, and they all lie in p.y's band.
    // (The band is worked out as the walls' were, so that it lies between theirs.)
    if (walls_.empty()) return false;
    const int32_t band =
        std::clamp(static_cast<int32_t>(std::floor((p.y - bucketOrigin_.y) / kBucket)), 0, bucketRows_ - 1);
    for (uint32_t k : bands_[static_cast<std::size_t>(band)]) {
        const Segment& s = walls_[k];
        if ((s.a.y > p.y) == (s.b.y > p.y)) continue;
        const float x = s.a.x + (p.y - s.a.y) * (s.b.x - s.a.x) / (s.b.y - s.a.y);
        if (x > p.x) ++crossings;
    }
    return crossings % 2 == 1;
}

namespace {

// Samples of the box around p within `radius`, clipped to the map.
template <typename F> void forSamplesNear(const ClearanceMap& m, Vec2 p, float radius, Vec2 origin, F&& f) {
    // `origin` must be the position of sample (0, 0). The radius is inclusive, so callers that
    // need strictly nearer samples test d again. A box wholly off the map gives empty ranges.
    const float s = m.step();
    const int32_t i0 = std::max(0, static_cast<int32_t>(std::floor((p.x - radius - origin.x) / s)));
    const int32_t i1 = std::min(m.columns() - 1, static_cast<int32_t>(std::ceil((p.x + radius - origin.x) / s)));
    const int32_t j0 = std::max(0, static_cast<int32_t>(std::floor((p.y - radius - origin.y) / s)));
    const int32_t j1 = std::min(m.rows() - 1, static_cast<int32_t>(std::ceil((p.y + radius - origin.y) / s)));
    for (int32_t j = j0; j <= j1; ++j)
        for (int32_t i = i0; i <= i1; ++i) {
            const Vec2 q = m.samplePosition(i, j);
            const float dx = q.x - p.x, dy = q.y - p.y;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d <= radius) f(i, j, d);
        }
}

} // namespace

// Flood fill over samples with at least travelRadius of room. A radius above the cap, or a start
// in rock, gives a result that reaches nothing. The radius rule at work: with step 2 and radius
// 1.2, a wall between two neighbours would lie within 1 of one of them, which would then fail the
// test.
ClearanceMap::Reach ClearanceMap::reachFrom(Vec2 start, float travelRadius) const {
    Reach reach;
    reach.map_ = this;
    reach.reached_.assign(clearance_.size(), 0);
    // Below half a step a wall could pass between two neighbouring samples.
    if (!(travelRadius > step_ / 2) || travelRadius > cap_ || !isOpen(start)) return reach;
    // Only samples nearer than the closest wall seed the search: the straight line to them cannot
    // cross a wall, so the flood never starts on the far side of a thin one.
    const float room = clearance(start);
    std::deque<std::pair<int32_t, int32_t>> queue;
    forSamplesNear(*this, start, std::min(room, 4 * cap_), samplePosition(0, 0), [&](int32_t i, int32_t j, float d) {
        if (d < room && clearance_[index(i, j)] >= travelRadius && !reach.reached_[index(i, j)]) {
            reach.reached_[index(i, j)] = 1;
            queue.emplace_back(i, j);
        }
    });
    while (!queue.empty()) {
        auto [i, j] = queue.front();
        queue.pop_front();
        ++reach.count_;
        // No diagonals: with step 2 they are 2.83 long, and a wall could pass 1.41 from both ends,
        // unnoticed at radius 1.2.
        const int32_t next[4][2] = {{i + 1, j}, {i - 1, j}, {i, j + 1}, {i, j - 1}};
        for (const auto& n : next) {
            if (n[0] < 0 || n[1] < 0 || n[0] >= columns_ || n[1] >= rows_) continue;
            const std::size_t k = index(n[0], n[1]);
            if (reach.reached_[k] || clearance_[k] < travelRadius) continue;
            // Marked when queued, not when taken, so a sample enters the queue once and count_
            // stays exact.
            reach.reached_[k] = 1;
            queue.emplace_back(n[0], n[1]);
        }
    }
    return reach;
}

// Mirrors the seeding: p counts as reached when a flooded sample lies nearer to it than any wall
// does. p itself may have less room than the travel radius.
bool ClearanceMap::Reach::reaches(Vec2 p) const {
    if (!map_ || count_ == 0 || !map_->isOpen(p)) return false;
    const float room = map_->clearance(p);
    bool found = false;
    forSamplesNear(*map_, p, std::min(room, 4 * map_->cap()), map_->samplePosition(0, 0),
                   [&](int32_t i, int32_t j, float d) {
                       if (d < room && reached_[map_->index(i, j)]) found = true;
                   });
    return found;
}

// Goes by straight distance alone, with no test for walls between or for p being open. On equal
// distances the first sample in row order wins, and `out` is left untouched when the result is
// false.
bool ClearanceMap::Reach::nearestReached(Vec2 p, float maxDistance, Vec2& out) const {
    if (!map_ || count_ == 0) return false;
    float best = std::numeric_limits<float>::max();
    forSamplesNear(*map_, p, maxDistance, map_->samplePosition(0, 0), [&](int32_t i, int32_t j, float d) {
        if (d < best && reached_[map_->index(i, j)]) {
            best = d;
            out = map_->samplePosition(i, j);
        }
    });
    return best != std::numeric_limits<float>::max();
}

} // namespace cave
