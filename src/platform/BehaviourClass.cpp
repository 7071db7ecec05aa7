#include "platform/BehaviourClass.h"

#include "platform/Behaviour.h"

#include <nlohmann/json.hpp>

namespace tether {

namespace {
std::vector<const BehaviourClass*>& classes() {
    static std::vector<const BehaviourClass*> all;
    return all;
}
} // namespace

const std::vector<const BehaviourClass*>& behaviourClasses() { return classes(); }

const BehaviourClass* findBehaviourClass(std::string_view name) {
    for (const BehaviourClass* k : classes())
        if (k->name == name) return k;
    return nullptr;
}

void registerBehaviourClass(const BehaviourClass& c) {
    for (const BehaviourClass* k : classes())
        if (k == &c) return;
    classes().push_back(&c);
}

const MethodInfo* BehaviourClass::findMethod(std::string_view method) const {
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
