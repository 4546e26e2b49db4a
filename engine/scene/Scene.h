#pragma once

#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneSystem.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace sl {

class Behaviour;
class Component;

// One loaded level: its objects, its systems and its routines, and the frame that drives them.
// It reaches the shared services through the runtime it was built in, which must outlive it.
class Scene {
public:
    explicit Scene(Runtime& runtime);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    std::string name;

    // The runtime this scene belongs to, and its services.
    Runtime& runtime() const { return mRuntime; }
    // The game clock (seconds).
    Clock& time() const { return mRuntime.time(); }
    // The preference store (settings and progress).
    PrefStore& prefs() const { return mRuntime.prefs(); }
    // The named input actions and their bindings.
    InputActions& actions() const { return mRuntime.actions(); }

    SceneObject& createObject(const std::string& name, Transform* parent = nullptr);
    // Deferred to the end of the frame, or after `delaySeconds` of scaled time. Children go too.
    void destroy(SceneObject& o, float delaySeconds = 0);
    void destroy(Component& c, float delaySeconds = 0);

    // "/Root/Child[1]/Leaf": names from the roots; [i] picks the i-th of equal names (from 0).
    // "/#templates/Name" reaches the templates; "./X", "../X" and "." are relative to `base`.
    // Inactive objects are found too, destroyed ones never. nullptr when there is none.
    SceneObject* find(const std::string& path, SceneObject* base = nullptr) const;
    // The first active object with this name anywhere, or nullptr.
    SceneObject* findByName(const std::string& name) const;
    SceneObject* findWithTag(const std::string& tag) const;
    // The first active object with this tag for which accept(SceneObject&) is true, in the order
    // findAllWithTag lists them; nullptr when there is none. Allocates nothing.
    template <class F>
    SceneObject* findWithTag(const std::string& tag, F&& accept) const {
        for (auto& o : mObjects)
            if (o->tag == tag && o->mActiveInHierarchy && !o->mDestroyed && accept(*o)) return o.get();
        return nullptr;
    }
    void findAllWithTag(const std::string& tag, std::vector<SceneObject*>& out) const;
    const std::vector<SceneObject*>& roots() const { return mRoots; }
    std::size_t objectCount() const { return mObjects.size(); }

    // Deep copy of an object tree. Every handle inside the copy that pointed into the original
    // tree points at the matching copy; handles that pointed outside stay as they were.
    SceneObject& instantiate(const SceneObject& original, Transform* parent = nullptr);
    SceneObject& instantiate(const SceneObject& original, const glm::vec3& position, const glm::quat& rotation,
                             Transform* parent = nullptr);
    // Inactive holder of the level's templates; not a root, not found by find().
    SceneObject& templateRoot() { return *mTemplateRoot; }

    // While a batch is open (loading), the created hooks wait until endBatch, so that every
    // field and reference is set first.
    void beginBatch() { ++mBatchDepth; }
    void endBatch();

    // One frame: input systems, started, fixed steps, update, routines, animation,
    // after-animation hooks and cameras, rendering, end-of-frame routines, destruction.
    // realDt is the real frame time in seconds.
    void tick(float realDt);

    RoutineScheduler& routines() { return mRoutines; }

    // Frame profiling: while on, tick() adds the time of each of its parts (hook kinds,
    // routines, destruction, and each system's steps) to the costs below. Off by default; off,
    // it costs one test per part.
    struct Cost {
        std::string name;  // "update hooks", "PhysicsWorld", ...
        double ms = 0;     // milliseconds per profiled frame
    };
    void setProfiling(bool on);
    bool profiling() const { return mProfiling; }
    // Clears the sums.
    void resetCosts();
    long profiledFrames() const { return mProfiledFrames; }
    // Every part with its average cost per profiled frame, in frame order, systems after the
    // hooks (writes into `out`, which keeps its storage).
    void costs(std::vector<Cost>& out) const;

    template <class T>
    T& system() {
        for (auto& [type, s] : mSystems)
            if (type == std::type_index(typeid(T))) return static_cast<T&>(*s);
        auto s = std::make_unique<T>(*this);
        T& ref = *s;
        addSystem(std::type_index(typeid(T)), std::move(s));
        return ref;
    }
    template <class T>
    T* findSystem() const {
        for (auto& [type, s] : mSystems)
            if (type == std::type_index(typeid(T))) return static_cast<T*>(s.get());
        return nullptr;
    }

    // Behaviours in creation order (including disabled ones).
    const std::vector<Behaviour*>& behaviours() const { return mBehaviours; }
    // How many times the layer of an object of this scene has changed (systems that cache
    // layers compare it).
    std::uint64_t layerChanges() const { return mLayerChanges; }
    // Destroys every object now (used when a level is unloaded).
    void clear();

private:
    friend class SceneObject;
    friend class Component;
    void addSystem(std::type_index type, std::unique_ptr<SceneSystem> s);
    void onComponentAttached(Component& c);
    void onReparented(SceneObject& o);
    void wake(Component& c);
    void runStarts();
    void processDestroy();
    void processDelayedDestroy();
    void collectDoomed(SceneObject& o, std::vector<SceneObject*>& out);
    void freeObjects(std::vector<SceneObject*>& doomed);
    void copyTree(const SceneObject& src, Transform* parent, std::vector<std::pair<const Referenceable*, Referenceable*>>& map,
                  std::vector<std::pair<Component*, Component*>>& comps, SceneObject*& outRoot);

    Runtime& mRuntime;
    std::vector<std::unique_ptr<SceneObject>> mObjects;
    std::vector<SceneObject*> mRoots;
    std::vector<Behaviour*> mBehaviours;
    std::vector<Behaviour*> mStartQueue;
    std::vector<Component*> mBatchCreated;
    std::vector<HandleTable::Id> mPendingObjects;
    std::vector<HandleTable::Id> mPendingComponents;
    struct DelayedDestroy {
        HandleTable::Id target;
        double due;
    };
    std::vector<DelayedDestroy> mDelayedDestroy;
    std::vector<SceneObject*> mTreeScratch, mDoomedScratch;
    std::vector<HandleTable::Id> mObjectsScratch, mComponentsScratch, mDueScratch;
    std::vector<std::pair<std::type_index, std::unique_ptr<SceneSystem>>> mSystems;
    std::vector<SceneSystem*> mSystemOrder;
    RoutineScheduler mRoutines;
    enum Part { kStartHooks, kPhysicsHooks, kUpdateHooks, kRoutines, kLateHooks, kEndOfFrame, kDestruction, kParts };
    double mPartNs[kParts] = {};
    long mProfiledFrames = 0;
    bool mProfiling = false;
    SceneObject* mTemplateRoot = nullptr;
    double mFixedAccumulator = 0;
    int mBatchDepth = 0;
    std::uint64_t mLayerChanges = 0;
};

} // namespace sl
