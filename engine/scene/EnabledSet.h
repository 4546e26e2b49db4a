#pragma once

#include "engine/scene/SceneSystem.h"

#include <cassert>
#include <cstddef>
#include <vector>

namespace sl {

class Scene;

// The components of one type in a scene that are enabled and on an active object, kept current
// by the components themselves: add() in onEnable, remove() in onDisable (a destroyed component
// is disabled first), so a frame reads them without walking the hierarchy. Made by the
// component's awake() (scene.system<EnabledSet<T>>()), so that it exists before the first
// add(). Each member keeps its own slot: add and remove are O(1) and removal moves the last
// member into the gap, so the order is not that of enabling. With `Ordered` the members stay
// in the order they were enabled (removal is O(n); for the few of a kind, such as cameras and
// lights, where the first one counts).
template <class T, bool Ordered = false>
class EnabledSet : public SceneSystem {
public:
    explicit EnabledSet(Scene&) {}

    // `slot` is the member's own bookkeeping, -1 while it is not listed.
    void add(T& c, int& slot) {
        if (slot >= 0) return;
        slot = int(mItems.size());
        mItems.push_back(&c);
        mSlots.push_back(&slot);
    }
    void remove(int& slot) {
        if (slot < 0) return;
        const std::size_t i = std::size_t(slot);
        assert(i < mItems.size() && mSlots[i] == &slot);
        if constexpr (Ordered) {
            mItems.erase(mItems.begin() + std::ptrdiff_t(i));
            mSlots.erase(mSlots.begin() + std::ptrdiff_t(i));
            for (std::size_t k = i; k < mSlots.size(); ++k) *mSlots[k] = int(k);
        } else {
            mItems[i] = mItems.back();
            mSlots[i] = mSlots.back();
            *mSlots[i] = int(i);
            mItems.pop_back();
            mSlots.pop_back();
        }
        slot = -1;
    }

    const std::vector<T*>& items() const { return mItems; }
    std::size_t size() const { return mItems.size(); }

private:
    std::vector<T*> mItems;
    std::vector<int*> mSlots;
};

} // namespace sl
