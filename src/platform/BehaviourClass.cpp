/*
 * Keeps a registry that pairs each behaviour class's name with the function yielding its
 * description, so registering describes nothing. Asking for a name or for the whole list calls
 * that function. The BehaviourClass methods then follow the base chain to find methods, dump
 * fields and collect unset references.
 */
#include "platform/BehaviourClass.h"

#include "platform/Behaviour.h"

#include <nlohmann/json.hpp>

namespace tether {

namespace {
struct Known {
    const char* name;
    const BehaviourClass& (*describe)();
};
// Function-local static: registrations run from static initializers in other .cpp files, whose
// order is unspecified, and the first one constructs the vector.
std::vector<Known>& known() {
    static std::vector<Known> all;
    return all;
}
} // namespace

const std::vector<const BehaviourClass*>& behaviourClasses() {
    static std::vector<const BehaviourClass*> all;
    // Entries are only ever added, so a size difference is enough to show that the cached list is
    // stale.
    if (all.size() != known().size()) {
        all.clear();
        for (const Known& k : known()) all.push_back(&k.describe());
    }
    return all;
}

const BehaviourClass* findBehaviourClass(std::string_view name) {
    for (const Known& k : known())
        if (k.name == name) return &k.describe();
    return nullptr;
}

void registerBehaviourClass(const char* name, const BehaviourClass& (*describe)()) {
    for (const Known& k : known())
        if (k.describe == describe) return;
    known().push_back({name, describe});
}

const MethodInfo* BehaviourClass::findMethod(std::string_view method) const {
    // The nearest class wins, so a method hides a base's method of the same name.
    for (const BehaviourClass* k = this; k; k = k->base)
        for (const MethodInfo& m : k->methods)
            if (m.name == method) return &m;
    return nullptr;
}

void BehaviourClass::inspect(const Behaviour& b, Json& out) const {
    if (base) base->inspect(b, out);
    for (const FieldInfo& f : fields) f.get(b, out[f.name]);
}

std::vector<std::string> BehaviourClass::missingRequired(const Behaviour& b) const {
    std::vector<std::string> out = base ? base->missingRequired(b) : std::vector<std::string>{};
    for (const FieldInfo& f : fields)
        if (f.isSet && !f.isSet(b)) out.push_back(f.name);
    return out;
}

} // namespace tether
