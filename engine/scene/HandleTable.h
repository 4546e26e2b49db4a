#pragma once

#include <cstdint>
#include <vector>

namespace sl {

class Referenceable;

// Generational slot table behind every weak handle. A slot is reused only with a new
// generation, so a handle to a destroyed object never reaches its successor.
// Main thread only.
class HandleTable {
public:
    struct Id {
        std::uint32_t index = 0;      // 0 is never a valid slot
        std::uint32_t generation = 0;
        bool operator==(const Id&) const = default;
    };

    static HandleTable& instance();

    Id add(Referenceable* target);
    void remove(Id id);
    Referenceable* get(Id id) const {
        if (id.index == 0 || id.index >= mSlots.size()) return nullptr;
        const Slot& s = mSlots[id.index];
        return s.generation == id.generation ? s.target : nullptr;
    }
    std::size_t liveCount() const { return mLive; }

private:
    HandleTable();
    struct Slot {
        Referenceable* target = nullptr;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> mSlots;
    std::vector<std::uint32_t> mFree;
    std::size_t mLive = 0;
};

// Base of everything a handle may point at (scene objects and components).
class Referenceable {
public:
    Referenceable() : mId(HandleTable::instance().add(this)) {}
    Referenceable(const Referenceable&) = delete;
    Referenceable& operator=(const Referenceable&) = delete;
    virtual ~Referenceable() { HandleTable::instance().remove(mId); }
    HandleTable::Id handleId() const { return mId; }

private:
    HandleTable::Id mId;
};

} // namespace sl
