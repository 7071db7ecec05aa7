/*
 * Turns command-line text into range-checked values. The free functions parse one string and write
 * their result only on success, so a caller's default survives a refusal. Reader walks argv with
 * one index: next() moves to an option, value() consumes the argument after it, and the typed
 * readers pass that text to the free functions. Failures end in fail(), which stores the message
 * and returns false for the caller to hand on.
 */
#include "platform/Options.h"

#include "platform/Portability.h"

#include <charconv>
#include <cmath>

namespace tether::options {

bool whole(std::string_view text, long long lo, long long hi, long long& out) {
    long long n = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), n);
    // The end-pointer test refuses a partial parse: "12abc" yields 12 but stops at the 'a'.
    // Overflow arrives as an error code.
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() || n < lo || n > hi) return false;
    out = n;
    return true;
}

bool number(std::string_view text, double lo, double hi, double& out) {
    double d = 0;
    if (!parseFloatingPoint(text, d) || !std::isfinite(d) || d < lo || d > hi) return false;
    out = d;
    return true;
}

bool seed(std::string_view text, uint32_t& out, std::string& error) {
    // from_chars into an unsigned type takes no sign, so "-1" cannot wrap
    // around to 4294967295, and a value past the top is out of range.
    uint32_t n = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) {
        error = "a seed is a whole number from 0 to 4294967295, not '" + std::string(text) + "'";
        return false;
    }
    out = n;
    return true;
}

bool Reader::next(std::string& arg) {
    if (++i_ >= argc_) return false;
    option_ = arg = argv_[i_];
    return true;
}

bool Reader::value(std::string& out) {
    // Looks ahead before moving i_, so a failed call leaves the index on the option.
    if (i_ + 1 >= argc_ || std::string_view(argv_[i_ + 1]).empty()) return fail(option_ + " needs a value");
    out = argv_[++i_];
    return true;
}

bool Reader::number(double lo, double hi, double& out) {
    std::string v;
    if (!value(v)) return false;
    if (!options::number(v, lo, hi, out))
        return fail(option_ + " needs a number from " + shortestText(float(lo)) + " to " + shortestText(float(hi)) +
                    ", not '" + v + "'");
    return true;
}

bool Reader::seed(uint32_t& out) {
    std::string v, why;
    if (!value(v)) return false;
    if (!options::seed(v, out, why)) return fail(option_ + ": " + why);
    return true;
}

bool Reader::fail(const std::string& what) {
    error_ = program_ + ": " + what;
    return false;
}

} // namespace tether::options
