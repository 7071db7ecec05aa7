#include "platform/Arg.h"

#include "platform/Portability.h"

#include <charconv>
#include <cstdio>

namespace tether {

double Arg::toNumber() const {
    if (auto* d = std::get_if<double>(&value)) return *d;
    if (auto* s = std::get_if<std::string>(&value)) {
        double d = 0;
        if (parseFloatingPoint(*s, d)) return d;
    }
    return 0;
}

std::string Arg::toString() const {
    if (auto* s = std::get_if<std::string>(&value)) return *s;
    if (auto* d = std::get_if<double>(&value)) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", *d);
        return buf;
    }
    return {};
}

} // namespace tether
