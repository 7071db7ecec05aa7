// The autopilot's map of a cave: open space sampled on a square grid with each sample's room to
// the nearest wall, and distance fields that tell, from any sample, which way leads to a target
// along passages with room for the ship and its ball.
#pragma once

#include "CaveClearance.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace tether::autopilot {

using cave::Vec2;

/// A place that hurts (a trigger of an enemy or hazard), in world coordinates: a box turned
/// by `axis` with half sizes `half`, or a circle of `radius` when `half` is zero.
struct Zone {
    Vec2 centre{};
    Vec2 axis{1, 0};
    Vec2 half{};
    float radius = 0;
    bool lethal = false; ///< takes a full health bar in well under a second (a gamma ray)
    float spin = 0;      ///< how fast it turns about `pivot`, radians a second (+ counter-clockwise)
    Vec2 pivot{};
};

/// Distances (world units, weighted towards passage centres) from every sample to one target.
struct DistanceField {
    std::vector<float> cost;    ///< per sample; +inf where the target cannot be reached
    std::vector<uint8_t> hurts; ///< per sample: inside a zone that hurts (empty without zones)
    /// The columns and rows, from and to, that hold a zone's samples that hurt.
    struct HurtBox {
        int32_t from[2];
        int32_t to[2];
    };
    std::vector<HurtBox> hurtBoxes; ///< one a zone that has any
    Vec2 target{};
    bool valid() const { return !cost.empty(); }
};

class NavMap {
public:
    static constexpr float kStep = 2.0f;
    static constexpr float kCap = 12.0f;

    /// Walls in world coordinates (a cave's edge colliders after its turn).
    explicit NavMap(std::vector<cave::Segment> walls);

    bool empty() const { return columns_ == 0; }
    int32_t columns() const { return columns_; }
    int32_t rows() const { return rows_; }
    Vec2 position(int32_t i, int32_t j) const { return {origin_.x + float(i) * kStep, origin_.y + float(j) * kStep}; }
    int32_t index(int32_t i, int32_t j) const { return j * columns_ + i; }
    bool cellOf(Vec2 p, int32_t& i, int32_t& j) const;
    /// Room to the nearest wall at p, read from the samples (0 in rock, capped at kCap).
    float room(Vec2 p) const;
    float sampleRoom(int32_t k) const { return room_[size_t(k)]; }
    /// What a step onto sample k costs before enemies and zones: from a side or a corner.
    float stepCost(int32_t k, bool diagonal) const { return (diagonal ? diagonal_ : straight_)[size_t(k)]; }

    /// Dijkstra from the samples near `target` through samples with at least `minRoom`;
    /// `avoid` are points (enemies) whose surroundings cost more. It settles the samples up to
    /// a margin beyond `from` (the ship) and leaves farther ones unreached. The way in starts
    /// from the samples within `seedRadius` of the target that see it (or within a wider ring
    /// when there are none). The map keeps its working space between calls: one map serves
    /// one thread.
    DistanceField field(Vec2 target, float minRoom, const std::vector<Vec2>& avoid, Vec2 from, float seedRadius = 5,
                        const std::vector<Zone>& zones = {}) const;
    /// The same field, made in the space of `f` (a field made before, which it replaces).
    void field(DistanceField& f, Vec2 target, float minRoom, const std::vector<Vec2>& avoid, Vec2 from,
               float seedRadius = 5, const std::vector<Zone>& zones = {}) const;
    /// Straight flight from a to b keeps at least `minRoom` from the walls (sampled).
    bool clearLine(Vec2 a, Vec2 b, float minRoom) const;
    /// The field's value at p: the best neighbouring sample's cost plus the way to it.
    float costAt(const DistanceField& f, Vec2 p) const;
    /// The point to steer for: the farthest sample down the field's slope from p, within
    /// `lookahead` units, that a straight line with `lineRoom` reaches. False when p is cut off.
    bool waypoint(const DistanceField& f, Vec2 p, float lookahead, float lineRoom, Vec2& out) const;

