/*
 * Keeps a list of closures over static variables and loops through it in registration order. Text
 * given to set() reaches the field's own closure, which picks the fromText() overload for its
 * type; an overload writes its target only once the whole text is accepted, so a refused text
 * leaves the field unchanged. Snapshots match fields by position, while value() and set() take the
 * first field with the name.
 */
#include "platform/StateRegistry.h"

#include "platform/Object.h"
#include "platform/Portability.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tether {

// Built on first use, so the static initializers that register fields can run in any order across
// the .cpp files.
StateRegistry& StateRegistry::instance() {
    static StateRegistry r;
    return r;
}

void StateRegistry::resetAll() {
    for (auto& f : fields_) f.reset();
}

StateRegistry::Snapshot StateRegistry::save() const {
    Snapshot out;
    out.reserve(fields_.size());
    for (auto& f : fields_) out.push_back(f.save());
    return out;
}

// Matched by position: values[i] must come from the same field, or the any_cast in its closure
// throws. Fields registered after the save lie past the end of `values` and keep what they hold.
void StateRegistry::restore(const Snapshot& values) {
    for (size_t i = 0; i < fields_.size() && i < values.size(); ++i) fields_[i].restore(values[i]);
}

Json StateRegistry::dump() const {
    Json out = Json::object();
    for (auto& f : fields_) f.get(out[f.name]);
    return out;
}

Json StateRegistry::value(const std::string& name) const {
    Json out;
    for (auto& f : fields_)
        if (f.name == name) {
            f.get(out);
            break;
        }
    return out;
}

std::vector<std::pair<std::string, std::string>> StateRegistry::settable(const ToText& toText) {
    // By name, as the dump orders them; where two fields share a name the dump shows the
    // last one's value and set() writes the first, so only the first is tried.
    std::vector<const Field*> byName;
    byName.reserve(fields_.size());
    for (auto& f : fields_) byName.push_back(&f);
    // Stable, so fields that share a name stay in registration order and unique() keeps the first,
    // the one set() writes.
    std::stable_sort(byName.begin(), byName.end(), [](const Field* a, const Field* b) { return a->name < b->name; });
    byName.erase(
        std::unique(byName.begin(), byName.end(), [](const Field* a, const Field* b) { return a->name == b->name; }),
        byName.end());
    std::vector<std::pair<std::string, std::string>> out;
    for (const Field* f : byName) {
        Json now, back;
        f->get(now);
        std::string text, error;
        if (!toText(now, text)) continue;
        // The trial below writes to the real field, so its value is kept first and put back
        // whether or not the text was read.
        const std::any kept = f->save();
        const bool read = f->set(text, error);
        if (read) f->get(back);
        // A text that reads back as something else must not leave the field changed.
        f->restore(kept);
        // Compared as Json, the form the dump shows: if toText rounded 0.125 to "0.13", the field
        // would read back as 0.13 and be left out.
        if (read && back == now) out.emplace_back(f->name, std::move(text));
    }
    return out;
}

bool StateRegistry::has(const std::string& name) const {
    for (auto& f : fields_)
        if (f.name == name) return true;
    return false;
}

std::vector<std::string> StateRegistry::names() const {
    std::vector<std::string> out;
    for (auto& f : fields_) out.push_back(f.name);
    return out;
}

bool StateRegistry::set(const std::string& name, const std::string& text, std::string& error) {
    for (auto& f : fields_)
        if (f.name == name) {
            // The first field with the name decides; a refusal is returned with the name in front
            // and no later namesake is tried.
            if (f.set(text, error)) return true;
            error = name + ": " + error;
            return false;
        }
    error = "unknown class-wide field '" + name + "'";
    return false;
}

bool StateRegistry::fromText(const std::string& t, int& out, std::string& err) {
    int v = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    // The parse must also use up the whole text: "12abc" stops at the 'a' and is refused. Empty
    // text, a leading space or '+', and values outside int are refused too.
    if (r.ec != std::errc() || r.ptr != t.data() + t.size()) {
        err = "expected a whole number, got '" + t + "'";
        return false;
    }
    out = v;
    return true;
}

bool StateRegistry::fromText(const std::string& t, bool& out, std::string& err) {
    // Exact matches only: "True" or "yes" is an error.
    if (t == "true" || t == "1") out = true;
    else if (t == "false" || t == "0") out = false;
    else {
        err = "expected true or false, got '" + t + "'";
        return false;
    }
    return true;
}

bool StateRegistry::fromText(const std::string& t, float& out, std::string& err) {
    float v = 0;
    // The finite check turns away infinity and NaN, should the parser accept them.
    if (!parseFloatingPoint(t, v) || !std::isfinite(v)) {
        err = "expected a number, got '" + t + "'";
        return false;
    }
    out = v;
    return true;
}

bool StateRegistry::fromText(const std::string& t, std::string& out, std::string&) {
    out = t;
    return true;
}

bool StateRegistry::fromText(const std::string& t, std::optional<std::string>& out, std::string&) {
    // The word null clears the field, so that word itself cannot be stored as its text; an empty
    // text is stored as a present, empty string.
    if (t == "null") out.reset();
    else out = t;
    return true;
}

bool StateRegistry::fromText(const std::string& t, Ref<Object>& out, std::string& err) {
    if (t == "null") {
        out.reset();
        return true;
    }
    err = "an object reference can only be set to null";
    return false;
}

bool StateRegistry::fromText(const std::string& t, TemplateRef& out, std::string& err) {
    // Tested before the lookup, so a template named "null" could not be chosen here.
    if (t == "null") {
        out = nullptr;
        return true;
    }
    TemplateRef found = Registry::instance().findTemplate(t);
    if (!found) {
        err = "no template named '" + t + "'";
        return false;
    }
    out = found;
    return true;
}

bool StateRegistry::fromText(const std::string& t, std::vector<Vec2>& out, std::string& err) {
    // JSON: [[x, y], [x, y], ...]
    Json j = Json::parse(t, nullptr, false);
    // Parsing runs with exceptions off, so malformed JSON arrives as a discarded value instead of
    // a throw.
    if (j.is_discarded() || !j.is_array()) {
        err = "expected a list of positions like [[1,2],[3,4]], got '" + t + "'";
        return false;
    }
    // Gathered apart from `out`, so a bad third position does not leave the first two behind. An
    // empty list is accepted and empties the field.
    std::vector<Vec2> v;
    for (auto& p : j) {
        // Checked as doubles: past the float range the conversion would give infinity.
        auto place = [](const Json& v) { return v.is_number() && std::fabs(v.get<double>()) <= 1e6; };
        // The array and size tests come first, so that p[0] and p[1] are read only when both
        // exist.
        if (!p.is_array() || p.size() != 2 || !place(p[0]) || !place(p[1])) {
            err = "each position must be [x, y] with numbers from -1e6 to 1e6";
            return false;
        }
        v.push_back({p[0].get<float>(), p[1].get<float>()});
    }
    out = std::move(v);
    return true;
}

} // namespace tether
