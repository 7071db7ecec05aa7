// The command-line options of the game's tools, one parser for all: each option is declared
// once with where its value goes and a line of help, so that every tool reads numbers the same
// way, answers --help with its usage and refuses a bad option as `tether` does, naming it.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace tether {

class Options {
public:
    Options(std::string program, std::string synopsis) : program_(std::move(program)), synopsis_(std::move(synopsis)) {}

    void flag(const std::string& name, bool& into, const std::string& help);
    void text(const std::string& name, const std::string& value, std::string& into, const std::string& help);
    /// A whole number from `low` to `high`.
    void whole(const std::string& name, const std::string& value, int& into, int low, int high,
               const std::string& help);
    /// A random seed: a whole number from 0 to 4294967295, nothing else ("-1" does not wrap).
    void seed(const std::string& name, uint32_t& into, const std::string& help);
    /// Words that are not options; without this call any such word is refused.
    void rest(const std::string& value, std::vector<std::string>& into);

    enum class Result { Run, Help, Refused };
    /// Help: the usage went to `out` (exit 0). Refused: "PROGRAM: what is wrong" and the usage
    /// went to `err` (exit 2). Values of the options before the fault may have been set.
    Result parse(int argc, char** argv, std::ostream& out, std::ostream& err) const;
    /// As parse, for the words after the program's name; false with `error` set on a fault.
    bool parseWords(const std::vector<std::string>& words, bool& help, std::string& error) const;
    std::string usage() const;

private:
    struct Option {
        std::string name, value, help;
        std::function<bool(const std::string&, std::string&)> take; // empty for a flag
        bool* flag = nullptr;
    };
    std::string program_, synopsis_;
    std::vector<Option> options_;
    std::string restName_;
    std::vector<std::string>* rest_ = nullptr;
};

/// A whole number from `low` to `high`, in decimal, nothing else around it.
bool parseWhole(const std::string& text, long long low, long long high, long long& out);

} // namespace tether
