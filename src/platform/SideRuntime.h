// A second runtime beside the current one, for work that plays a scene of its own without
// disturbing the one on screen (the endless mode flies its next cave with the autopilot while
// the player flies the current one). The game keeps its class-wide fields in static members,
// so the side runtime has its own copy of all of them: each use() swaps its values in, makes
// it the current runtime, runs the work, and swaps the on-screen runtime's values back. Only
// one thread is involved, so this works in the browser too.
#pragma once

#include "platform/Runtime.h"
#include "platform/StateRegistry.h"

#include <memory>
#include <utility>

namespace tether {

class SideRuntime {
public:
    /// A runtime at program start: every class-wide field at its start value.
    explicit SideRuntime(RuntimeConfig config);
    ~SideRuntime();
    SideRuntime(const SideRuntime&) = delete;
    SideRuntime& operator=(const SideRuntime&) = delete;

    /// Runs `work(runtime)` with the side runtime current and its class-wide values in place.
    template <class F> decltype(auto) use(F&& work) {
        Scope s(*this);
        return std::forward<F>(work)(*rt_);
    }

private:
    struct Scope {
        explicit Scope(SideRuntime& side);
        ~Scope();
        SideRuntime& side;
        Runtime* outer;
        StateRegistry::Snapshot outerState;
    };
    std::unique_ptr<Runtime> rt_;
    StateRegistry::Snapshot state_; // the side runtime's values while it is not in use
};

} // namespace tether
