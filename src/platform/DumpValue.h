// How a field's value reads in the dump: numbers, text and flags as they are;
// a reference to an object (or to one of its components) as that object's
// path, so a script can tap or move what a field points at; a list of
// references as a list of paths; a template as its name.
#pragma once

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Registry.h"

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace tether {

inline Json dumpValue(int v) { return v; }
inline Json dumpValue(unsigned v) { return v; }
inline Json dumpValue(long long v) { return v; }
inline Json dumpValue(float v) { return v; }
inline Json dumpValue(double v) { return v; }
inline Json dumpValue(bool v) { return v; }
inline Json dumpValue(const char* v) { return std::string(v); }
inline Json dumpValue(const std::string& v) { return v; }
inline Json dumpValue(std::string_view v) { return std::string(v); }
inline Json dumpValue(const std::optional<std::string>& v) { return v ? Json(*v) : Json(nullptr); }
inline Json dumpValue(Vec2 v) { return Json::array({v.x, v.y}); }
inline Json dumpValue(Vec3 v) { return Json::array({v.x, v.y, v.z}); }
inline Json dumpValue(Color c) { return Json::array({c.r, c.g, c.b, c.a}); }
inline Json dumpValue(TemplateRef t) { return t ? Json(t->name) : Json(nullptr); }
inline Json dumpValue(const Json& j) { return j; }
inline Json dumpValue(const Object* o) { return o ? Json(o->path()) : Json(nullptr); }

template <class T> Json dumpValue(const Ref<T>& r) {
    T* p = r.get();
    if (!p) return nullptr;
    if constexpr (std::is_base_of_v<Object, T>) return p->path();
    else return p->object().path();
}
template <class T> Json dumpValue(const std::vector<T>& v) {
    Json a = Json::array();
    for (const T& e : v) a.push_back(dumpValue(e));
    return a;
}
template <class T, size_t N> Json dumpValue(const std::array<T, N>& v) {
    Json a = Json::array();
    for (const T& e : v) a.push_back(dumpValue(e));
    return a;
}
template <class E>
requires std::is_enum_v<E> Json dumpValue(E e) { return static_cast<std::underlying_type_t<E>>(e); }

} // namespace tether
