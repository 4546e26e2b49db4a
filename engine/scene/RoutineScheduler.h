#pragma once

#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sl {

class Behaviour;
class Clock;

// Runs the routines and delayed calls of one scene. Owned by the scene; every routine it
// started keeps a pointer to it (and to no other scheduler), and it destroys their frames when
// it goes.
//
// Routines live in slots; a handle's id is the slot and its generation, so looking one up is
// an index. Routines waiting for time sit in a queue ordered by the time they wait for (then
// by when they began waiting), those waiting for a frame, for the end of the frame or for
// another routine in lists of their own; delayed calls in a queue ordered by due time. Slots
// and queues keep their storage, so steady play allocates nothing here.
class RoutineScheduler {
public:
    // Waits are measured on `clock` (the runtime's), which must outlive the scheduler.
    explicit RoutineScheduler(const Clock& clock);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle start(Behaviour& owner, Routine routine);
    void stop(RoutineHandle h);
    // Stops the owner's routines, and its delayed calls too when withDelayedCalls is set.
    void stopOwnedBy(const Behaviour& owner, bool withDelayedCalls = true);
    bool running(RoutineHandle h) const;

    // Calls fn (or the owner's described operation) `seconds` of scaled time from now, in the
    // routine step, unless the owner is gone or the call is cancelled first.
    void invoke(Behaviour& owner, std::function<void()> fn, float seconds, int tag);
    void invokeOperation(Behaviour& owner, const std::string& operation, float seconds, int tag);
    void cancelInvoke(const Behaviour& owner, int tag);
    bool isInvoking(const Behaviour& owner, int tag) const;

    // The routine step of a frame: timed and next-frame routines, routines whose awaited
    // routine has finished, then delayed calls in the order they fall due. Routines and calls
    // started during the step wait for the next one.
    void runFrameStep();
    // After rendering: routines waiting for the end of the frame.
    void runEndOfFrame();
    void clear();
    std::size_t routineCount() const { return mLive; }
    const Clock& clock() const { return mClock; }

private:
    const Clock& mClock;
    struct Entry {
        Routine::Handle handle;
        HandleTable::Id ownerId;
        Behaviour* owner = nullptr;
        std::uint32_t generation = 1;
        std::uint64_t waitSerial = 0; // the queue entry that stands for this routine's wait
        bool live = false;
        bool running = false;
        bool stopRequested = false;
    };
    struct Waiting {
        double until;          // timed waits: scaled game time
        std::uint64_t serial;  // order of waiting; matches the entry's while the wait stands
        std::uint32_t slot;
        std::uint64_t step;    // the step in which the wait began
        std::uint64_t target = 0; // routine waits: the routine waited for
    };
    struct Delayed {
        HandleTable::Id ownerId;
        Behaviour* owner = nullptr;
        std::function<void()> fn;
        std::string operation; // when fn is empty
        double due = 0;
        std::uint64_t serial = 0;
        int tag = 0;
        bool live = false;
    };

    static std::uint64_t idOf(std::uint32_t slot, std::uint32_t generation) {
        return (std::uint64_t(generation) << 32) | (std::uint64_t(slot) + 1);
    }
    Entry* entryOf(std::uint64_t id);
    const Entry* entryOf(std::uint64_t id) const;
    void resume(std::uint32_t slot);
    void finish(std::uint32_t slot);
    void enqueue(std::uint32_t slot);
    bool stale(const Waiting& w) const;
    void runDelayed();
    void addDelayed(Behaviour& owner, std::function<void()> fn, const std::string* operation, float seconds, int tag);

    std::vector<Entry> mEntries;
    std::vector<std::uint32_t> mFreeSlots;
    std::vector<Waiting> mTimed; // min-heap on (until, serial)
    std::vector<Waiting> mFrameWaiters, mEndWaiters, mRoutineWaiters, mScratch, mDeferred;
    std::string mOperationScratch;
    std::vector<Delayed> mDelayed;
    std::vector<std::uint32_t> mFreeDelayed;
    std::vector<Waiting> mDueCalls; // min-heap on (due, serial); slot is the delayed call's
    std::size_t mLive = 0;
    std::uint64_t mSerial = 0;
    std::uint64_t mStep = 1;      // routine steps so far
    std::uint64_t mCallStep = 1;  // delayed-call passes so far
};

} // namespace sl
