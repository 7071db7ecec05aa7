/*
 * Appends each line to a bounded queue, counting those pushed out, and hands the queue over on
 * request, starting the count afresh.
 */
#include "platform/Log.h"

#include <cstdio>
#include <utility>

namespace tether {

void Log::line(const std::string& text) {
    if (echo) std::fprintf(stderr, "%s\n", text.c_str());
    recent_.push_back(text);
    // One line comes in per call, so dropping one is enough to get back to kKept.
    if (recent_.size() > kKept) {
        recent_.pop_front();
        dropped_++;
    }
}

std::vector<std::string> Log::takeRecent() {
    std::vector<std::string> out;
    out.reserve(recent_.size() + 1);
    if (dropped_ > 0) out.push_back("(" + std::to_string(dropped_) + " earlier lines dropped)");
    for (std::string& l : recent_) out.push_back(std::move(l));
    recent_.clear();
    dropped_ = 0;
    return out;
}

} // namespace tether
