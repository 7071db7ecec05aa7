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
    /// Rounded toward zero and held to the int range; not a number gives 0.
    int toInt() const;
    /// Held to the float range (1e39 gives the largest float, not infinity);
    /// not a number stays not a number, for the receiver to refuse.
    float toFloat() const;
    std::string toString() const;
};

} // namespace tether
