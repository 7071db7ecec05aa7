// A behaviour whose hooks are set by the test: each hook notes "label:hook" in a
// journal (when one is given) and then runs the test's function, if any.
#pragma once

#include "platform/Physics.h"
#include "platform/Runtime.h"
#include "platform/Ui.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tether::test {

using Journal = std::vector<std::string>;

class Probe : public Behaviour {
public:
    using Hook = std::function<void(Probe&)>;
    using ContactHook = std::function<void(Probe&, const Contact&)>;

    std::string label = "probe";
    Journal* journal = nullptr;
    Hook load, start, frame, step, pointerDown, pointerUp, pointerExit, detach;
    ContactHook triggerEnter, triggerStay, collisionEnter;
    std::vector<std::pair<std::string, std::function<void()>>> table;
    int field = 0; // set by builders; onLoad copies it
    int fieldAtLoad = -1;

    TETHER_BEHAVIOUR_INLINE(Probe)
    static void describe(Describe<Probe>& d) { d.field("field", &Probe::field).field("label", &Probe::label); }
    void onLoad() override {
        fieldAtLoad = field;
        note("load", load);
    }
    void onStart() override { note("start", start); }
    void onFrame() override { note("frame", frame); }
    void onPhysicsStep() override { note("step", step); }
    void onPointerDown() override { note("pointerDown", pointerDown); }
    void onPointerUp() override { note("pointerUp", pointerUp); }
    void onPointerExit() override { note("pointerExit", pointerExit); }
    void onTriggerEnter(const Contact& c) override { noteContact("triggerEnter", triggerEnter, c); }
    void onTriggerStay(const Contact& c) override { noteContact("triggerStay", triggerStay, c); }
    void onCollisionEnter(const Contact& c) override { noteContact("collisionEnter", collisionEnter, c); }
    std::function<void()> instanceMethod(std::string_view name) const override {
        for (auto& [n, fn] : table)
            if (n == name) return fn;
        return {};
    }

    using Behaviour::cancelInvoke;
    using Behaviour::invoke;
    using Behaviour::invokeRepeating;
    using Behaviour::isInvoking;
    using Behaviour::startSequence;

    void note(const std::string& what) {
        if (journal) journal->push_back(label + ":" + what);
    }

protected:
    void onDetach() override { note("detach", detach); }

private:
    void note(const char* what, Hook& fn) {
        note(std::string(what));
        if (fn) fn(*this);
    }
    void noteContact(const char* what, ContactHook& fn, const Contact& c) {
        note(std::string(what));
        if (fn) fn(*this, c);
    }
};

/// The entries of `j` that contain `part`.
inline Journal only(const Journal& j, std::string_view part) {
    Journal out;
    for (auto& e : j)
        if (e.find(part) != std::string::npos) out.push_back(e);
    return out;
}

/// Notes `what` after `seconds` of game time (parameters live in the coroutine frame).
inline Sequence noteAfter(Journal* j, float seconds, std::string what) {
    co_await wait(seconds);
    j->push_back(std::move(what));
}

/// Counts ticks every `period` seconds; runs `act` at tick `actAt`.
inline Sequence ticker(int* count, float period, int actAt = -1, std::function<void()> act = {}) {
    for (;;) {
        co_await wait(period);
        ++*count;
        if (*count == actAt && act) act();
    }
}

/// A fresh runtime with an empty registry, quiet log.
class RuntimeTest : public ::testing::Test {
protected:
    RuntimeTest() {
        Registry::instance().clear();
        rt.emplace(RuntimeConfig{.echoLog = false});
    }
    ~RuntimeTest() override {
        rt.reset();
        Registry::instance().clear();
    }
    void frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) rt->frame(dt);
    }
    /// Runs frames until `seconds` of real time have passed.
    void run(double seconds, double dt = 1.0 / 60) {
        double until = rt->realTime() + seconds - 1e-9;
        while (rt->realTime() < until) rt->frame(dt);
    }
    Probe& probe(Object& o, std::string label, Journal* j = nullptr) {
        auto& p = o.add<Probe>();
        p.label = std::move(label);
        p.journal = j;
        return p;
    }
    bool logged(std::string_view part) {
        for (auto& l : rt->log().recent())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    Journal journal; // outlives the runtime, whose teardown still notes detaches
    std::optional<Runtime> rt;
};

/// A widget on a canvas that takes pointer events, centred at `center`.
inline Object& makeWidget(Runtime& rt, Object& canvas, std::string name, Vec2 center, Vec2 size = {100, 100}) {
    Object& w = rt.create(std::move(name));
    w.setParent(&canvas);
    auto& wd = w.add<Widget>();
    wd.anchor = {0, 0};
    wd.anchoredPosition = center;
    wd.size = size;
    w.add<Image>();
    return w;
}

inline Object& makeCanvas(Runtime& rt) {
    Object& c = rt.create("Canvas");
    c.setTag("canvas");
    c.add<Canvas>();
    return c;
}

} // namespace tether::test
