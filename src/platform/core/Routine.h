#pragma once
// Routines: C++20 coroutines that a component starts and the world resumes.
//   Routine Blink() { while (true) { toggle(); co_await WaitSeconds(0.5f); } }
//   StartCoroutine(Blink());
// The body runs at once up to its first co_await, like a plain call.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace pw {

using RoutineId = uint64_t;

enum class RoutineState { Running, Finished, Aborted };

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, Seconds, NextFrame, Until } kind = Kind::None;
    float seconds = 0.0f;
    std::function<bool()> until;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle release() { return std::exchange(handle_, {}); }
    bool valid() const { return bool(handle_); }

private:
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits the given seconds of game time (stands still at time scale 0). 0 resumes next frame.
inline detail::WaitAwaiter WaitSeconds(float seconds) {
    return {RoutineWait{RoutineWait::Kind::Seconds, seconds, {}}};
}
// Resumes in the next frame, at any time scale.
inline detail::WaitAwaiter NextFrame() { return {RoutineWait{RoutineWait::Kind::NextFrame, 0.0f, {}}}; }
// Checks the condition once a frame (from the next frame on) and resumes when it holds.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {RoutineWait{RoutineWait::Kind::Until, 0.0f, std::move(condition)}};
}

}  // namespace pw
