#include "engine/scene/RoutineScheduler.h"

#include "engine/scene/Behaviour.h"
#include "engine/scene/HookGuard.h"
#include "engine/scene/Time.h"

#include <algorithm>
#include <utility>

namespace sl {

namespace {
// Tolerance for float clocks, so that a 0.5 s wait started on a frame boundary at 60 fps
// resumes after exactly 30 frames.
constexpr double kTimeEpsilon = 1e-5;
} // namespace

bool RoutineHandle::await_ready() const noexcept {
    RoutineScheduler* s = RoutineScheduler::current();
    return !s || !s->running(*this);
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = RoutineWait{RoutineWait::Kind::Seconds, double(Time::time()) + double(seconds), 0, 0};
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = RoutineWait{RoutineWait::Kind::Frame, 0, Time::frameCount(), 0};
}

RoutineScheduler::RoutineScheduler() : mPrevious(sCurrent) { sCurrent = this; }

RoutineScheduler::~RoutineScheduler() {
    clear();
    if (sCurrent == this) sCurrent = mPrevious;
}

void RoutineScheduler::clear() {
    for (auto& e : mEntries)
        if (e->handle) {
            e->handle.destroy();
            e->handle = {};
        }
    mEntries.clear();
    mDelayed.clear();
}

RoutineHandle RoutineScheduler::start(Behaviour& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    auto entry = std::make_unique<Entry>();
    entry->id = mNextId++;
    entry->handle = h;
    entry->owner = owner.handleId();
    Entry& e = *entry;
    mEntries.push_back(std::move(entry));
    const std::uint64_t id = e.id;
    resume(e);
    return RoutineHandle{id};
}

RoutineScheduler::Entry* RoutineScheduler::find(std::uint64_t id) const {
    for (auto& e : mEntries)
        if (e->id == id) return e.get();
    return nullptr;
}

bool RoutineScheduler::running(RoutineHandle h) const {
    Entry* e = find(h.id);
    return e && !e->done;
}

void RoutineScheduler::finish(Entry& e) {
    e.done = true;
    if (e.handle && !e.running) {
        e.handle.destroy();
        e.handle = {};
    }
}

void RoutineScheduler::resume(Entry& e) {
    if (e.done) return;
    e.running = true;
    e.handle.promise().wait = RoutineWait{};
    ++mDepth;
    e.handle.resume();
    --mDepth;
    e.running = false;
    const std::exception_ptr error = std::exchange(e.handle.promise().error, nullptr);
    if (e.handle.done() || e.stopRequested) {
        e.done = true;
        e.handle.destroy();
        e.handle = {};
    }
    // A routine that threw has ended; its owner is disabled like any behaviour whose hook threw.
    if (error)
        if (auto* owner = dynamic_cast<Behaviour*>(HandleTable::instance().get(e.owner)))
            HookGuard::fault(*owner, "routine", HookGuard::describe(error));
}

void RoutineScheduler::stop(RoutineHandle h) {
    Entry* e = find(h.id);
    if (!e || e->done) return;
    if (e->running) e->stopRequested = true;
    else finish(*e);
}

void RoutineScheduler::stopOwnedBy(const Behaviour& owner, bool withDelayedCalls) {
    const HandleTable::Id id = owner.handleId();
    for (auto& e : mEntries) {
        if (e->done || !(e->owner == id)) continue;
        if (e->running) e->stopRequested = true;
        else finish(*e);
    }
    if (!withDelayedCalls) return;
    for (auto& d : mDelayed)
        if (d.owner == id) d.cancelled = true;
}

bool RoutineScheduler::ready(const Entry& e, bool endOfFrame) const {
    const RoutineWait& w = e.handle.promise().wait;
    switch (w.kind) {
    case RoutineWait::Kind::EndOfFrame: return endOfFrame;
    case RoutineWait::Kind::None: return !endOfFrame;
    case RoutineWait::Kind::Seconds: return !endOfFrame && double(Time::time()) + kTimeEpsilon >= w.until;
    case RoutineWait::Kind::Frame: return !endOfFrame && Time::frameCount() > w.frame;
    case RoutineWait::Kind::Routine: {
        if (endOfFrame) return false;
        Entry* t = find(w.routine);
        return !t || t->done;
    }
    }
    return false;
}

void RoutineScheduler::runFrameStep() {
    // Routines started during this step run their first part at once and wait from there.
    const std::size_t n = mEntries.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = *mEntries[i];
        if (!e.done && ready(e, false)) resume(e);
    }
    // A routine waiting on one that finished just now resumes in the same step.
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = *mEntries[i];
        if (!e.done && e.handle && e.handle.promise().wait.kind == RoutineWait::Kind::Routine && ready(e, false))
            resume(e);
    }
    // Delayed calls whose time has come, in the order they are due.
    if (!mDelayed.empty()) {
        const double now = double(Time::time()) + kTimeEpsilon;
        mDueScratch.clear();
        for (auto& d : mDelayed)
            if (!d.cancelled && d.due <= now) {
                mDueScratch.push_back(std::move(d));
                d.cancelled = true;
            }
        std::erase_if(mDelayed, [](const Delayed& d) { return d.cancelled; });
        std::stable_sort(mDueScratch.begin(), mDueScratch.end(),
                         [](const Delayed& a, const Delayed& b) { return a.due < b.due; });
        for (auto& d : mDueScratch) {
            auto* owner = dynamic_cast<Behaviour*>(HandleTable::instance().get(d.owner));
            if (!owner) continue;
            HookGuard::run(*owner, "delayed call", d.fn);
        }
        mDueScratch.clear();
    }
    compact();
}

void RoutineScheduler::runEndOfFrame() {
    const std::size_t n = mEntries.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = *mEntries[i];
        if (!e.done && ready(e, true)) resume(e);
    }
    compact();
}

void RoutineScheduler::compact() {
    if (mDepth > 0) return;
    std::erase_if(mEntries, [](const std::unique_ptr<Entry>& e) { return e->done && !e->running; });
}

std::size_t RoutineScheduler::routineCount() const {
    std::size_t n = 0;
    for (auto& e : mEntries) n += e->done ? 0 : 1;
    return n;
}

void RoutineScheduler::invoke(Behaviour& owner, std::function<void()> fn, float seconds, int tag) {
    mDelayed.push_back(Delayed{owner.handleId(), double(Time::time()) + double(seconds > 0 ? seconds : 0), std::move(fn),
                               tag});
}

void RoutineScheduler::cancelInvoke(const Behaviour& owner, int tag) {
    for (auto& d : mDelayed)
        if (d.owner == owner.handleId() && (tag < 0 || d.tag == tag)) d.cancelled = true;
}

bool RoutineScheduler::isInvoking(const Behaviour& owner, int tag) const {
    for (auto& d : mDelayed)
        if (!d.cancelled && d.owner == owner.handleId() && (tag < 0 || d.tag == tag)) return true;
    return false;
}

} // namespace sl
