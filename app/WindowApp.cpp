#include "app/WindowApp.h"

#include "app/WindowSession.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <coroutine>
#include <exception>

namespace {

// A windowed run, suspended between frames (see playWindowed).
struct FrameLoop {
    struct promise_type {
        int exitCode = 0;
        FrameLoop get_return_object() { return FrameLoop{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_value(int code) { exitCode = code; }
        void unhandled_exception() { std::terminate(); }
    };
    std::coroutine_handle<promise_type> handle;
};

// The whole windowed run as a coroutine that suspends at the end of every frame: the desktop
// resumes it at once in a loop; the browser resumes it once per animation frame, since a page
// must hand control back to the browser between frames. The session lives in the coroutine's
// frame, so it lasts across frames either way.
FrameLoop playWindowed(const WindowOptions o) {
    WindowSession session(o);
    if (const int failed = session.open(); failed >= 0) co_return failed;
    session.start();
    while (session.running()) {
        session.frame();
        if (session.running()) co_await std::suspend_always{};
    }
    co_return session.finish();
}

} // namespace

int runWindowed(const WindowOptions& o) {
    FrameLoop loop = playWindowed(o);
#ifdef __EMSCRIPTEN__
    if (!loop.handle.done()) {
        // The page plays on after main() returns; the loop ends when the game quits.
        emscripten_set_main_loop_arg(
            [](void* address) {
                auto h = std::coroutine_handle<FrameLoop::promise_type>::from_address(address);
                h.resume();
                if (h.done()) {
                    emscripten_cancel_main_loop();
                    h.destroy();
                }
            },
            loop.handle.address(), 0, 0);
        return 0;
    }
#else
    while (!loop.handle.done()) loop.handle.resume();
#endif
    const int code = loop.handle.promise().exitCode;
    loop.handle.destroy();
    return code;
}
