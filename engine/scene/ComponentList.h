#pragma once

#include <cassert>
#include <cstddef>
#include <vector>

namespace sl {

// The components a system drives, kept current by the components themselves (add on enable,
// remove on disable; a destroyed component is disabled first). Each member keeps its slot, so
// both are O(1); removal moves the last member into the gap, so the order is not the order of
// adding. Raw pointers are safe here because a component leaves the list before it is freed.
template <class T>
class ComponentList {
public:
    // `slot` is the member's own bookkeeping, -1 while it is not listed.
    void add(T* c, int& slot) {
        if (slot >= 0) return;
        slot = int(mItems.size());
        mItems.push_back({c, &slot});
    }
    void remove(int& slot) {
        if (slot < 0) return;
        assert(std::size_t(slot) < mItems.size() && mItems[std::size_t(slot)].slot == &slot);
        const std::size_t i = std::size_t(slot);
        mItems[i] = mItems.back();
        *mItems[i].slot = int(i);
        mItems.pop_back();
        slot = -1;
    }
    std::size_t size() const { return mItems.size(); }
    bool empty() const { return mItems.empty(); }
    T* operator[](std::size_t i) const { return mItems[i].item; }

private:
    struct Entry {
        T* item;
        int* slot;
    };
    std::vector<Entry> mItems;
};

} // namespace sl
