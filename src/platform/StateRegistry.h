// Class-wide fields by "Class.field": the dump reads them, the runner's `set`
// writes them, and resetAll() restores every one to its program-start value.
#pragma once

#include "platform/DumpValue.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Registry.h"

#include <any>
#include <array>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace tether {

using Json = nlohmann::json;

class StateRegistry {
public:
    static StateRegistry& instance();

    /// Registers a field with the value it takes at program start.
    template <class T> void add(std::string name, T* field, std::type_identity_t<T> start) {
        fields_.push_back(
            Field{std::move(name), [field](Json& out) { dumpValue(out, *field); },
                  [field](const std::string& text, std::string& err) { return fromText(text, *field, err); },
                  [field, start] { *field = start; }, [field] { return std::any(*field); },
                  [field](const std::any& v) { *field = std::any_cast<const T&>(v); }});
    }

    void resetAll();
    /// Every field's value, in registration order: what a runtime beside the current one
    /// swaps in and out (platform/SideRuntime.h).
    using Snapshot = std::vector<std::any>;
    Snapshot save() const;
    /// Puts back the values of an earlier save().
    void restore(const Snapshot& values);
    Json dump() const;
    /// One field's value as the dump writes it (null for an unknown name).
    Json value(const std::string& name) const;
    /// Every field whose value `toText` writes as a text that set() reads back as
    /// exactly that value, with that text, in name order (the dump's). One pass:
    /// each field is tried once, alone, and left as it was.
    using ToText = std::function<bool(const Json& value, std::string& text)>;
    std::vector<std::pair<std::string, std::string>> settable(const ToText& toText);
    /// Parses `text` by the field's type; false with `error` set when it can't.
    bool set(const std::string& name, const std::string& text, std::string& error);
    bool has(const std::string& name) const;
    std::vector<std::string> names() const;

private:
    struct Field {
        std::string name;
        std::function<void(Json&)> get;
        std::function<bool(const std::string&, std::string&)> set;
        std::function<void()> reset;
        std::function<std::any()> save;
        std::function<void(const std::any&)> restore;
    };
    std::vector<Field> fields_;

    static bool fromText(const std::string& t, int& out, std::string& err);
    static bool fromText(const std::string& t, bool& out, std::string& err);
    static bool fromText(const std::string& t, float& out, std::string& err);
    static bool fromText(const std::string& t, std::string& out, std::string& err);
    static bool fromText(const std::string& t, std::optional<std::string>& out, std::string& err);
    static bool fromText(const std::string& t, Ref<Object>& out, std::string& err);
    template <class T> static bool fromText(const std::string& t, Ref<T>& out, std::string& err) {
        if (t == "null") {
            out.reset();
            return true;
        }
        err = "a reference can only be set to null";
        return false;
    }
    static bool fromText(const std::string& t, TemplateRef& out, std::string& err);
    static bool fromText(const std::string& t, std::vector<Vec2>& out, std::string& err);
    template <size_t N> static bool fromText(const std::string& t, std::array<Vec2, N>& out, std::string& err) {
        std::vector<Vec2> v;
        if (!fromText(t, v, err)) return false;
        if (v.size() != N) {
            err = "expected " + std::to_string(N) + " positions, found " + std::to_string(v.size());
            return false;
        }
        std::copy(v.begin(), v.end(), out.begin());
        return true;
    }
};

} // namespace tether

/// Defines a class-wide (static) field with its program-start value and registers
/// it as "Class.field" for the dump, the runner's `set` and the reset at program
/// start. Written once, in the class's own .cpp.
#define TETHER_CLASS_WIDE(Class, field, start)                                                                         \
    decltype(Class::field) Class::field = start;                                                                       \
    [[maybe_unused]] static const bool tetherClassWide_##Class##_##field =                                             \
        (::tether::StateRegistry::instance().add(#Class "." #field, &Class::field, start), true)
