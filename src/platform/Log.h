// The game's log: lines go to stderr and are kept for the runner's dump.
#pragma once

#include <string>
#include <vector>

namespace tether {

class Log {
public:
    void line(const std::string& text);
    /// The lines logged since the last call.
    std::vector<std::string> takeRecent();
    const std::vector<std::string>& recent() const { return recent_; }
    bool echo = true; // also print to stderr

private:
    std::vector<std::string> recent_;
};

} // namespace tether
