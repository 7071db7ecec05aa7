/*
 * Turns each kind of field value into JSON, with null standing for an unset optional, template or
 * object. Lists go through dumpList, which the header's templates call with an entry function for
 * their element type.
 */
#include "platform/DumpValue.h"

#include <nlohmann/json.hpp>

namespace tether {

void dumpValue(Json& out, int v) { out = v; }
void dumpValue(Json& out, unsigned v) { out = v; }
void dumpValue(Json& out, long long v) { out = v; }
void dumpValue(Json& out, float v) { out = v; }
void dumpValue(Json& out, double v) { out = v; }
void dumpValue(Json& out, bool v) { out = v; }
void dumpValue(Json& out, const char* v) { out = std::string(v); }
void dumpValue(Json& out, const std::string& v) { out = v; }
void dumpValue(Json& out, std::string_view v) { out = std::string(v); }
void dumpValue(Json& out, const std::optional<std::string>& v) { out = v ? Json(*v) : Json(nullptr); }
void dumpValue(Json& out, Vec2 v) { out = Json::array({v.x, v.y}); }
void dumpValue(Json& out, Vec3 v) { out = Json::array({v.x, v.y, v.z}); }
void dumpValue(Json& out, Color c) { out = Json::array({c.r, c.g, c.b, c.a}); }
void dumpValue(Json& out, TemplateRef t) { out = t ? Json(t->name) : Json(nullptr); }
void dumpValue(Json& out, const Json& j) { out = j; }
void dumpValue(Json& out, const Object* o) { out = o ? Json(o->path()) : Json(nullptr); }

// The list arrives untyped and only `entry` knows its real type, so callers can manage with Json
// merely forward-declared.
void dumpList(Json& out, size_t n, void (*entry)(Json& e, const void* list, size_t i), const void* list) {
    // Set before the loop so that an empty list reads as [] rather than null.
    out = Json::array();
    for (size_t i = 0; i < n; ++i) {
        Json e;
        entry(e, list, i);
        out.push_back(std::move(e));
    }
}

} // namespace tether
