/*
 * Calls code listeners in the order they were added, then the data bindings held by the base
 * class. Both kinds receive the same argument, which is wrapped in a Value for the bindings.
 * Adding a listener returns the id that removes it.
 */
#pragma once

#include "engine/scene/Describer.h"
#include "engine/scene/EventListBase.h"

#include <functional>
#include <vector>

namespace sl {

// An event with zero or one argument (bool, int, float or std::string). Code adds listeners;
// level data adds bindings to operations by name. Listeners added during an invoke run from the
// next invoke on.
template <class T = void>
class EventList : public EventListBase {
public:
    using Listener = std::function<void(const T&)>;
    ArgType argType() const override { return argTypeOf<T>(); }
    int addListener(Listener l) {
        // Ids start at 1 and are not reused after a removal, so an old id cannot remove a newer
        // listener.
        mListeners.push_back({++mNextId, std::move(l)});
        return mNextId;
    }
    void removeListener(int id) {
        std::erase_if(mListeners, [id](const auto& e) { return e.first == id; });
    }
    void removeAllListeners() { mListeners.clear(); }
    void invoke(const T& arg) const {
        // The count is fixed at entry: with 3 listeners, one appended meanwhile sits at index 3
        // and is not reached. The second test ends the loop if the list shrinks.
        const std::size_t n = mListeners.size();
        for (std::size_t i = 0; i < n && i < mListeners.size(); ++i) mListeners[i].second(arg);
        if (!bindings.empty()) invokeBindings(Value(arg));
    }
    std::size_t listenerCount() const { return mListeners.size(); }

private:
    std::vector<std::pair<int, Listener>> mListeners;
    int mNextId = 0;
};

// A separate version is needed because const T& cannot be formed from void. The bindings get an
// empty Value instead of an argument.
template <>
class EventList<void> : public EventListBase {
public:
    using Listener = std::function<void()>;
    ArgType argType() const override { return ArgType::None; }
    int addListener(Listener l) {
        mListeners.push_back({++mNextId, std::move(l)});
        return mNextId;
    }
    void removeListener(int id) {
        std::erase_if(mListeners, [id](const auto& e) { return e.first == id; });
    }
    void removeAllListeners() { mListeners.clear(); }
    void invoke() const {
        const std::size_t n = mListeners.size();
        for (std::size_t i = 0; i < n && i < mListeners.size(); ++i) mListeners[i].second();
        if (!bindings.empty()) invokeBindings(Value{});
    }
    std::size_t listenerCount() const { return mListeners.size(); }

private:
    std::vector<std::pair<int, Listener>> mListeners;
    int mNextId = 0;
};

} // namespace sl
