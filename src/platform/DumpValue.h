// How a field's value reads in the dump: numbers, text and flags as they are;
// a reference to an object (or to one of its components) as that object's
// path, so a script can tap or move what a field points at; a list of
// references as a list of paths; a template as its name.
//
// Each overload writes into a Json it is given and is defined in DumpValue.cpp:
// a behaviour's .cpp describes its fields without compiling the JSON library.
#pragma once

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Registry.h"

#include <array>
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tether {

using Json = nlohmann::json;

void dumpValue(Json& out, int v);
void dumpValue(Json& out, unsigned v);
void dumpValue(Json& out, long long v);
void dumpValue(Json& out, float v);
void dumpValue(Json& out, double v);
void dumpValue(Json& out, bool v);
void dumpValue(Json& out, const char* v);
void dumpValue(Json& out, const std::string& v);
void dumpValue(Json& out, std::string_view v);
void dumpValue(Json& out, const std::optional<std::string>& v);
void dumpValue(Json& out, Vec2 v);
void dumpValue(Json& out, Vec3 v);
void dumpValue(Json& out, Color c);
void dumpValue(Json& out, TemplateRef t);
void dumpValue(Json& out, const Json& j);
void dumpValue(Json& out, const Object* o);

/// A list of `n` entries; `entry(e, list, i)` writes entry `i` of `list` into `e`.
void dumpList(Json& out, size_t n, void (*entry)(Json& e, const void* list, size_t i), const void* list);

template <class T> void dumpValue(Json& out, const Ref<T>& r) {
    T* p = r.get();
    const Object* o = nullptr;
    if constexpr (std::is_base_of_v<Object, T>) o = p;
    else if (p) o = &p->object();
    dumpValue(out, o);
}
template <class T> void dumpValue(Json& out, const std::vector<T>& v) {
    dumpList(
        out, v.size(),
        [](Json& e, const void* l, size_t i) { dumpValue(e, (*static_cast<const std::vector<T>*>(l))[i]); }, &v);
}
template <class T, size_t N> void dumpValue(Json& out, const std::array<T, N>& v) {
    dumpList(
        out, N, [](Json& e, const void* l, size_t i) { dumpValue(e, (*static_cast<const std::array<T, N>*>(l))[i]); },
        &v);
}
template <class E>
requires std::is_enum_v<E>
void dumpValue(Json& out, E e) { dumpValue(out, static_cast<long long>(static_cast<std::underlying_type_t<E>>(e))); }

} // namespace tether
