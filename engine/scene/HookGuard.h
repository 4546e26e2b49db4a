#pragma once

#include <exception>
#include <string>
#include <vector>

namespace sl {

class Component;

// Keeps one component's exception from ending the frame loop. Every engine call into a
// component's hooks (created, enable/disable, start, update, physics step, after animation, IK
// pass, animation events, contacts and triggers, pointer events, bound operations, routines,
// delayed calls, destroyed) goes through run(). A hook that throws is logged once (type, object
// path, hook, message), its component is disabled (its routines and delayed calls stop) and
// play goes on; faults() counts the components disabled this way since the last reset.
class HookGuard {
public:
    // Runs `f` (a call into `c`'s code). False when it threw.
    template <class F>
    static bool run(Component& c, const char* hook, F&& f) noexcept {
        if (sTracing) trace(c, hook);
        try {
            f();
            return true;
        } catch (const std::exception& e) {
            fault(c, hook, e.what());
        } catch (...) {
            fault(c, hook, "an exception that is not a std::exception");
        }
        return false;
    }

    // Logs (the first time for `c`) and disables `c`. Main thread only.
    static void fault(Component& c, const char* hook, const std::string& what) noexcept;
    // The message of an exception caught elsewhere (a routine's stored exception).
    static std::string describe(const std::exception_ptr& e);

    static int faults() { return sFaults; }
    static void resetFaults() { sFaults = 0; }

    // Writes a log line ("trace: <hook> <Type> on <path>") for every hook call into a component
    // of one of these type names; an empty list stops tracing.
    static void setTracedTypes(std::vector<std::string> types);
    // For objects that are not components but whose calls the engine's callers trace the same
    // way (an enemy's state objects): whether `typeName` is traced, and its line
    // ("trace: <hook> <Type> on <path>").
    static bool traces(const char* typeName) noexcept;
    static void traceCall(const char* hook, const char* typeName, const std::string& path) noexcept;

private:
    static void trace(Component& c, const char* hook) noexcept;

    static inline int sFaults = 0;
    static inline bool sTracing = false;
    static inline std::vector<std::string> sTraced;
};

} // namespace sl
