// The optional argument of a named message or a call by name.
#pragma once

#include <string>
#include <variant>

namespace tether {

struct Arg {
    std::variant<std::monostate, double, std::string> value;

    Arg() = default;
    Arg(double d) : value(d) {}
    Arg(int i) : value(static_cast<double>(i)) {}
    Arg(std::string s) : value(std::move(s)) {}
    Arg(const char* s) : value(std::string(s)) {}

    bool empty() const { return std::holds_alternative<std::monostate>(value); }
    bool isNumber() const { return std::holds_alternative<double>(value); }
    /// Numbers as given; text parsed as a number where it is one; otherwise 0.
    double toNumber() const;
    int toInt() const { return static_cast<int>(toNumber()); }
    float toFloat() const { return static_cast<float>(toNumber()); }
    std::string toString() const;
};

} // namespace tether