    /// The straight line from a to b passes through a zone that hurts (starting outside one).
    bool crossesHurt(const DistanceField& f, Vec2 a, Vec2 b) const;

private:
    // Samples still open, in buckets of 2 units of cost: no step costs less than 2, so a sample
    // taken from a bucket cannot make another of the same bucket cheaper, and the samples of a
    // bucket are taken in any order. Costs beyond the buckets (never met in a cave) wait in a
    // heap, cheapest first. A sample whose cost falls is queued again; the dearer copy is
    // passed over when it comes out.
    struct OpenQueue {
        static constexpr float kBucketed = 65536; // twice the number of buckets at most
        struct Entry {
            float cost;
            int32_t k;
        };
        // A bucket's entries; the space is kept from search to search, and a bucket that moves
        // keeps its entries where they are.
        struct Bucket {
            std::unique_ptr<Entry[]> entries;
            uint32_t size = 0;
            uint32_t capacity = 0;
        };
        std::vector<Bucket> buckets;
        size_t used = 0;                                        // buckets that may hold entries
        std::vector<std::pair<float, int32_t>> far;             // a min-heap
        bool empty() const { return used == 0 && far.empty(); } // nothing queued since clear()
        void clear();
        __attribute__((always_inline)) void push(float cost, int32_t k) {
            const size_t b = size_t(cost * 0.5f);
            if (cost < kBucketed && b < buckets.size()) {
                Bucket& bucket = buckets[b];
                if (bucket.size == bucket.capacity) grow(bucket);
                bucket.entries[bucket.size++] = {cost, k};
                if (b >= used) used = b + 1;
            } else {
                pushFar(cost, k);
            }
        }
        static void grow(Bucket& bucket);
        /// A bucket past those made so far, or the heap.
        void pushFar(float cost, int32_t k);
    };

    /// What a step onto each sample costs in a search with `minRoom`, before enemies and zones:
    /// infinite onto a sample without the room. Made once for each room asked for.
    struct StepWeights {
        float straight;
        float diagonal;
    };
    StepWeights* weightsFor(float minRoom) const;
    StepWeights stepsOnto(size_t k, float minRoom) const;
    /// Dijkstra over the queued samples with these steps, until a margin beyond the ship's cell
    /// (fi, fj).
    void search(DistanceField& f, const StepWeights* weights, int32_t fi, int32_t fj) const;
    /// crossesHurt() for a line that starts outside every zone.
    bool hurtAlong(const DistanceField& f, Vec2 a, Vec2 b) const;
    int32_t nearestReached(const DistanceField& f, Vec2 p) const;
    bool cellAt(Vec2 p, int32_t& i, int32_t& j) const;
    float roomAt(Vec2 p) const;
    Vec2 origin_{};
    int32_t columns_ = 0;
    int32_t rows_ = 0;
    std::vector<float> room_;
    // What a step onto each sample costs before enemies and zones: straight and diagonal.
    std::vector<float> straight_;
    std::vector<float> diagonal_;
    std::vector<uint8_t> edge_; // on the map's outer rows and columns
    // Per cell (the samples i..i+1, j..j+1, indexed by its first): a room that every point of
    // the cell has, as room() reads it (negative where a sample is rock or off the map).
    std::vector<float> cellLeast_;
    mutable OpenQueue open_;
    mutable std::vector<float> penalty_; // all 0 but while a search's penalties are summed
    struct Box {
        int32_t i0, i1, j0, j1;
    };
    mutable std::vector<Box> touched_; // where the search's penalties were added to its steps
    mutable std::vector<std::pair<float, std::vector<StepWeights>>> weighed_; // by room
    mutable std::vector<uint8_t> nearShip_; // the samples near the ship, during a search
};

} // namespace tether::autopilot
