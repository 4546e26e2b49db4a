/*
 * Contains exceptions from component code and traces hook calls. The header's run() catches what a
 * hook throws and passes it to fault(), which logs it, stops a Behaviour's routines and delayed
 * calls, and disables the component. Tracing compares type names with the list from
 * setTracedTypes(), and sTracing spares untraced runs that search.
 */
#include "engine/scene/HookGuard.h"

#include "engine/scene/Behaviour.h"
#include "engine/scene/Component.h"
#include "engine/scene/Log.h"
#include "engine/scene/SceneObject.h"

#include <exception>

namespace sl {

void HookGuard::fault(Component& c, const char* hook, const std::string& what) noexcept {
    try {
        // Set before the calls below, so an exception from the onDisable they trigger finds it
        // true. Nothing here clears it: a component enabled again that throws again is disabled
        // without a new log line or count.
        const bool first = !c.mFaulted;
        c.mFaulted = true;
        if (first) {
            ++sFaults;
            Log::write(std::string(hook) + " of " + c.typeName() + " on " + c.object().path() + " threw: " + what +
                       "; the behaviour is disabled");
        }
        if (auto* b = dynamic_cast<Behaviour*>(&c)) {
            b->stopAllRoutines();
            b->cancelInvoke(-1);
        }
        // Its onDisable may throw as well; that lands here again and stays quiet.
        c.setEnabled(false);
    } catch (...) {
        // Logging or disabling failed (no memory): nothing more can be done for this component.
    }
}

void HookGuard::setTracedTypes(std::vector<std::string> types) {
    sTraced = std::move(types);
    sTracing = !sTraced.empty();
}

bool HookGuard::traces(const char* typeName) noexcept {
    if (!sTracing) return false;
    for (const std::string& t : sTraced)
        if (t == typeName) return true;
    return false;
}

void HookGuard::traceCall(const char* hook, const char* typeName, const std::string& path) noexcept {
    try {
        // Building or writing the line may throw, and an exception leaving a noexcept function
        // would end the program.
        Log::write(std::string("trace: ") + hook + " " + typeName + " on " + path);
    } catch (...) {
    }
}

void HookGuard::trace(Component& c, const char* hook) noexcept {
    try {
        for (const std::string& t : sTraced)
            if (t == c.typeName()) {
                Log::write(std::string("trace: ") + hook + " " + c.typeName() + " on " + c.object().path());
                return;
            }
    } catch (...) {
    }
}

std::string HookGuard::describe(const std::exception_ptr& e) {
    try {
        // Rethrowing is how the stored exception's message is reached; `e` must not be null.
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "an exception that is not a std::exception";
    }
}

} // namespace sl
