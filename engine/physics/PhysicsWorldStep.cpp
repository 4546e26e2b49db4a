#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/PhysicsWorldInternal.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/HookGuard.h"
#include "engine/scene/Log.h"

#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <optional>

namespace sl {

// ---- the step ----

void PhysicsWorld::preStep() {
    // Changed shapes, triggers or scale: rebuild those colliders.
    for (auto& c : mColliders) {
        ColliderRec& r = *c;
        if (!r.assigned) continue;
        const Collider& col = *r.collider;
        if (col.isTrigger != r.trigger || col.shapeParams() != r.params || col.transform().lossyScale() != r.scale) {
            detachCollider(r);
            assignCollider(r);
        }
    }
    flush();
    for (auto& b : mBodies) {
        BodyRec& r = *b;
        if (r.shapeDirty) rebuildBody(r);
        syncBodySettings(r);
    }
    // Transforms moved by game code go into the bodies.
    for (auto& b : mBodies) {
        BodyRec& r = *b;
        Transform& t = r.body->transform();
        if (r.hasMove || r.hasRotate) {
            t.setPositionAndRotation(r.hasMove ? r.movePos : t.position(), r.hasRotate ? r.moveRot : t.rotation());
            r.hasMove = r.hasRotate = false;
        }
        if (t.hasChanged) {
            t.hasChanged = false;
            if (!finitePose(t)) {
                Log::write("physics: " + r.body->object().path() + " was moved to a non-finite pose; body left where it was");
                continue;
            }
            btRigidBody& rb = *r.rb;
            rb.setWorldTransform(poseOf(t));
            if (!r.kinematic) {
                rb.setInterpolationWorldTransform(rb.getWorldTransform());
                rb.activate(true);
            }
            if (r.inWorld) mParts->world.updateSingleAabb(&rb);
        }
        r.preStepVelocity = r.rb->getLinearVelocity();
    }
    // Colliders: child poses inside bodies, static pieces that moved, triggers that follow bodies.
    for (auto& c : mColliders) {
        ColliderRec& r = *c;
        if (!r.assigned || r.failed) continue;
        Transform& t = r.collider->transform();
        if (r.body) {
            if (t.hasChanged && &t != &r.body->body->transform() && finitePose(t)) {
                const btTransform local = r.body->rb->getWorldTransform().inverse() * colliderPose(*r.collider);
                if (!(local == r.local)) {
                    r.local = local;
                    if (!r.object && r.body->compound && r.childIndex >= 0)
                        r.body->compound->updateChildTransform(r.childIndex, local, true);
                }
            }
            if (&t != &r.body->body->transform()) t.hasChanged = false;
            if (r.object) {
                r.object->setWorldTransform(r.body->rb->getWorldTransform() * r.local);
                mParts->world.updateSingleAabb(r.object.get());
            }
        } else if (r.object && t.hasChanged) {
            t.hasChanged = false;
            if (!finitePose(t)) {
                Log::write("physics: " + r.collider->object().path() + " was moved to a non-finite pose; collider left where it was");
                continue;
            }
            r.object->setWorldTransform(colliderPose(*r.collider));
            mParts->world.updateSingleAabb(r.object.get());
        }
    }
}

void PhysicsWorld::postStep() {
    // Simulated bodies write back, parents before children so that each child's local pose is
    // taken against its parent's new pose.
    std::vector<std::pair<int, BodyRec*>> moved;
    for (auto& b : mBodies)
        if (b->inWorld && !b->kinematic && b->rb->isActive()) moved.emplace_back(depthOf(b->body->transform()), b.get());
    std::stable_sort(moved.begin(), moved.end(), [](auto& x, auto& y) { return x.first < y.first; });
    for (auto& [d, r] : moved) {
        (void)d;
        btRigidBody& rb = *r->rb;
        const btTransform& w = rb.getWorldTransform();
        const glm::vec3 p = toGlm(w.getOrigin());
        const glm::quat q = toGlm(w.getRotation());
        if (!finite3(p) || !std::isfinite(q.w) || !finite3(toGlm(rb.getLinearVelocity()))) {
            Log::write("physics: " + r->body->object().path() + " diverged; reset to its last pose at rest");
            rb.setWorldTransform(poseOf(r->body->transform()));
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
            continue;
        }
        Transform& t = r->body->transform();
        t.setPositionAndRotation(p, glm::normalize(q));
        t.hasChanged = false;
    }
    for (auto& b : mBodies)
        for (ColliderRec* c : b->triggers)
            if (c->object) {
                c->object->setWorldTransform(b->rb->getWorldTransform() * c->local);
                mParts->world.updateSingleAabb(c->object.get());
            }
}

void PhysicsWorld::collectPairs(std::vector<Pair>& out) {
    btDispatcher& d = *mParts->world.getDispatcher();
    auto velocityOf = [](const Owner& o) {
        if (!o.body) return btVector3(0, 0, 0);
        return o.body->kinematic ? o.body->rb->getLinearVelocity() : o.body->preStepVelocity;
    };
    for (int i = 0, n = d.getNumManifolds(); i < n; ++i) {
        const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0) continue;
        const Owner oa = ownerOf(m->getBody0()), ob = ownerOf(m->getBody1());
        const bool trigger = (oa.collider && oa.collider->trigger) || (ob.collider && ob.collider->trigger);
        const std::size_t first = out.size(); // a collider pair lives in one manifold
        for (int k = 0; k < count; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            if (trigger && pt.getDistance() > 0) continue; // triggers report real overlap only
            ColliderRec* ca = colliderOf(m->getBody0(), pt.m_index0);
            ColliderRec* cb = colliderOf(m->getBody1(), pt.m_index1);
            if (!ca || !cb) continue;
            bool swap = keyOf(ca->collider) > keyOf(cb->collider);
            const PairKey key = swap ? PairKey{keyOf(cb->collider), keyOf(ca->collider), trigger}
                                     : PairKey{keyOf(ca->collider), keyOf(cb->collider), trigger};
            auto it = std::find_if(out.begin() + long(first), out.end(), [&](const Pair& p) { return p.key == key; });
            if (it == out.end()) {
                Pair p;
                p.key = key;
                p.a = swap ? cb->collider : ca->collider;
                p.b = swap ? ca->collider : cb->collider;
                p.trigger = trigger;
                const btVector3 rel = velocityOf(ob) - velocityOf(oa); // b's minus a's in manifold order
                p.relVelocity = toGlm(swap ? -rel : rel);
                out.push_back(p);
                it = out.end() - 1;
            }
            if (it->count < 4) {
                // Manifold normal points from body1 towards body0; stored from pair b towards pair a.
                const btVector3 n = swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
                it->points[it->count] = toGlm((pt.m_positionWorldOnA + pt.m_positionWorldOnB) * 0.5f);
                it->normals[it->count] = toGlm(n);
                it->separations[it->count] = pt.getDistance();
                ++it->count;
            }
        }
    }
    std::sort(out.begin(), out.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
    out.erase(std::unique(out.begin(), out.end(), [](const Pair& x, const Pair& y) { return x.key == y.key; }), out.end());
}

void PhysicsWorld::physicsStep(float dt) {
    if (!std::isfinite(dt) || dt <= 0) {
        Log::write("physics: step of " + std::to_string(dt) + " s refused");
        return;
    }
    if (mDelivering) {
        Log::write("physics: step requested from inside a contact hook; refused");
        return;
    }
    if (dt > 0.1f) dt = 0.1f;
    preStep();
    driveVehicles(dt);
    mParts->world.stepSimulation(dt, 0);
    ++mStepCount;
    postStep();

    std::vector<Pair> now;
    now.reserve(mPairs.size() + 8);
    collectPairs(now);
    std::vector<Pair> begun, ended;
    std::set_difference(now.begin(), now.end(), mPairs.begin(), mPairs.end(), std::back_inserter(begun),
                        [](const Pair& x, const Pair& y) { return x.key < y.key; });
    std::set_difference(mPairs.begin(), mPairs.end(), now.begin(), now.end(), std::back_inserter(ended),
                        [](const Pair& x, const Pair& y) { return x.key < y.key; });
    mPairs.swap(now);
    if (!begun.empty() || !ended.empty()) deliver(begun, ended);
}

namespace {

void hookTargets(const Collider& c, std::vector<Handle<Behaviour>>& out) {
    out.clear();
    auto add = [&](const SceneObject& o) {
        for (auto& comp : o.components())
            if (auto* b = dynamic_cast<Behaviour*>(comp.get())) out.emplace_back(b);
    };
    add(c.object());
    if (RigidBody* rb = c.attachedRigidbody(); rb && &rb->object() != &c.object()) add(rb->object());
}

Collision describeFrom(const Collider* other, const Collider& self, const glm::vec3& rel, int count,
                       const std::array<glm::vec3, 4>& points, const std::array<glm::vec3, 4>& normals,
                       const std::array<float, 4>& seps, float normalSign) {
    Collision c;
    c.thisCollider = const_cast<Collider*>(&self);
    if (other) {
        c.collider = const_cast<Collider*>(other);
        RigidBody* rb = other->attachedRigidbody();
        c.rigidbody = rb;
        c.gameObject = rb ? &rb->object() : &other->object();
    }
    c.relativeVelocity = rel;
    c.contactCount = count;
    for (int i = 0; i < count; ++i) c.contacts[i] = ContactPoint{points[i], normals[i] * normalSign, seps[i]};
    return c;
}

} // namespace

void PhysicsWorld::deliver(const std::vector<Pair>& begun, const std::vector<Pair>& ended) {
    mDelivering = true;
    std::vector<Handle<Behaviour>> targets;
    auto send = [&](const Pair& p, bool begin) {
        Collider* a = p.a.get();
        Collider* b = p.b.get();
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? a : b;
            Collider* other = side == 0 ? b : a;
            if (!self || (begin && !self->isActiveAndEnabled())) continue;
            if (p.trigger && !other) continue; // a trigger hook needs the other collider
            hookTargets(*self, targets);
            if (p.trigger) {
                for (auto& h : targets) {
                    Behaviour* beh = h.get();
                    Collider* o = side == 0 ? p.b.get() : p.a.get();
                    if (!beh || !beh->activeForHooks() || !o) continue;
                    HookGuard::run(*beh, begin ? "trigger enter" : "trigger exit",
                                   [&] { begin ? beh->onTriggerEnter(*o) : beh->onTriggerExit(*o); });
                }
            } else {
                // Relative velocity: the other's minus ours; normals from the other towards us.
                const Collision c = describeFrom(other, *self, side == 0 ? p.relVelocity : -p.relVelocity, p.count,
                                                 p.points, p.normals, p.separations, side == 0 ? 1.0f : -1.0f);
                for (auto& h : targets) {
                    Behaviour* beh = h.get();
                    if (!beh || !beh->activeForHooks()) continue;
                    HookGuard::run(*beh, begin ? "contact begin" : "contact end",
                                   [&] { begin ? beh->onCollisionEnter(c) : beh->onCollisionExit(c); });
                }
            }
            a = p.a.get(); // a hook may have destroyed either side
            b = p.b.get();
        }
    };
    for (const Pair& p : ended) send(p, false);
    for (const Pair& p : begun) send(p, true);
    mDelivering = false;
}

} // namespace sl
