// Clearance and reachability over a cave's walls given as line segments (its edge colliders, in
// whatever frame the caller works in: a template's own frame, or the world after a level turned
// the cave). Used by cavebake to make sure the ship can fly where a level needs it, by the level
// check over every planet's layouts, and by anything that places objects in a cave.
//
// The walls are closed outlines, so a point is open when a ray from it crosses them an odd number
// of times. Clearance is the distance to the nearest wall segment. Reachability floods a square
// sample grid through the samples whose clearance is at least a travel radius: two neighbouring
// samples with clearance above the sample step cannot have a wall between them.
#pragma once

#include "CaveGrid.h"

#include <cstdint>
#include <vector>

namespace cave {

struct Segment {
    Vec2 a;
    Vec2 b;
};

/// Segments of closed point chains (each chain's last point repeats its first, as the cave
/// mesh writes its edge colliders).
std::vector<Segment> segmentsOfChains(const std::vector<std::vector<Vec2>>& chains);

/// Distance from p to segment s.
float distanceToSegment(Vec2 p, const Segment& s);

class ClearanceMap {
public:
    /// Samples every `step` world units over the walls' bounding box; sample clearances are
    /// exact up to `cap` and read as `cap` beyond it (a travel radius above cap is refused).
    explicit ClearanceMap(std::vector<Segment> walls, float step = 1.0f, float cap = 16.0f);

    /// Exact distance from p to the nearest wall (a very large number without walls).
    float clearance(Vec2 p) const;
    /// Inside the cave's open space (an odd number of wall crossings to the right of p).
    bool isOpen(Vec2 p) const;

    float step() const { return step_; }
    float cap() const { return cap_; }
    int32_t columns() const { return columns_; }
    int32_t rows() const { return rows_; }
    Vec2 samplePosition(int32_t i, int32_t j) const;
    /// Clearance of an open sample (capped); 0 for samples inside rock.
    float sampleClearance(int32_t i, int32_t j) const { return clearance_[index(i, j)]; }

    /// Samples reached from `start` through open samples of clearance >= travelRadius. The
    /// flood starts at every such sample that p can see inside its own clearance disc.
    class Reach {
    public:
        /// p is open and some reached sample lies within p's clearance disc, so the ship can
        /// come that close on a straight line through open space.
        bool reaches(Vec2 p) const;
        /// Number of reached samples (0 when the start is in rock or has no room to travel).
        int32_t reachedCount() const { return count_; }
        /// The reached sample nearest to p, within maxDistance; false when there is none.
        bool nearestReached(Vec2 p, float maxDistance, Vec2& out) const;
        bool reachedSample(int32_t i, int32_t j) const { return reached_[map_->index(i, j)] != 0; }

    private:
        friend class ClearanceMap;
        const ClearanceMap* map_ = nullptr;
        std::vector<uint8_t> reached_;
        int32_t count_ = 0;
    };
    Reach reachFrom(Vec2 start, float travelRadius) const;

private:
    std::size_t index(int32_t i, int32_t j) const {
        return static_cast<std::size_t>(j) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(i);
    }
    std::vector<Segment> walls_;
    // The walls by square buckets of kBucket units (every bucket a segment's box touches) and
    // by horizontal bands of the same height, so that the exact distance and the crossing
    // count look at the walls near a point only; the answers are those of all the walls.
    static constexpr float kBucket = 8.0f;
    Vec2 bucketOrigin_{};
    int32_t bucketColumns_ = 0, bucketRows_ = 0;
    std::vector<std::vector<uint32_t>> buckets_, bands_;
    float step_ = 1.0f;
    float cap_ = 16.0f;
    Vec2 origin_{};
    int32_t columns_ = 0;
    int32_t rows_ = 0;
    std::vector<float> clearance_;
};

} // namespace cave
