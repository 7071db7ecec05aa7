/*
 * Connects a behaviour to its class description and to the runtime. Scheduling calls pass the
 * behaviour itself along, so the runtime knows whose method to call or cancel. Calls by name try
 * the class's method table first, then the methods of this one object.
 */
#include "platform/Behaviour.h"

#include "platform/Physics.h"
#include "platform/Runtime.h"

#include <nlohmann/json.hpp>

namespace tether {

void Component::inspect(Json&) const {}

const std::string& Contact::otherTag() const { return other.tag(); }

void Behaviour::inspect(Json& out) const { behaviourClass().inspect(*this, out); }

bool Behaviour::callMethod(std::string_view name, const Arg& arg) {
    if (const MethodInfo* m = behaviourClass().findMethod(name)) {
        m->call(*this, arg);
        return true;
    }
    // Reached only when the class has no method of that name, so an instance method can't replace
    // a class one. It takes no parameters, so the argument is dropped.
    if (auto fn = instanceMethod(name)) {
        fn();
        return true;
    }
    return false;
}

// Looks in the same two places as callMethod, without calling anything.
bool Behaviour::hasMethod(std::string_view name) const {
    if (behaviourClass().findMethod(name)) return true;
    return bool(instanceMethod(name));
}

void Behaviour::startSequence(Sequence s) { runtime().startSequence(*this, std::move(s)); }
// A period of -1 marks a single call.
void Behaviour::invoke(const std::string& method, float delay) { runtime().invoke(*this, method, delay, -1); }
void Behaviour::invokeRepeating(const std::string& method, float delay, float period) {
    runtime().invoke(*this, method, delay, period);
}
void Behaviour::cancelInvoke(const std::string& method) { runtime().cancelInvoke(*this, &method); }
// A null name cancels every pending call of this behaviour, not one method's.
void Behaviour::cancelInvoke() { runtime().cancelInvoke(*this, nullptr); }
bool Behaviour::isInvoking(const std::string& method) const { return runtime().isInvoking(*this, method); }

float Behaviour::time() const { return float(runtime().time()); }
float Behaviour::deltaTime() const { return runtime().deltaTime(); }
Object* Behaviour::findWithTag(std::string_view tag) const { return runtime().findWithTag(tag); }
void Behaviour::log(const std::string& line) const { runtime().log().line(line); }

} // namespace tether
