#include "platform/Behaviour.h"

#include "platform/Physics.h"
#include "platform/Runtime.h"

#include <nlohmann/json.hpp>

namespace tether {

void Component::inspect(Json&) const {}

const std::string& Contact::otherTag() const { return other.tag(); }

const MethodTable& Behaviour::methodTable() {
    if (!methods_) {
        methods_ = std::make_unique<MethodTable>();
        methods(*methods_);
    }
    return *methods_;
}

bool Behaviour::callMethod(std::string_view name, const Arg& arg) {
    const MethodTable::Fn* fn = methodTable().find(name);
    if (!fn) return false;
    (*fn)(arg);
    return true;
}

bool Behaviour::hasMethod(std::string_view name) { return methodTable().find(name) != nullptr; }

void Behaviour::startSequence(Sequence s) { runtime().startSequence(*this, std::move(s)); }
void Behaviour::invoke(const std::string& method, float delay) { runtime().invoke(*this, method, delay, -1); }
void Behaviour::invokeRepeating(const std::string& method, float delay, float period) {
    runtime().invoke(*this, method, delay, period);
}
void Behaviour::cancelInvoke(const std::string& method) { runtime().cancelInvoke(*this, &method); }
void Behaviour::cancelInvoke() { runtime().cancelInvoke(*this, nullptr); }
bool Behaviour::isInvoking(const std::string& method) const { return runtime().isInvoking(*this, method); }

float Behaviour::time() const { return float(runtime().time()); }
float Behaviour::deltaTime() const { return runtime().deltaTime(); }
Object* Behaviour::findWithTag(std::string_view tag) const { return runtime().findWithTag(tag); }
void Behaviour::log(const std::string& line) const { runtime().log().line(line); }

} // namespace tether
