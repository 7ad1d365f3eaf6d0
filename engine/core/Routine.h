#pragma once

#include <coroutine>
#include <cstdint>
#include <utility>

namespace engine {

/// Waits until this many seconds of game time have passed (resumes in a later frame).
struct WaitForSeconds {
    float seconds = 0.0f;
};
/// Waits this many wall-clock seconds, ignoring the time scale.
struct WaitForSecondsRealtime {
    float seconds = 0.0f;
};
/// Waits for the next frame.
struct NextFrame {};
/// Waits until after the next physics step and its callbacks.
struct NextPhysicsStep {};

/// Names a routine started on a component; stays valid (and reads as finished) after it ends.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
    /// True while the routine has not finished and has not been stopped.
    bool IsRunning() const;
};

class Routine;

namespace detail {
/// What a suspended routine waits for.
enum class WaitKind { None, Frame, Seconds, Realtime, PhysicsStep, Routine };

struct RoutinePromise {
    WaitKind wait = WaitKind::None;
    double until = 0.0;
    int64_t afterFrame = 0;
    int64_t afterStep = 0;
    uint64_t waitingOn = 0;
    // A nested routine awaited with `co_await Child()`; started when the parent suspends.
    std::coroutine_handle<RoutinePromise> pendingChild;

    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    std::suspend_always await_transform(WaitForSeconds w);
    std::suspend_always await_transform(WaitForSecondsRealtime w);
    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(NextPhysicsStep);
    std::suspend_always await_transform(RoutineHandle other);
    std::suspend_always await_transform(Routine&& child);
};
}  // namespace detail

/// A step-wise routine: a coroutine that may only wait on the engine's waits above, on
/// another routine's handle, or on a nested routine. Start it with Component::StartRoutine.
class Routine {
public:
    using promise_type = detail::RoutinePromise;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    /// Gives up ownership of the coroutine frame (the scheduler takes it).
    Handle Release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

}  // namespace engine
