#include "platform/Options.h"

#include <charconv>
#include <ostream>

namespace tether {

bool parseWhole(const std::string& text, long long low, long long high, long long& out) {
    long long n = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() || n < low || n > high) return false;
    out = n;
    return true;
}

void Options::flag(const std::string& name, bool& into, const std::string& help) {
    options_.push_back({name, "", help, {}, &into});
}

void Options::text(const std::string& name, const std::string& value, std::string& into, const std::string& help) {
    options_.push_back({name, value, help, [&into](const std::string& v, std::string&) {
                            into = v;
                            return true;
                        }});
}

void Options::whole(const std::string& name, const std::string& value, int& into, int low, int high,
                    const std::string& help) {
    options_.push_back({name, value, help, [&into, low, high](const std::string& v, std::string& error) {
                            long long n = 0;
                            if (!parseWhole(v, low, high, n))
                                return error = "a whole number from " + std::to_string(low) + " to " +
                                               std::to_string(high) + ", not '" + v + "'",
                                       false;
                            into = int(n);
                            return true;
                        }});
}

void Options::seed(const std::string& name, uint32_t& into, const std::string& help) {
    options_.push_back({name, "N", help, [&into](const std::string& v, std::string& error) {
                            long long n = 0;
                            if (!parseWhole(v, 0, 4294967295LL, n))
                                return error = "a seed is a whole number from 0 to 4294967295, not '" + v + "'", false;
                            into = uint32_t(n);
                            return true;
                        }});
}

void Options::rest(const std::string& value, std::vector<std::string>& into) {
    restName_ = value;
    rest_ = &into;
}

bool Options::parseWords(const std::vector<std::string>& words, bool& help, std::string& error) const {
    help = false;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& a = words[i];
        if (a == "--help" || a == "-h") {
            help = true;
            return true;
        }
        const Option* o = nullptr;
        for (const Option& c : options_)
            if (c.name == a) o = &c;
        if (!o) {
            if (rest_ && !a.starts_with("-")) {
                rest_->push_back(a);
                continue;
            }
            return error = "unknown option '" + a + "'", false;
        }
        if (o->flag) {
            *o->flag = true;
            continue;
        }
        if (i + 1 >= words.size() || words[i + 1].empty()) return error = a + " needs a value", false;
        if (!o->take(words[++i], error)) return error = a + ": " + error, false;
    }
    return true;
}

Options::Result Options::parse(int argc, char** argv, std::ostream& out, std::ostream& err) const {
    std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    bool help = false;
    std::string error;
    if (!parseWords(words, help, error)) {
        err << program_ << ": " << error << "\n" << usage();
        return Result::Refused;
    }
    if (help) {
        out << usage();
        return Result::Help;
    }
    return Result::Run;
}

std::string Options::usage() const {
    std::string u = "usage: " + program_;
    for (const Option& o : options_) u += " [" + o.name + (o.value.empty() ? "" : " " + o.value) + "]";
    if (rest_) u += " " + restName_;
    u += "\n";
    if (!synopsis_.empty()) u += synopsis_ + "\n";
    for (const Option& o : options_) {
        std::string left = "  " + o.name + (o.value.empty() ? "" : " " + o.value);
        if (left.size() < 20) left.resize(20, ' ');
        else left += "  ";
        u += left + o.help + "\n";
    }
    return u;
}

} // namespace tether
