#pragma once

#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"

#include <functional>
#include <memory>
#include <vector>

namespace sl {

class Behaviour;

// Runs the routines and delayed calls of one scene. Owned by the scene.
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    static RoutineScheduler* current() { return sCurrent; }

    RoutineHandle start(Behaviour& owner, Routine routine);
    void stop(RoutineHandle h);
    // Stops the owner's routines, and its delayed calls too when withDelayedCalls is set.
    void stopOwnedBy(const Behaviour& owner, bool withDelayedCalls = true);
    bool running(RoutineHandle h) const;

    void invoke(Behaviour& owner, std::function<void()> fn, float seconds, int tag);
    void cancelInvoke(const Behaviour& owner, int tag);
    bool isInvoking(const Behaviour& owner, int tag) const;

    // The routine step of a frame: timed and next-frame routines, then delayed calls.
    void runFrameStep();
    // After rendering: routines waiting for the end of the frame.
    void runEndOfFrame();
    void clear();
    std::size_t routineCount() const;

private:
    struct Entry {
        std::uint64_t id;
        Routine::Handle handle;
        HandleTable::Id owner;
        bool done = false;
        bool running = false;
        bool stopRequested = false;
    };
    struct Delayed {
        HandleTable::Id owner;
        double due;
        std::function<void()> fn;
        int tag;
        bool cancelled = false;
    };
    void resume(Entry& e);
    void finish(Entry& e);
    Entry* find(std::uint64_t id) const;
    bool ready(const Entry& e, bool endOfFrame) const;
    void compact();

    std::vector<std::unique_ptr<Entry>> mEntries;
    std::vector<Delayed> mDelayed;
    std::vector<Delayed> mDueScratch;
    std::uint64_t mNextId = 1;
    int mDepth = 0;
    RoutineScheduler* mPrevious = nullptr;
    static inline RoutineScheduler* sCurrent = nullptr;
};

} // namespace sl
