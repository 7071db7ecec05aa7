/*
 * Swaps the current runtime and the registered class-wide values together, letting two runtimes
 * share one set of statics. Each swap saves the outer pair first and puts it back last.
 */
#include "platform/SideRuntime.h"

namespace tether {

SideRuntime::Scope::Scope(SideRuntime& s)
    : side(s), outer(Runtime::exchangeCurrent(s.rt_.get())), outerState(StateRegistry::instance().save()) {
    StateRegistry::instance().restore(side.state_);
}

SideRuntime::Scope::~Scope() {
    // Saved before the outer values return, so the work's changes are there at the next use().
    side.state_ = StateRegistry::instance().save();
    StateRegistry::instance().restore(outerState);
    Runtime::exchangeCurrent(outer);
}

SideRuntime::SideRuntime(RuntimeConfig config) {
    Runtime* outer = Runtime::exchangeCurrent(nullptr);
    StateRegistry::Snapshot outerState = StateRegistry::instance().save();
    StateRegistry::instance().resetAll();
    rt_ = std::make_unique<Runtime>(std::move(config)); // becomes current
    state_ = StateRegistry::instance().save();
    StateRegistry::instance().restore(outerState);
    Runtime::exchangeCurrent(outer);
}

SideRuntime::~SideRuntime() {
    Runtime* outer = Runtime::exchangeCurrent(rt_.get());
    StateRegistry::Snapshot outerState = StateRegistry::instance().save();
    // The side values must be in place before the teardown, which may run code that reads them.
    StateRegistry::instance().restore(state_);
    rt_.reset(); // leaves no runtime current
    StateRegistry::instance().restore(outerState);
    Runtime::exchangeCurrent(outer);
}

} // namespace tether
