/*
 * Converts a message argument to the type its receiver wants. The integer and float forms both go
 * through toNumber, so numeric text works for either, and an empty argument or other text counts
 * as 0.
 */
#include "platform/Arg.h"

#include "platform/Portability.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace tether {

double Arg::toNumber() const {
    if (auto* d = std::get_if<double>(&value)) return *d;
    if (auto* s = std::get_if<std::string>(&value)) {
        double d = 0;
        if (parseFloatingPoint(*s, d)) return d;
    }
    return 0;
}

int Arg::toInt() const {
    double d = toNumber();
    // Converting a double outside the int range is undefined: clamp first.
    if (std::isnan(d)) return 0;
    if (d >= 2147483647.0) return std::numeric_limits<int>::max();
    if (d <= -2147483648.0) return std::numeric_limits<int>::min();
    // The cast drops the fraction: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int>(d);
}

float Arg::toFloat() const {
    double d = toNumber();
    constexpr double top = std::numeric_limits<float>::max();
    // Not a number fails both comparisons and so reaches the cast unchanged.
    if (d > top) return std::numeric_limits<float>::max();
    if (d < -top) return -std::numeric_limits<float>::max();
    return static_cast<float>(d);
}

std::string Arg::toString() const {
    if (auto* s = std::get_if<std::string>(&value)) return *s;
    if (auto* d = std::get_if<double>(&value)) {
        char buf[32];
        // %g keeps six significant digits, so 1234567 becomes "1.23457e+06".
        std::snprintf(buf, sizeof buf, "%g", *d);
        return buf;
    }
    return {};
}

} // namespace tether
