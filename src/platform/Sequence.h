// Timed sequences: a behaviour's routine that runs in steps with waits between
// them, written as a C++20 coroutine:
//
//   Sequence FadeColorPlayer() { sprite->color = red; co_await wait(1.0f); sprite->color = white; }
//   startSequence(FadeColorPlayer());
//
// A started sequence runs at once up to its first wait. It is owned by its
// behaviour: deactivating or destroying the object ends it. An exception that
// leaves it is kept in its promise; the runtime logs it and the sequence ends
// there, alone.
#pragma once

#include "platform/Portability.h"
#include <exception>
#include <utility>

namespace tether {

class Sequence {
public:
    struct promise_type {
        double resumeAt = 0;      // game time at which a wait ends
        bool waitFrame = false;   // resume at the next frame's sequence phase
        std::exception_ptr error; // what ended it, if it threw
        Sequence get_return_object() { return Sequence(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Sequence() {
        if (h_) h_.destroy();
    }
    Handle release() { return std::exchange(h_, {}); }

private:
    Handle h_;
};

/// `co_await wait(s)`: resume once `s` seconds of game time have passed.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
/// `co_await nextFrame()`: resume in the next frame.
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept { h.promise().waitFrame = true; }
    void await_resume() const noexcept {}
};

inline WaitSeconds wait(float seconds) { return {seconds}; }
inline WaitFrame nextFrame() { return {}; }

} // namespace tether
