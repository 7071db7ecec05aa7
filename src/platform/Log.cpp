#include "platform/Log.h"

#include <cstdio>
#include <utility>

namespace tether {

void Log::line(const std::string& text) {
    if (echo) std::fprintf(stderr, "%s\n", text.c_str());
    recent_.push_back(text);
}

std::vector<std::string> Log::takeRecent() { return std::exchange(recent_, {}); }

} // namespace tether
