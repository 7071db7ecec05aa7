// What drawing remembers of where objects were shown: the pose of each at the
// last runtime frame it was drawn in and the one before. The frame clock
// hands drawing the fraction of the way from the last frame to the next, and a
// display faster than 60 Hz shows each object that far between its last two
// frames, so motion is even at any refresh rate (one frame behind, as every
// interpolation is).
#pragma once

#include "app/Renderer.h"

#include <cstdint>
#include <unordered_map>

namespace tether::app::detail {

class PoseHistory {
public:
    /// `o`'s pose `now` at runtime frame `frame`, shown `fraction` of the way from the frame before.
    Pose shown(const Object& o, const Pose& now, uint64_t frame, float fraction, uint64_t draw);
    /// Forgets objects not drawn since `draw`'s predecessor.
    void evict(uint64_t draw);

private:
    struct Entry {
        Pose at, before;
        uint64_t frame = 0, beforeFrame = 0, draw = 0;
    };
    std::unordered_map<uint64_t, Entry> entries_;
};

} // namespace tether::app::detail
