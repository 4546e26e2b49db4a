#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace sl {

class RoutineScheduler;

// Where routine frames come from: blocks in size classes of 64 bytes (up to 4 KiB) that are
// kept for reuse when a routine ends, so starting routines in steady play allocates nothing.
// Larger frames, and every frame in sanitizer builds (so that a use after free is still seen),
// go to the heap. Main thread only.
class RoutineFramePool {
public:
    static void* allocate(std::size_t bytes);
    static void release(void* p, std::size_t bytes) noexcept;
    // Blocks held for reuse (for tests and benchmarks).
    static std::size_t heldBlocks();
};

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, Seconds, Frame, EndOfFrame, Routine };
    Kind kind = Kind::None;
    double until = 0;           // Seconds: scaled game time to resume at
    long frame = 0;             // Frame: resume in a later frame than this
    std::uint64_t routine = 0;  // Routine: resume when this routine has finished
};

// A timed routine: a C++20 coroutine returning Routine, started with Behaviour::startRoutine.
//   co_await WaitForSeconds{1.5f};  co_await NextFrame{};  co_await EndOfFrame{};
//   co_await someHandle;  (another routine's RoutineHandle)
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        // The scheduler of the scene that started this routine (set by RoutineScheduler::start);
        // a routine touches no other. The scheduler destroys the frame before it goes itself.
        RoutineScheduler* scheduler = nullptr;
        static void* operator new(std::size_t bytes) { return RoutineFramePool::allocate(bytes); }
        static void operator delete(void* p, std::size_t bytes) noexcept { RoutineFramePool::release(p, bytes); }
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // The scheduler reports it against the owner (HookGuard) once the routine has stopped.
        void unhandled_exception() { error = std::current_exception(); }
        std::exception_ptr error;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : mHandle(h) {}
    Routine(Routine&& o) noexcept : mHandle(std::exchange(o.mHandle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (mHandle) mHandle.destroy();
            mHandle = std::exchange(o.mHandle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (mHandle) mHandle.destroy();
    }
    Handle release() { return std::exchange(mHandle, {}); }

private:
    Handle mHandle;
};

// Refers to a started routine; 0 is none. Awaited inside a routine, it waits for that routine
// of the same scene to finish (at once when it has, or when it belongs to no running routine).
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool await_ready() const noexcept { return id == 0; }
    bool await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes once `seconds` of scaled game time have passed (in the routine step of that frame).
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes in the routine step of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes at the end of this frame, after rendering.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = RoutineWait{RoutineWait::Kind::EndOfFrame, 0, 0, 0};
    }
    void await_resume() const noexcept {}
};

} // namespace sl
