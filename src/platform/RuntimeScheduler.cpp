// The runtime's scheduler: timed sequences (coroutines) and delayed and
// repeating calls by method name.
#include "platform/Runtime.h"

#include <algorithm>

namespace tether {

namespace {
// Slack for comparing a due time with the clock: a wait that ends at 2.0 counts as over when time_
// reads 1.9999999995.
constexpr double kWakeEps = 1e-9;
} // namespace

// ------------------------------------------------------------------ sequences

void WaitSeconds::await_suspend(Sequence::Handle h) const noexcept {
    // An absolute time, read from whichever runtime is current at the co_await, so a sequence must
    // be resumed with its own runtime current.
    h.promise().resumeAt = Runtime::current().time() + seconds;
    h.promise().waitFrame = false;
}

// Takes over the coroutine frame. On the early return `s` still holds it and its destructor frees
// it; after release() the entry in sequences_ is the owner, and reapSequences() frees it.
void Runtime::startSequence(Behaviour& b, Sequence s) {
    Object& o = b.object();
    if (!o.activeInHierarchy() || o.isDestroying()) {
        log_.line("sequence not started: '" + o.name() + "' is inactive");
        return;
    }
    Sequence::Handle h = s.release();
    if (!h) return;
    // Listed before the first resume, so that stopSequencesOf() called from the body finds it. The
    // body may also start other sequences and reallocate the vector, hence the index instead of a
    // reference.
    sequences_.push_back({&b, o.id(), h, frameCount_});
    size_t index = sequences_.size() - 1;
    h.promise().waitFrame = false;
    resumeFenced(b, h);
    if (h.done()) sequences_[index].dead = true;
    sequences_[index].suspendedFrame = frameCount_;
}

// A sequence that throws ends there; its exception is its behaviour's fault.
void Runtime::resumeFenced(Behaviour& owner, Sequence::Handle h) {
    // The promise catches what the body throws, so resume() returns normally with the sequence
    // done. The exception is rethrown inside fenced() to be charged to the owner.
    h.resume();
    if (std::exception_ptr e = std::exchange(h.promise().error, nullptr))
        fenced(owner, "sequence", [&] { std::rethrow_exception(e); });
}

// Only marks the entries: the stop may come from the very sequence that is running, whose frame
// must not be destroyed under it.
void Runtime::stopSequencesOf(Object& o) {
    for (auto& s : sequences_)
        if (s.ownerId == o.id()) s.dead = true;
}

void Runtime::runSequences() {
    // The count is fixed here: a sequence started during this pass has already run to its first
    // wait and is looked at again in the next pass.
    size_t n = sequences_.size();
    for (size_t i = 0; i < n; ++i) {
        Running& s = sequences_[i];
        if (s.dead || !s.handle) continue;
        // The id is resolved first, because `owner` is a plain pointer that may dangle once its
        // object is gone.
        if (!resolve(s.ownerId) || s.owner->removed_) { // its behaviour was removed
            s.dead = true;
            continue;
        }
        auto& p = s.handle.promise();
        // A frame wait suspended in frame 10 is ready from frame 11 on, however often this runs
        // within frame 10.
        bool ready = p.waitFrame ? frameCount_ > s.suspendedFrame : p.resumeAt <= time_ + kWakeEps;
        if (!ready) continue;
        Sequence::Handle h = s.handle;
        Behaviour* owner = s.owner;
        p.waitFrame = false;
        resumeFenced(*owner, h);
        // The vector may have grown during the resume; index again.
        if (h.done()) sequences_[i].dead = true;
        sequences_[i].suspendedFrame = frameCount_;
    }
    reapSequences();
}

void Runtime::reapSequences() {
    for (auto& s : sequences_)
        if (s.dead && s.handle) {
            s.handle.destroy();
            s.handle = {};
        }
    std::erase_if(sequences_, [](const Running& s) { return !s.handle; });
}

// ------------------------------------------------------------------ calls

void Runtime::invoke(Behaviour& b, const std::string& method, float delay, float period) {
    // A negative delay counts as zero, and a negative period means the call runs once. The order
    // number settles ties between calls due at the same time.
    calls_.push_back({&b, b.object().id(), method, time() + std::max(delay, 0.0f), period, callOrder_++});
}

// A null `method` cancels every call of this behaviour. Entries are marked, not erased, so the
// indices held by a running runCalls() stay valid.
void Runtime::cancelInvoke(const Behaviour& b, const std::string* method) {
    for (auto& c : calls_)
        if (c.owner == &b && c.ownerId == b.object().id() && (!method || c.method == *method)) c.cancelled = true;
}

bool Runtime::isInvoking(const Behaviour& b, const std::string& method) const {
    for (auto& c : calls_)
        if (!c.cancelled && c.owner == &b && c.ownerId == b.object().id() && c.method == method) return true;
    return false;
}

void Runtime::runCalls() {
    // Indices are collected before anything runs, so a call added by a called method waits for the
    // next pass even with no delay.
    std::vector<size_t> due;
    for (size_t i = 0; i < calls_.size(); ++i)
        if (!calls_[i].cancelled && calls_[i].due <= time_ + kWakeEps) due.push_back(i);
    std::sort(due.begin(), due.end(), [this](size_t a, size_t b) {
        if (calls_[a].due != calls_[b].due) return calls_[a].due < calls_[b].due;
        return calls_[a].order < calls_[b].order;
    });
    for (size_t i : due) {
        // A call that ran earlier in this pass may have cancelled this one.
        if (calls_[i].cancelled) continue;
        Object* o = resolve(calls_[i].ownerId);
        if (!o || calls_[i].owner->removed_) {
            calls_[i].cancelled = true;
            continue;
        }
        Behaviour* b = calls_[i].owner;
        // Copied, since the called method may add calls and reallocate calls_ while its name is
        // still in use.
        std::string method = calls_[i].method;
        float period = calls_[i].period;
        // Settled before the method runs, so a cancel from inside it sticks. A repeat counts from
        // its due time, not from now: due 1.0 with period 0.5, run at 1.02, is next due at 1.5.
        // The minimum step keeps a zero period moving forward.
        if (period < 0) calls_[i].cancelled = true;
        else calls_[i].due += std::max(double(period), kPhysicsStep / 100);
        // An inactive object's calls keep their schedule but do not run; nor do
        // those of a behaviour whose hooks are off.
        if (!o->activeInHierarchy() || o->isDestroying() || b->hooksOff_) continue;
        if (!b->hasMethod(method)) {
            log_.line("'" + o->name() + "' has no method '" + method + "' to call");
            calls_[i].cancelled = true;
            continue;
        }
        fenced(*b, method, [&] { b->callMethod(method); }); // may add calls: calls_[i] is re-read by index
    }
}

} // namespace tether
