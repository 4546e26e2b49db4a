/*
 * Hands out and takes back the index and generation pairs behind weak handles, reusing freed slots
 * so that the table grows only when none is free.
 */
#include "engine/scene/HandleTable.h"

#include <cassert>

namespace sl {

HandleTable& HandleTable::instance() {
    static HandleTable table;
    return table;
}

HandleTable::HandleTable() {
    mSlots.reserve(4096);
    mSlots.push_back(Slot{}); // slot 0 stays empty so that a default handle is absent
}

HandleTable::Id HandleTable::add(Referenceable* target) {
    std::uint32_t index;
    if (!mFree.empty()) {
        index = mFree.back();
        mFree.pop_back();
    } else {
        index = static_cast<std::uint32_t>(mSlots.size());
        mSlots.push_back(Slot{});
    }
    mSlots[index].target = target;
    ++mLive;
    return Id{index, mSlots[index].generation};
}

void HandleTable::remove(Id id) {
    assert(id.index != 0 && id.index < mSlots.size());
    Slot& s = mSlots[id.index];
    assert(s.generation == id.generation);
    s.target = nullptr;
    // The bump is what makes old ids fail in get: an id {7, 1} stops matching once slot 7 holds
    // generation 2.
    ++s.generation;
    if (s.generation == 0) s.generation = 1;
    mFree.push_back(id.index);
    --mLive;
}

} // namespace sl
