// Command-line options, the same way for the game and every tool: an option's
// value is the next argument and may not be empty; a number is decimal, within
// its range, with nothing before or after it ("12abc", "1e3" and, for an
// unsigned value, "-1" are refused rather than read as something else).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tether::options {

/// A whole decimal number from `lo` to `hi`.
bool whole(std::string_view text, long long lo, long long hi, long long& out);
/// A finite decimal number from `lo` to `hi`.
bool number(std::string_view text, double lo, double hi, double& out);
/// A seed: a whole number from 0 to 4294967295. False with `error` set otherwise.
bool seed(std::string_view text, uint32_t& out, std::string& error);

/// Walks argv[1..]. Each reading call takes the current option's value; on a
/// bad one it returns false and error() says "program: what is wrong".
class Reader {
public:
    Reader(std::string program, int argc, char** argv) : program_(std::move(program)), argc_(argc), argv_(argv) {}

    /// The next argument into `arg`; false when there are no more.
    bool next(std::string& arg);
    /// The value of the option just read.
    bool value(std::string& out);
    /// Its value as a whole number from `lo` to `hi`.
    template <class T> bool whole(long long lo, long long hi, T& out) {
        long long n = 0;
        std::string v;
        if (!value(v)) return false;
        if (!options::whole(v, lo, hi, n))
            return fail(option_ + " needs a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                        ", not '" + v + "'");
        out = T(n);
        return true;
    }
    bool number(double lo, double hi, double& out);
    bool seed(uint32_t& out);
    /// Sets the error; returns false.
    bool fail(const std::string& what);
    const std::string& error() const { return error_; }
    const std::string& option() const { return option_; }

private:
    std::string program_;
    int argc_;
    char** argv_;
    int i_ = 0;
    std::string option_; // the argument next() gave last
    std::string error_;
};

} // namespace tether::options
