/*
 * Runs coroutines and delayed calls on a game clock. start() runs a routine up to its first
 * suspension, where an awaiter's await_suspend writes the wait into the promise; resume() then has
 * enqueue() file it in the queue for that kind of wait. runFrameStep() and runEndOfFrame() take
 * out waits that are over and call resume() again, until finish() frees the slot and destroys the
 * frame. Stopping a routine leaves its queue item behind, to be recognised by its serial later.
 * Slots may move while routine code runs, so slot numbers rather than references are carried
 * across it.
 */
#include "engine/scene/RoutineScheduler.h"

#include "engine/scene/Behaviour.h"
#include "engine/scene/Clock.h"
#include "engine/scene/HookGuard.h"

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

namespace sl {

namespace {
// Tolerance for float clocks, so that a 0.5 s wait started on a frame boundary at 60 fps
// resumes after exactly 30 frames.
constexpr double kTimeEpsilon = 1e-5;

#if defined(__SANITIZE_ADDRESS__)
// Blocks kept for reuse would hide a use after free from AddressSanitizer, so under it every frame
// goes straight to the heap.
constexpr bool kPooledFrames = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooledFrames = false;
#else
constexpr bool kPooledFrames = true;
#endif
#else
constexpr bool kPooledFrames = true;
#endif

constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kFrameClasses = 64; // blocks of 64 .. 4096 bytes

// Lies in the first bytes of a released block, so the lists need no memory of their own.
struct FreeBlock {
    FreeBlock* next;
};
struct FramePool {
    FreeBlock* heads[kFrameClasses] = {};
    std::size_t held = 0;
};
FramePool& framePool() {
    static FramePool p;
    return p;
}

// Heap order for the queues: the smallest (time, serial) on top.
bool later(const auto& a, const auto& b) { return a.until != b.until ? a.until > b.until : a.serial > b.serial; }

} // namespace

// Rounds the size up to a class of 64-byte units and tries that class's list before the heap. 100
// bytes gives c = (100 + 63) / 64 = 2, a 128-byte block from heads[1]; 4097 gives 65, beyond the
// last class, and is allocated as it is.
void* RoutineFramePool::allocate(std::size_t bytes) {
    const std::size_t c = (bytes + kFrameGrain - 1) / kFrameGrain;
    if (!kPooledFrames || c == 0 || c > kFrameClasses) return ::operator new(bytes);
    FramePool& p = framePool();
    if (FreeBlock* b = p.heads[c - 1]) {
        p.heads[c - 1] = b->next;
        --p.held;
        return b;
    }
    // The full class size, because once released the block may serve any request of its class.
    return ::operator new(c * kFrameGrain);
}

// bytes must be the size given to allocate(), since the class is worked out from it again; another
// size could put the block on the wrong list.
void RoutineFramePool::release(void* ptr, std::size_t bytes) noexcept {
    const std::size_t c = (bytes + kFrameGrain - 1) / kFrameGrain;
    if (!kPooledFrames || c == 0 || c > kFrameClasses) {
        ::operator delete(ptr);
        return;
    }
    FramePool& p = framePool();
    auto* b = static_cast<FreeBlock*>(ptr);
    b->next = p.heads[c - 1];
    p.heads[c - 1] = b;
    ++p.held;
}

std::size_t RoutineFramePool::heldBlocks() { return framePool().held; }

bool RoutineHandle::await_suspend(Routine::Handle h) const noexcept {
    RoutineScheduler* s = h.promise().scheduler;
    if (!s || !s->running(*this)) return false; // finished (or never ran here): go on at once
    h.promise().wait = RoutineWait{RoutineWait::Kind::Routine, 0, 0, id};
    return true;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    const RoutineScheduler* s = h.promise().scheduler;
    const double now = s ? double(s->clock().time()) : 0.0;
    // The end is fixed here: 0.5 s awaited at clock time 2.0 stores 2.5.
    h.promise().wait = RoutineWait{RoutineWait::Kind::Seconds, now + double(seconds), 0, 0};
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    const RoutineScheduler* s = h.promise().scheduler;
    // runFrameStep() resumes only on a greater count, so a wait begun in frame 7 ends in frame 8
    // at the earliest.
    h.promise().wait = RoutineWait{RoutineWait::Kind::Frame, 0, s ? s->clock().frameCount() : 0, 0};
}

RoutineScheduler::RoutineScheduler(const Clock& clock) : mClock(clock) {
    mEntries.reserve(64);
    mTimed.reserve(64);
    mDelayed.reserve(32);
    mDueCalls.reserve(32);
}

RoutineScheduler::~RoutineScheduler() { clear(); }

// Entry slots stay because outside handles may still name them. Delayed calls have no such
// handles, so their slots go, together with the free list and the queue that index them.
void RoutineScheduler::clear() {
    // Slots keep their generations, so handles from before never reach a later routine.
    for (std::uint32_t slot = 0; slot < mEntries.size(); ++slot) {
        Entry& e = mEntries[slot];
        if (!e.live) continue;
        const Routine::Handle h = std::exchange(e.handle, {});
        e.live = false;
        e.owner = nullptr;
        ++e.generation;
        mFreeSlots.push_back(slot);
        if (h) h.destroy();
    }
    mLive = 0;
    mTimed.clear();
    mFrameWaiters.clear();
    mEndWaiters.clear();
    mRoutineWaiters.clear();
    mDelayed.clear();
    mFreeDelayed.clear();
    mDueCalls.clear();
}

// Undoes idOf(): slot 0 in generation 1 has the id 0x100000001. A low half of 0 wraps to a huge
// slot number and fails the size check. The pointer holds only until mEntries grows.
RoutineScheduler::Entry* RoutineScheduler::entryOf(std::uint64_t id) {
    const std::uint64_t slot = (id & 0xffffffffu) - 1;
    if (id == 0 || slot >= mEntries.size()) return nullptr;
    Entry& e = mEntries[slot];
    return e.live && e.generation == std::uint32_t(id >> 32) ? &e : nullptr;
}

const RoutineScheduler::Entry* RoutineScheduler::entryOf(std::uint64_t id) const {
    return const_cast<RoutineScheduler*>(this)->entryOf(id);
}

bool RoutineScheduler::running(RoutineHandle h) const { return entryOf(h.id) != nullptr; }

// Runs the routine inside this call until it first suspends or ends, so the handle returned may
// already name a finished one. An empty routine gives an empty handle.
RoutineHandle RoutineScheduler::start(Behaviour& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    std::uint32_t slot;
    if (!mFreeSlots.empty()) {
        slot = mFreeSlots.back();
        mFreeSlots.pop_back();
    } else {
        slot = std::uint32_t(mEntries.size());
        mEntries.emplace_back();
    }
    Entry& e = mEntries[slot];
    e.handle = h;
    e.ownerId = owner.handleId();
    e.owner = &owner;
    e.live = true;
    e.running = false;
    e.stopRequested = false;
    ++mLive;
    // The awaiters read the scheduler from the promise, so it is set before the first resume.
    h.promise().scheduler = this;
    // Taken before resume(): if the routine ends in there, finish() raises the generation, and an
    // id made afterwards would not be this routine's.
    const std::uint64_t id = idOf(slot, e.generation);
    resume(slot);
    return RoutineHandle{id};
}

// Runs one stretch of a routine, then ends it or files its next wait. While running is set,
// finish() only notes the request, because a coroutine frame must not be destroyed while it
// executes.
void RoutineScheduler::resume(std::uint32_t slot) {
    if (!mEntries[slot].live || !mEntries[slot].handle) return;
    const Routine::Handle h = mEntries[slot].handle;
    mEntries[slot].running = true;
    // Reset so that an awaiter that sets no wait shows up as Kind::None and not as the previous
    // wait.
    h.promise().wait = RoutineWait{};
    h.resume(); // may start routines, which may move the slots
    Entry& e = mEntries[slot];
    e.running = false;
    // Error and owner are read before finish(), which destroys the promise and clears the entry.
    const std::exception_ptr error = std::exchange(h.promise().error, nullptr);
    Behaviour* owner = HandleTable::instance().get(e.ownerId) ? e.owner : nullptr;
    if (h.done() || e.stopRequested) finish(slot);
    else enqueue(slot);
    // A routine that threw has ended; its owner is disabled like any behaviour whose hook threw.
    if (error && owner) HookGuard::fault(*owner, "routine", HookGuard::describe(error));
}

void RoutineScheduler::finish(std::uint32_t slot) {
    Entry& e = mEntries[slot];
    if (!e.live) return;
    if (e.running) {
        e.stopRequested = true;
        return;
    }
    const Routine::Handle h = std::exchange(e.handle, {});
    e.live = false;
    e.owner = nullptr;
    // From here on old handles fail in entryOf(), and routines waiting for this one count it as
    // finished.
    ++e.generation;
    --mLive;
    mFreeSlots.push_back(slot);
    if (h) h.destroy(); // last: the frame's destructors may start or stop routines
}

// The new serial goes into both the item and the entry, so this item alone stands for the
// routine's wait. mStep records when the wait began.
void RoutineScheduler::enqueue(std::uint32_t slot) {
    Entry& e = mEntries[slot];
    const RoutineWait& w = e.handle.promise().wait;
    Waiting item{0, ++mSerial, slot, mStep};
    e.waitSerial = item.serial;
    switch (w.kind) {
    case RoutineWait::Kind::Seconds:
        item.until = w.until;
        mTimed.push_back(item);
        std::push_heap(mTimed.begin(), mTimed.end(), [](auto& a, auto& b) { return later(a, b); });
        break;
    case RoutineWait::Kind::Frame:
        item.until = double(w.frame);
        mFrameWaiters.push_back(item);
        break;
    case RoutineWait::Kind::EndOfFrame: mEndWaiters.push_back(item); break;
    case RoutineWait::Kind::Routine:
        item.target = w.routine;
        mRoutineWaiters.push_back(item);
        break;
    case RoutineWait::Kind::None: // suspended on something else: the next routine step
        // Below any frame number, so the next pass over mFrameWaiters resumes it.
        item.until = -std::numeric_limits<double>::infinity();
        mFrameWaiters.push_back(item);
        break;
    }
}

// True for an item whose routine was stopped or is running, or whose slot has since gone to
// another wait; whoever takes such an item from a queue drops it.
bool RoutineScheduler::stale(const Waiting& w) const {
    const Entry& e = mEntries[w.slot];
    return !e.live || e.running || e.waitSerial != w.serial;
}

void RoutineScheduler::stop(RoutineHandle h) {
    Entry* e = entryOf(h.id);
    if (!e) return;
    finish(std::uint32_t(e - mEntries.data()));
}

// Goes by index because finish() runs frame destructors, which may add entries. A routine that
// stops itself this way is only marked, and ends at its next suspension.
void RoutineScheduler::stopOwnedBy(const Behaviour& owner, bool withDelayedCalls) {
    const HandleTable::Id id = owner.handleId();
    for (std::uint32_t slot = 0; slot < mEntries.size(); ++slot)
        if (mEntries[slot].live && mEntries[slot].ownerId == id) finish(slot);
    if (!withDelayedCalls) return;
    for (std::uint32_t slot = 0; slot < mDelayed.size(); ++slot) {
        Delayed& d = mDelayed[slot];
        if (!d.live || !(d.ownerId == id)) continue;
        d.live = false;
        d.fn = nullptr;
        // The item in mDueCalls stays; runDelayed() drops it on finding the slot dead or its
        // serial changed.
        mFreeDelayed.push_back(slot);
    }
}

void RoutineScheduler::runFrameStep() {
    // Counted first, so waits filed before this step carry a lower number and may end in it.
    ++mStep;
    const auto byTime = [](auto& a, auto& b) { return later(a, b); };
    // Timed waits that are over, earliest first. A wait begun in this step (by a routine that
    // has just run) waits for the next step, whatever its time.
    const double now = double(mClock.time()) + kTimeEpsilon;
    mDeferred.clear();
    while (!mTimed.empty() && mTimed.front().until <= now) {
        std::pop_heap(mTimed.begin(), mTimed.end(), byTime);
        const Waiting w = mTimed.back();
        mTimed.pop_back();
        if (stale(w)) continue;
        // Set aside until the loop is over: pushed back at once, a wait of 0 s would be due again
        // and the loop would not end.
        if (w.step == mStep) mDeferred.push_back(w);
        else resume(w.slot);
    }
    for (const Waiting& w : mDeferred) {
        mTimed.push_back(w);
        std::push_heap(mTimed.begin(), mTimed.end(), byTime);
    }
    // Routines waiting for a later frame.
    mScratch.clear();
    // Resumed routines file their next wait in the emptied list while the old one is walked.
    mScratch.swap(mFrameWaiters);
    const long frame = mClock.frameCount();
    for (const Waiting& w : mScratch) {
        if (stale(w)) continue;
        if (double(frame) > w.until) resume(w.slot);
        else mFrameWaiters.push_back(w);
    }
    // Routines whose awaited routine has finished, also when it finished just now.
    for (int pass = 0; pass < 8 && !mRoutineWaiters.empty(); ++pass) {
        // Say A waits for B and B for C, listed as A, B, and C has finished: this pass keeps A and
        // resumes B, and if B ends, the next pass resumes A. Chains that eight passes do not
        // settle go on in the next step.
        bool resumed = false;
        mScratch.clear();
        mScratch.swap(mRoutineWaiters);
        for (const Waiting& w : mScratch) {
            if (stale(w)) continue;
            if (entryOf(w.target)) {
                mRoutineWaiters.push_back(w);
                continue;
            }
            resume(w.slot);
            resumed = true;
        }
        if (!resumed) break;
    }
    runDelayed();
}

void RoutineScheduler::runEndOfFrame() {
    mScratch.clear();
    mScratch.swap(mEndWaiters);
    for (const Waiting& w : mScratch)
        if (!stale(w)) resume(w.slot);
}

// ---- delayed calls ----

void RoutineScheduler::addDelayed(Behaviour& owner, std::function<void()> fn, const std::string* operation,
                                  float seconds, int tag) {
    std::uint32_t slot;
    if (!mFreeDelayed.empty()) {
        slot = mFreeDelayed.back();
        mFreeDelayed.pop_back();
    } else {
        slot = std::uint32_t(mDelayed.size());
        mDelayed.emplace_back();
    }
    Delayed& d = mDelayed[slot];
    d.ownerId = owner.handleId();
    d.owner = &owner;
    d.fn = std::move(fn);
    if (operation) d.operation = *operation; // keeps the slot's storage when it fits
    else d.operation.clear();
    // Negative delays count as 0. Calls with equal due times run in the order they were made, by
    // serial.
    d.due = double(mClock.time()) + double(seconds > 0 ? seconds : 0);
    d.serial = ++mSerial;
    d.tag = tag;
    d.live = true;
    mDueCalls.push_back(Waiting{d.due, d.serial, slot, mCallStep});
    std::push_heap(mDueCalls.begin(), mDueCalls.end(), [](auto& a, auto& b) { return later(a, b); });
}

void RoutineScheduler::invoke(Behaviour& owner, std::function<void()> fn, float seconds, int tag) {
    addDelayed(owner, std::move(fn), nullptr, seconds, tag);
}

void RoutineScheduler::invokeOperation(Behaviour& owner, const std::string& operation, float seconds, int tag) {
    addDelayed(owner, nullptr, &operation, seconds, tag);
}

void RoutineScheduler::runDelayed() {
    // Counted apart from mStep: calls made by routines earlier in this frame step carry the older
    // number and may run now if due.
    ++mCallStep;
    const auto byTime = [](auto& a, auto& b) { return later(a, b); };
    const double now = double(mClock.time()) + kTimeEpsilon;
    mDeferred.clear();
    while (!mDueCalls.empty() && mDueCalls.front().until <= now) {
        std::pop_heap(mDueCalls.begin(), mDueCalls.end(), byTime);
        const Waiting w = mDueCalls.back();
        mDueCalls.pop_back();
        Delayed& d = mDelayed[w.slot];
        if (!d.live || d.serial != w.serial) continue;
        if (w.step == mCallStep) { // made by a call of this pass: the next step
            mDeferred.push_back(w);
            continue;
        }
        // The slot is free before the call runs, which may add calls (and move the slots).
        std::function<void()> fn = std::move(d.fn);
        d.fn = nullptr;
        // The swap keeps the text readable during the call even if the slot is reused, and leaves
        // the slot the scratch string's storage.
        mOperationScratch.swap(d.operation);
        Behaviour* owner = HandleTable::instance().get(d.ownerId) ? d.owner : nullptr;
        d.live = false;
        mFreeDelayed.push_back(w.slot);
        if (!owner) continue;
        if (fn) {
            HookGuard::run(*owner, "delayed call", fn);
        } else if (!owner->destroyed()) {
            const std::string& op = mOperationScratch;
            HookGuard::run(*owner, "delayed call", [&] { owner->callOperation(op); });
        }
    }
    for (const Waiting& w : mDeferred) {
        mDueCalls.push_back(w);
        std::push_heap(mDueCalls.begin(), mDueCalls.end(), byTime);
    }
}

// A negative tag cancels all of the owner's calls, any other only those made with it.
void RoutineScheduler::cancelInvoke(const Behaviour& owner, int tag) {
    const HandleTable::Id id = owner.handleId();
    for (std::uint32_t slot = 0; slot < mDelayed.size(); ++slot) {
        Delayed& d = mDelayed[slot];
        if (!d.live || !(d.ownerId == id) || (tag >= 0 && d.tag != tag)) continue;
        d.live = false;
        d.fn = nullptr;
        mFreeDelayed.push_back(slot);
    }
}

// A call that is just being run no longer counts, because runDelayed() frees its slot first.
bool RoutineScheduler::isInvoking(const Behaviour& owner, int tag) const {
    const HandleTable::Id id = owner.handleId();
    for (const Delayed& d : mDelayed)
        if (d.live && d.ownerId == id && (tag < 0 || d.tag == tag)) return true;
    return false;
}

} // namespace sl
