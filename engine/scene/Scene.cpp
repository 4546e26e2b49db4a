/*
 * Holds a scene's objects, behaviours and systems and drives them through each frame in the fixed
 * order of tick(). destroy() only marks and queues its target; processDestroy() frees it at the
 * end of the tick. mObjects owns the objects, while mRoots, mBehaviours, mStartQueue and the child
 * lists hold plain pointers that have to be dropped before what they point to. instantiate()
 * copies a tree inside a batch, which holds back activation until the copied fields are set. The
 * lookups walk either the hierarchy, by path, or the flat object list, by name or tag.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/FieldList.h"
#include "engine/scene/HookGuard.h"

#include "engine/scene/Behaviour.h"
#include "engine/scene/Component.h"
#include "engine/scene/EventListBase.h"
#include "engine/scene/Log.h"

#include <algorithm>
#include <chrono>
#include <cxxabi.h>
#include <cstdlib>
#include <type_traits>
#include <unordered_map>

namespace sl {

// The template root is owned by mObjects but kept out of mRoots, so a search among the roots does
// not meet it. It is inactive, and createObject() passes that on to objects made under it.
Scene::Scene(Runtime& runtime) : mRuntime(runtime), mRoutines(runtime.time()) {
    mObjects.push_back(std::unique_ptr<SceneObject>(new SceneObject(*this)));
    mTemplateRoot = mObjects.back().get();
    mTemplateRoot->name = "#templates";
    mTemplateRoot->mActiveSelf = false;
    mTemplateRoot->mActiveInHierarchy = false;
    mBehaviours.reserve(1024);
}

// clear() leaves the template root, and destroy() refuses it, so it is freed here. Objects go
// while the systems and the routine scheduler still exist; mSystemOrder points into mSystems and
// is emptied before it.
Scene::~Scene() {
    clear();
    std::vector<SceneObject*> doomed{mTemplateRoot};
    freeObjects(doomed);
    mSystemOrder.clear();
    mSystems.clear();
    mRoutines.clear();
}

// Frees the roots and the templates at once, without the pending lists. The ids still queued for
// destruction are dropped afterwards.
void Scene::clear() {
    std::vector<SceneObject*> doomed;
    for (SceneObject* r : std::vector<SceneObject*>(mRoots)) collectDoomed(*r, doomed);
    for (Transform* t : std::vector<Transform*>(mTemplateRoot->transform().children())) collectDoomed(t->object(), doomed);
    freeObjects(doomed);
    mPendingObjects.clear();
    mPendingComponents.clear();
    mDelayedDestroy.clear();
}

// mSystems owns the systems; mSystemOrder is the sequence tick() walks. The stable sort keeps
// systems of equal order() in the order they were added.
void Scene::addSystem(std::type_index type, std::unique_ptr<SceneSystem> s) {
    mSystemOrder.push_back(s.get());
    mSystems.emplace_back(type, std::move(s));
    std::stable_sort(mSystemOrder.begin(), mSystemOrder.end(),
                     [](SceneSystem* a, SceneSystem* b) { return a->order() < b->order(); });
}

// Links the object directly, without onReparented(): under a parent it becomes the last child and
// takes over the parent's active state, otherwise it becomes the last root.
SceneObject& Scene::createObject(const std::string& name, Transform* parent) {
    mObjects.push_back(std::unique_ptr<SceneObject>(new SceneObject(*this)));
    SceneObject& o = *mObjects.back();
    o.name = name;
    if (parent) {
        o.mTransform.mParent = parent;
        parent->mChildren.push_back(&o.mTransform);
        o.mActiveInHierarchy = parent->object().mActiveInHierarchy;
    } else {
        mRoots.push_back(&o);
    }
    return o;
}

void Scene::onReparented(SceneObject& o) {
    // Keeps the root list in step with parenting.
    auto it = std::find(mRoots.begin(), mRoots.end(), &o);
    const bool isRoot = o.transform().parent() == nullptr;
    if (isRoot && it == mRoots.end()) mRoots.push_back(&o);
    if (!isRoot && it != mRoots.end()) mRoots.erase(it);
}

// Behaviours are listed at once, but inside a batch activation waits for endBatch(), so that
// instantiate() can fill in the fields first.
void Scene::onComponentAttached(Component& c) {
    if (auto* b = dynamic_cast<Behaviour*>(&c)) mBehaviours.push_back(b);
    if (mBatchDepth > 0) {
        mBatchCreated.push_back(&c);
        return;
    }
    c.refreshActive();
}

// Batches nest, and only the end of the outermost activates what was attached. The list is turned
// into handles first because activating one component may destroy another, whose handle then gives
// null. Components attached during the loop are activated at once, as the depth is already 0.
void Scene::endBatch() {
    if (mBatchDepth == 0 || --mBatchDepth > 0) return;
    std::vector<Handle<Component>> created(mBatchCreated.begin(), mBatchCreated.end());
    mBatchCreated.clear();
    for (auto& h : created)
        if (Component* c = h.get()) c->refreshActive();
}

// Marks the whole tree but queues only its top object; a second call on a marked object does
// nothing. With a delay just the id and the due time are kept: 2 s asked for at time 10 comes due
// at 12, and an object gone by then is passed over.
void Scene::destroy(SceneObject& o, float delaySeconds) {
    if (o.mDestroyed || &o == mTemplateRoot) return;
    if (delaySeconds > 0) {
        mDelayedDestroy.push_back({o.handleId(), double(mRuntime.time().time()) + delaySeconds});
        return;
    }
    std::vector<SceneObject*>& tree = mTreeScratch; // used up before any hook runs
    tree.clear();
    collectDoomed(o, tree);
    // All flags go up before the refresh, so code it runs already sees the entire tree as
    // destroyed.
    for (SceneObject* t : tree) t->mDestroyed = true;
    o.refreshActiveInHierarchy(); // walks the whole subtree
    mPendingObjects.push_back(o.handleId());
}

void Scene::destroy(Component& c, float delaySeconds) {
    if (c.mDestroyed) return;
    if (delaySeconds > 0) {
        mDelayedDestroy.push_back({c.handleId(), double(mRuntime.time().time()) + delaySeconds});
        return;
    }
    c.mDestroyed = true;
    c.refreshActive();
    mPendingComponents.push_back(c.handleId());
}

// Lists parents before their children; freeObjects() walks the list backwards to free leaves
// first.
void Scene::collectDoomed(SceneObject& o, std::vector<SceneObject*>& out) {
    out.push_back(&o);
    for (Transform* ch : o.transform().children()) collectDoomed(ch->object(), out);
}

// Works in phases over the whole list, so that the hooks run while the doomed objects and their
// components are still in memory: mark and deactivate, call onDestroy, drop plain pointers, free
// components, unlink, free objects.
void Scene::freeObjects(std::vector<SceneObject*>& doomed) {
    if (doomed.empty()) return;
    for (SceneObject* o : doomed) {
        o->mDestroyed = true;
        for (auto& c : o->mComponents) {
            c->mDestroyed = true;
            c->refreshActive();
        }
    }
    for (SceneObject* o : doomed)
        for (std::size_t i = 0; i < o->mComponents.size(); ++i) {
            Component& c = *o->mComponents[i];
            // A component that never awoke gets no onDestroy either.
            if (c.mAwoken) HookGuard::run(c, "destroyed", [&c] { c.onDestroy(); });
        }
    // These lists do not own the components, so they are trimmed before the components are freed.
    std::erase_if(mBehaviours, [](Behaviour* b) { return b->mDestroyed; });
    std::erase_if(mStartQueue, [](Behaviour* b) { return b->mDestroyed; });
    std::erase_if(mBatchCreated, [](Component* c) { return c->mDestroyed; });
    // Children after parents in `doomed`; free components first (their destructors may look at
    // their object), leaves first.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
        SceneObject* o = *it;
        while (!o->mComponents.empty()) o->mComponents.pop_back();
    }
    // The objects themselves are freed last, so a child can still reach its parent here although
    // the parent came earlier in the list.
    for (SceneObject* o : doomed) {
        o->mTransform.detachFromParent();
        o->mTransform.mChildren.clear();
    }
    std::erase_if(mRoots, [](SceneObject* o) { return o->mDestroyed; });
    std::erase_if(mObjects, [](const std::unique_ptr<SceneObject>& o) { return o->mDestroyed; });
}

// Collects the due ids first and destroys afterwards, because destroy() may run code that adds to
// mDelayedDestroy, which must not happen inside erase_if. The 1e-5 allows for clock rounding, the
// same tolerance the routine scheduler uses.
void Scene::processDelayedDestroy() {
    if (mDelayedDestroy.empty()) return;
    const double now = double(mRuntime.time().time()) + 1e-5;
    std::vector<HandleTable::Id>& due = mDueScratch;
    due.clear();
    std::erase_if(mDelayedDestroy, [&](const DelayedDestroy& d) {
        if (d.due > now) return false;
        due.push_back(d.target);
        return true;
    });
    for (auto id : due) {
        // The id may name an object, a component or nothing any more; a null pointer stays null
        // through both casts and is skipped.
        Referenceable* r = HandleTable::instance().get(id);
        if (auto* o = dynamic_cast<SceneObject*>(r)) destroy(*o);
        else if (auto* c = dynamic_cast<Component*>(r)) destroy(*c);
    }
}

// The pending lists are swapped out, so ids queued by hooks wait for the next round. After 16
// rounds the rest stays queued for the next call, which keeps hooks that go on destroying from
// holding up the frame.
void Scene::processDestroy() {
    // onDestroy hooks may destroy more; loop until nothing is pending.
    for (int guard = 0; guard < 16 && (!mPendingObjects.empty() || !mPendingComponents.empty()); ++guard) {
        // Scratch lists that keep their storage from frame to frame.
        std::vector<HandleTable::Id>& objs = mObjectsScratch;
        objs.clear();
        objs.swap(mPendingObjects);
        std::vector<HandleTable::Id>& comps = mComponentsScratch;
        comps.clear();
        comps.swap(mPendingComponents);
        std::vector<SceneObject*>& doomed = mDoomedScratch;
        doomed.clear();
        for (auto id : objs)
            if (auto* o = static_cast<SceneObject*>(HandleTable::instance().get(id))) {
                // A child of an object already in the list goes with it.
                if (std::find(doomed.begin(), doomed.end(), o) == doomed.end()) collectDoomed(*o, doomed);
            }
        // Components destroyed on their own; those whose object is marked too are left to go with
        // it.
        std::vector<std::pair<SceneObject*, Component*>> lone;
        for (auto id : comps)
            if (auto* c = static_cast<Component*>(HandleTable::instance().get(id)))
                if (!c->mObject->mDestroyed) lone.push_back({c->mObject, c});
        for (auto& [o, c] : lone)
            if (c->mAwoken) HookGuard::run(*c, "destroyed", [c = c] { c->onDestroy(); });
        // Hooks of all lone components have run by now, so each could still look at the others.
        // Behaviours leave the plain-pointer lists before the loop below frees them.
        for (auto& [o, c] : lone) {
            (void)o;
            if (auto* b = dynamic_cast<Behaviour*>(c)) {
                std::erase(mBehaviours, b);
                std::erase(mStartQueue, b);
            }
        }
        for (auto& [o, c] : lone) {
            auto& v = o->mComponents;
            auto it = std::find_if(v.begin(), v.end(), [c = c](const std::unique_ptr<Component>& p) { return p.get() == c; });
            if (it != v.end()) v.erase(it);
        }
        freeObjects(doomed);
    }
}

void Scene::runStarts() {
    // The size is read again on each turn because start() may queue more behaviours, which then
    // start in this same pass.
    for (std::size_t i = 0; i < mStartQueue.size(); ++i) {
        Behaviour* b = mStartQueue[i];
        // Cleared before the check, so that a behaviour skipped as inactive can be queued again
        // later.
        b->mInStartQueue = false;
        if (b->mStarted || !b->mActiveAndEnabled) continue;
        // Set before the hook, so a behaviour queued again during its own start does not start
        // twice.
        b->mStarted = true;
        HookGuard::run(*b, "start", [b] { b->start(); });
    }
    mStartQueue.clear();
}

namespace {

// Laps of the frame's parts while the scene profiles.
struct Laps {
    bool on;
    std::chrono::steady_clock::time_point last;
    explicit Laps(bool enabled) : on(enabled) {
        if (on) last = std::chrono::steady_clock::now();
    }
    // Adds the time since the last lap to sum and begins the next lap, so consecutive calls split
    // the tick without gaps. With profiling off the clock is not read.
    void to(double& sum) {
        if (!on) return;
        const auto now = std::chrono::steady_clock::now();
        sum += double(std::chrono::duration_cast<std::chrono::nanoseconds>(now - last).count());
        last = now;
    }
};

} // namespace

// Switching either way wipes the sums, so costs() has to be read before profiling is turned off.
void Scene::setProfiling(bool on) {
    mProfiling = on;
    resetCosts();
}

void Scene::resetCosts() {
    for (double& d : mPartNs) d = 0;
    for (SceneSystem* s : mSystemOrder) s->profileNs = 0;
    mProfiledFrames = 0;
}

// Gives average milliseconds per profiled frame, the fixed parts first, then the systems in
// running order. 3,000,000 ns over 2 frames gives 1.5 ms; with no frames yet the divisor is 1.
// kNames is indexed like mPartNs, so its order must match the constants tick() uses.
void Scene::costs(std::vector<Cost>& out) const {
    static const char* const kNames[kParts] = {"start hooks", "physics-step hooks", "update hooks", "routines and delayed calls",
                                                "after-animation hooks", "end-of-frame routines", "destruction"};
    out.resize(std::size_t(kParts) + mSystemOrder.size());
    const double frames = mProfiledFrames > 0 ? double(mProfiledFrames) : 1.0;
    for (int i = 0; i < kParts; ++i) {
        out[std::size_t(i)].name = kNames[i];
        out[std::size_t(i)].ms = mPartNs[i] / frames / 1e6;
    }
    for (std::size_t k = 0; k < mSystemOrder.size(); ++k) {
        Cost& c = out[std::size_t(kParts) + k];
        c.name.clear();
        for (auto& [type, sys] : mSystems)
            if (sys.get() == mSystemOrder[k]) {
                // The class name without its namespace ("N2sl11PhysicsWorldE" -> "PhysicsWorld").
                int status = 0;
                char* d = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
                c.name = status == 0 && d ? d : type.name();
                // __cxa_demangle returns memory from malloc, which the caller frees; on failure it
                // is null, which free accepts.
                std::free(d);
                if (const auto colon = c.name.rfind("::"); colon != std::string::npos) c.name.erase(0, colon + 2);
            }
        c.ms = mSystemOrder[k]->profileNs / frames / 1e6;
    }
}

void Scene::tick(float realDt) {
    Laps lap(mProfiling);
    mRuntime.time().beginFrame(realDt);
    for (SceneSystem* s : mSystemOrder) {
        s->beginFrame();
        lap.to(s->profileNs);
    }
    runStarts();
    lap.to(mPartNs[kStartHooks]);

    const float fixed = mRuntime.time().fixedDeltaTime();
    // Frame time is saved up and spent in whole steps: 0.05 s with a step of 0.02 runs two and
    // keeps 0.01 for the next frame. The 1e-7 lets a step run when rounding leaves the sum a hair
    // short. The step must be above zero for the loop to end.
    mFixedAccumulator += mRuntime.time().deltaTime();
    while (mFixedAccumulator + 1e-7 >= fixed) {
        mFixedAccumulator -= fixed;
        mRuntime.time().beginFixedStep();
        // Behaviours attached by a hook are left out of this round, and access by index stays
        // valid when the list grows.
        const std::size_t n = mBehaviours.size();
        for (std::size_t i = 0; i < n; ++i) {
            Behaviour* b = mBehaviours[i];
            if (b->mActiveAndEnabled && b->mStarted) HookGuard::run(*b, "physics step", [b] { b->physicsStep(); });
        }
        lap.to(mPartNs[kPhysicsHooks]);
        for (SceneSystem* s : mSystemOrder) {
            s->physicsStep(fixed);
            lap.to(s->profileNs);
        }
        mRuntime.time().endFixedStep();
    }
    // The tolerance above can leave a tiny negative rest, which is dropped.
    if (mFixedAccumulator < 0) mFixedAccumulator = 0;

    {
        const std::size_t n = mBehaviours.size();
        for (std::size_t i = 0; i < n; ++i) {
            Behaviour* b = mBehaviours[i];
            if (b->mActiveAndEnabled && b->mStarted) HookGuard::run(*b, "update", [b] { b->update(); });
        }
    }
    lap.to(mPartNs[kUpdateHooks]);
    mRoutines.runFrameStep();
    // Runs before animation and rendering, so objects due now are already marked as destroyed for
    // both. Its time is booked with the routines.
    processDelayedDestroy();
    lap.to(mPartNs[kRoutines]);

    const float dt = mRuntime.time().deltaTime();
    for (SceneSystem* s : mSystemOrder) {
        s->animate(dt);
        lap.to(s->profileNs);
    }
    {
        const std::size_t n = mBehaviours.size();
        for (std::size_t i = 0; i < n; ++i) {
            Behaviour* b = mBehaviours[i];
            if (b->mActiveAndEnabled && b->mStarted) HookGuard::run(*b, "after animation", [b] { b->lateUpdate(); });
        }
    }
    lap.to(mPartNs[kLateHooks]);
    for (SceneSystem* s : mSystemOrder) {
        s->afterLateUpdate();
        lap.to(s->profileNs);
    }
    for (SceneSystem* s : mSystemOrder) {
        s->render();
        lap.to(s->profileNs);
    }
    mRoutines.runEndOfFrame();
    lap.to(mPartNs[kEndOfFrame]);
    processDestroy();
    lap.to(mPartNs[kDestruction]);
    if (mProfiling) ++mProfiledFrames;
}

// ---- lookup ----

namespace {

// "Name" or "Name[i]" (i from 0, at most six digits).
bool parseSegment(const std::string& seg, std::string& name, int& index) {
    // "Crate[2]" gives "Crate" and 2, plain "Crate" gives index 0. An empty segment, an empty name
    // or an unmatched bracket is refused.
    index = 0;
    name = seg;
    const auto lb = seg.find('[');
    if (lb == std::string::npos) return !seg.empty() && seg.find(']') == std::string::npos;
    if (seg.back() != ']' || lb == 0) return false;
    const std::string digits = seg.substr(lb + 1, seg.size() - lb - 2);
    // Six digits keep atoi within the range of int. The digit test also refuses "a[1][2]", where
    // "1][2" is left between the outer brackets.
    if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    name = seg.substr(0, lb);
    index = std::atoi(digits.c_str());
    return true;
}

// The index-th live object called `name` among `level` (scene objects or transforms).
template <class Level>
SceneObject* nthNamed(const Level& level, const std::string& name, int index) {
    // Only live matches are counted, so later namesakes move down by one when an earlier one is
    // destroyed.
    int seen = 0;
    for (auto* entry : level) {
        SceneObject* o;
        if constexpr (std::is_same_v<std::remove_pointer_t<std::decay_t<decltype(entry)>>, Transform>)
            o = &entry->object();
        else
            o = entry;
        if (o->destroyed() || o->name != name) continue;
        if (seen++ == index) return o;
    }
    return nullptr;
}

} // namespace

// Walks the path one segment at a time, starting at the roots, the template root or base.
// "/World/Crate[1]" looks for World among the roots, then for the second live Crate among its
// children. A relative path needs a live base. Inactive objects are found too, unlike in
// findByName().
SceneObject* Scene::find(const std::string& path, SceneObject* base) const {
    if (path.empty()) return nullptr;
    // `current` null with atRoots: the level of the scene roots (where ".." from a root leads).
    SceneObject* current = nullptr;
    bool atRoots = false;
    std::size_t start = 0;
    if (path[0] == '/') {
        static const std::string tpl = "/#templates";
        // The prefix must end its segment, so "/#templatesOld" is looked up among the roots like
        // any other name.
        if (path.compare(0, tpl.size(), tpl) == 0 && (path.size() == tpl.size() || path[tpl.size()] == '/')) {
            current = mTemplateRoot;
            start = tpl.size() + 1;
            if (start >= path.size()) return current;
        } else {
            atRoots = true;
            start = 1;
        }
    } else {
        if (!base || base->destroyed()) return nullptr;
        current = base;
    }
    while (start <= path.size()) {
        const std::size_t end = path.find('/', start);
        const std::string seg = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (seg == ".") {
            // stays
        } else if (seg == "..") {
            if (atRoots) return nullptr;
            Transform* parent = current->transform().parent();
            if (!parent) {
                atRoots = true;
                current = nullptr;
            } else if (&parent->object() == mTemplateRoot) {
                return nullptr; // templates do not see each other by ".."
            } else {
                current = &parent->object();
            }
        } else {
            std::string name;
            int index;
            if (!parseSegment(seg, name, index)) return nullptr;
            current = atRoots ? nthNamed(mRoots, name, index) : nthNamed(current->transform().children(), name, index);
            atRoots = false;
            if (!current) return nullptr;
        }
        if (end == std::string::npos) break;
        start = end + 1;
        if (start == path.size()) break; // a trailing '/'
    }
    // A path that ends at the level of the roots, such as ".." from a root, names no object.
    return atRoots ? nullptr : current;
}

// Returns the first match in creation order that is active in the hierarchy, which leaves out
// objects created under the inactive template root.
SceneObject* Scene::findByName(const std::string& n) const {
    for (auto& o : mObjects)
        if (o->name == n && o->mActiveInHierarchy && !o->mDestroyed) return o.get();
    return nullptr;
}

SceneObject* Scene::findWithTag(const std::string& tag) const {
    for (auto& o : mObjects)
        if (o->tag == tag && o->mActiveInHierarchy && !o->mDestroyed) return o.get();
    return nullptr;
}

// Appends to out without clearing it, so the caller empties the list when it reuses one.
void Scene::findAllWithTag(const std::string& tag, std::vector<SceneObject*>& out) const {
    for (auto& o : mObjects)
        if (o->tag == tag && o->mActiveInHierarchy && !o->mDestroyed) out.push_back(o.get());
}

// ---- template copies ----

namespace {

using RefMap = std::unordered_map<const Referenceable*, Referenceable*>;

// A reference into the copied tree becomes the matching copy; one that points outside is kept, so
// the original and the copy share that target.
Referenceable* remap(Referenceable* r, const RefMap& map) {
    if (!r) return nullptr;
    auto it = map.find(r);
    return it == map.end() ? r : it->second;
}

// Leaves the target alone when the two fields are of different kinds. Plain values are assigned,
// while handles, handle lists and event targets go through remap() first.
void copyField(const FieldRef& from, FieldRef& to, const RefMap& map) {
    if (from.index() != to.index()) return;
    std::visit(
        [&](auto src) {
            using T = decltype(src);
            auto dst = std::get<T>(to);
            if constexpr (std::is_same_v<T, HandleField>) {
                Referenceable* r = remap(src.handle->target(), map);
                // A target that this field does not accept is stored as null.
                dst.handle->reset(r && dst.accepts(r) ? r : nullptr);
            } else if constexpr (std::is_same_v<T, HandleListField>) {
                const std::size_t n = src.size(src.list);
                dst.resize(dst.list, n);
                for (std::size_t i = 0; i < n; ++i) {
                    Referenceable* r = remap(src.at(src.list, i).target(), map);
                    dst.at(dst.list, i).reset(r && dst.accepts(r) ? r : nullptr);
                }
            } else if constexpr (std::is_same_v<T, EventField>) {
                // The bindings are copied whole and then redirected, so an event wired to a part
                // of the original reaches the same part of the copy.
                dst.event->bindings = src.event->bindings;
                for (auto& b : dst.event->bindings) b.target.reset(remap(b.target.target(), map));
            } else {
                *dst = *src;
            }
        },
        from);
}

} // namespace

// Builds the objects and components and records each pair, but leaves the component fields to
// instantiate(), since a field may refer to something further on in the tree. outRoot is set by
// the first call and kept by the recursive ones.
void Scene::copyTree(const SceneObject& src, Transform* parent,
                     std::vector<std::pair<const Referenceable*, Referenceable*>>& map,
                     std::vector<std::pair<Component*, Component*>>& comps, SceneObject*& outRoot) {
    SceneObject& dst = createObject(src.name, parent);
    if (!outRoot) outRoot = &dst;
    dst.tag = src.tag;
    dst.mLayer = src.mLayer;
    dst.mActiveSelf = src.mActiveSelf;
    // The parent's state is already final here, because parents are made before their children.
    dst.mActiveInHierarchy = src.mActiveSelf && (parent ? parent->object().mActiveInHierarchy : true);
    dst.mTransform.setLocalPosition(src.mTransform.localPosition());
    dst.mTransform.setLocalRotation(src.mTransform.localRotation());
    dst.mTransform.setLocalScale(src.mTransform.localScale());
    map.emplace_back(&src, &dst);
    for (auto& c : src.mComponents) {
        if (c->mDestroyed) continue;
        Component* copy = dst.addComponent(c->typeName());
        if (!copy) {
            Log::write(std::string("copy: component type '") + c->typeName() + "' is not registered; left out of " +
                       dst.path());
            continue;
        }
        copy->mEnabled = c->mEnabled;
        map.emplace_back(c.get(), copy);
        comps.emplace_back(c.get(), copy);
    }
    for (Transform* ch : src.mTransform.children()) copyTree(ch->object(), &dst.mTransform, map, comps, outRoot);
}

// Fills the fields only when the map covers the whole tree, and activates the copies last, through
// endBatch(), so that none becomes active with half its fields set. The original's local transform
// is kept under the new parent.
SceneObject& Scene::instantiate(const SceneObject& original, Transform* parent) {
    beginBatch();
    std::vector<std::pair<const Referenceable*, Referenceable*>> pairs;
    std::vector<std::pair<Component*, Component*>> comps;
    SceneObject* root = nullptr;
    copyTree(original, parent, pairs, comps, root);
    RefMap map(pairs.begin(), pairs.end());
    for (auto& [from, to] : comps) {
        // Paired by name: a component may describe a field only in some states.
        const FieldList a(*from), b(*to);
        for (const FieldList::Entry& e : a.entries())
            if (const FieldList::Entry* dst = b.entry(e.name)) {
                FieldRef d = dst->ref;
                copyField(e.ref, d, map);
                // A value that code pushed past the declared range is not passed on to the copy.
                if (clampField(d, dst->range))
                    Log::write(std::string("copy: ") + to->object().path() + ": " + to->typeName() + "." + e.name +
                               " was out of range (" + dst->range.text() + ") and was clamped");
            }
    }
    endBatch();
    return *root;
}

SceneObject& Scene::instantiate(const SceneObject& original, const glm::vec3& position, const glm::quat& rotation,
                                Transform* parent) {
    // Starting from depth 0, the inner call goes to 2 and its endBatch() only back to 1, so
    // activation waits until position and rotation are set.
    beginBatch();
    SceneObject& o = instantiate(original, parent);
    o.transform().setPositionAndRotation(position, rotation);
    endBatch();
    return o;
}

} // namespace sl
