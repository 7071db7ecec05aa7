// The game's log: lines go to stderr and are kept for the runner's dump. Only the
// last kKept lines are kept between two dumps (the window and the browser never
// take them): the oldest go first, and the dump says how many went.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace tether {

class Log {
public:
    static constexpr size_t kKept = 1000;

    void line(const std::string& text);
    /// The lines logged since the last call, after a "(N earlier lines dropped)"
    /// line when more than kKept came.
    std::vector<std::string> takeRecent();
    /// The kept lines since the last takeRecent(), oldest first.
    const std::deque<std::string>& recent() const { return recent_; }
    /// Lines dropped since the last takeRecent().
    size_t dropped() const { return dropped_; }
    bool echo = true; // also print to stderr

private:
    std::deque<std::string> recent_;
    size_t dropped_ = 0;
};

} // namespace tether
