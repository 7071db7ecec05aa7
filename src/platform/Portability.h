// What the browser build's older C++ library lacks, in one place: coroutines
// live under std::experimental there, and floating-point std::from_chars and
// std::to_chars are missing. Code uses the names below instead, and both
// builds read and print numbers the same way, so their dumps match.
#pragma once

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#if __has_include(<coroutine>)
#include <coroutine>
namespace tether::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
} // namespace tether::coro
#else
#include <experimental/coroutine>
namespace tether::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace tether::coro
#endif

namespace tether {

#if defined(__cpp_lib_to_chars)
#define TETHER_HAS_FLOAT_CHARCONV 1
#endif

namespace portability_detail {

// std::from_chars's grammar: an optional '-', then digits with an optional
// point and exponent, or inf/infinity/nan. No blanks, '+' or hex, which strtod
// would take.
inline bool plainDecimal(std::string_view s) {
    size_t i = (!s.empty() && s[0] == '-') ? 1 : 0;
    if (i >= s.size()) return false;
    char c = s[i];
    if (c == 'i' || c == 'I' || c == 'n' || c == 'N') return true;
    if (!((c >= '0' && c <= '9') || c == '.')) return false;
    if (c == '0' && i + 1 < s.size() && (s[i + 1] == 'x' || s[i + 1] == 'X')) return false;
    return true;
}

template <class T> bool parseWithStrto(std::string_view s, T& out) {
    if (!plainDecimal(s)) return false;
    std::string text(s); // strto* needs the end marked
    char* end = nullptr;
    errno = 0;
    T v;
    if constexpr (sizeof(T) == sizeof(float)) v = std::strtof(text.c_str(), &end);
    else v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return false;
    // Out of range: from_chars leaves the value alone and says so.
    if (errno == ERANGE && (std::isinf(v) || v == 0)) return false;
    out = v;
    return true;
}

} // namespace portability_detail

/// True when all of `s` is one number (as std::from_chars reads it); `out` is
/// left alone otherwise.
inline bool parseFloatingPoint(std::string_view s, double& out) {
#ifdef TETHER_HAS_FLOAT_CHARCONV
    double v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    out = v;
    return true;
#else
    return portability_detail::parseWithStrto(s, out);
#endif
}

inline bool parseFloatingPoint(std::string_view s, float& out) {
#ifdef TETHER_HAS_FLOAT_CHARCONV
    float v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    out = v;
    return true;
#else
    return portability_detail::parseWithStrto(s, out);
#endif
}

namespace portability_detail {

inline std::string shortestTextWithPrintf(float value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    char sci[32];
    int precision = 1;
    for (; precision < 9; ++precision) {
        std::snprintf(sci, sizeof sci, "%.*e", precision - 1, double(value));
        if (std::strtof(sci, nullptr) == value) break;
    }
    std::snprintf(sci, sizeof sci, "%.*e", precision - 1, double(value));
    // sci is [-]d[.ddd]e(+|-)XX: take its digits and exponent apart.
    std::string text(sci);
    std::string sign = text[0] == '-' ? "-" : "";
    if (!sign.empty()) text.erase(0, 1);
    size_t e = text.find('e');
    std::string digits = text.substr(0, 1) + (e > 1 ? text.substr(2, e - 2) : "");
    int exponent = std::atoi(text.c_str() + e + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int n = int(digits.size());
    std::string fixed;
    char whole[64];
    if (exponent >= n - 1) {
        // A whole number is written out exactly, as std::to_chars does.
        std::snprintf(whole, sizeof whole, "%.0f", std::fabs(double(value)));
        fixed = whole;
    } else if (exponent >= 0)
        fixed = digits.substr(0, size_t(exponent + 1)) + "." + digits.substr(size_t(exponent + 1));
    else fixed = "0." + std::string(size_t(-exponent - 1), '0') + digits;
    char expText[16];
    std::snprintf(expText, sizeof expText, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    std::string scientific = digits.substr(0, 1) + (n > 1 ? "." + digits.substr(1) : "") + expText;
    return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

} // namespace portability_detail

/// The shortest text that reads back as `value`, as std::to_chars(float)
/// writes it: fixed or scientific, whichever is shorter (fixed on a tie).
inline std::string shortestText(float value) {
#ifdef TETHER_HAS_FLOAT_CHARCONV
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
#else
    return portability_detail::shortestTextWithPrintf(value);
#endif
}

} // namespace tether
