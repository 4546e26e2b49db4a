#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/PhysicsWorldInternal.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/HookGuard.h"
#include "engine/scene/Log.h"

#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <optional>
#include <utility>

namespace sl {

// ---- the step ----

void PhysicsWorld::queueMove(BodyRec& b) {
    if (b.moveQueued) return;
    b.moveQueued = true;
    mMoves.push_back(&b);
}

void PhysicsWorld::pushBodyPose(BodyRec& r) {
    const Transform& t = r.body->transform();
    if (!finitePose(t)) {
        Log::write("physics: " + r.body->object().path() + " was moved to a non-finite pose; body left where it was");
        return;
    }
    btRigidBody& rb = *r.rb;
    rb.setWorldTransform(poseOf(t));
    if (!r.kinematic) {
        recoverFromPenetration(r);
        rb.setInterpolationWorldTransform(rb.getWorldTransform());
        rb.activate(true);
    }
    // Bullet refreshes the bounds of active objects in the step; a body out of the world (or
    // asleep as a kinematic body never is) is refreshed when it joins.
    for (ColliderRec* c : r.triggers)
        if (c->object) c->object->setWorldTransform(rb.getWorldTransform() * c->local);
    r.preStepVelocity = rb.getLinearVelocity();
}

// A body that game code moves by its transform (a character walking by translation) is pushed
// back out of the walls it was moved into, at once, as a character controller does. Bullet alone
// takes a deep overlap out only a little per step, so a character walking into a wall thinner
// than itself went on into it until it came out on the far side. The overlaps are read from the
// contacts the body already has with static geometry (the world's contact manifolds, brought to
// the new pose), so this costs no query and allocates nothing; a wall touched for the first time
// is met by the solver in the step, and from then on its contact is here.
void PhysicsWorld::recoverFromPenetration(BodyRec& r) {
    constexpr btScalar kSolverOverlap = 0.08f; // metres: a shallow overlap is the solver's, as for any resting contact
    if (!r.inWorld || r.solids.empty()) return;
    btRigidBody& rb = *r.rb;
    btDispatcher& dispatcher = *mParts->world.getDispatcher();
    for (int pass = 0; pass < 4; ++pass) {
        btScalar depth = 0;
        btVector3 out(0, 0, 0);
        for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* a = m->getBody0();
            const btCollisionObject* b = m->getBody1();
            if (a != &rb && b != &rb) continue;
            const btCollisionObject* other = a == &rb ? b : a;
            if (!other->isStaticObject() || !other->hasContactResponse()) continue;
            m->refreshContactPoints(a->getWorldTransform(), b->getWorldTransform());
            for (int k = 0; k < m->getNumContacts(); ++k) {
                const btManifoldPoint& cp = m->getContactPoint(k);
                btVector3 nrm = a == &rb ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
                // Floors, slopes, ceilings and the edges a body stands on stay with the solver:
                // only a face beside the body (a wall against its side) pushes it, and only sideways.
                if (cp.getDistance() < -depth && std::fabs(nrm.y()) < 0.25f) {
                    nrm.setY(0);
                    nrm.normalize();
                    depth = -cp.getDistance();
                    out = nrm;
                }
            }
        }
        const btScalar excess = depth - kSolverOverlap;
        if (excess <= 0) return;
        btTransform w = rb.getWorldTransform();
        w.setOrigin(w.getOrigin() + out * excess);
        rb.setWorldTransform(w);
        Transform& t = r.body->transform();
        mWritingBack = &t;
        t.setPosition(toGlm(w.getOrigin()));
        mWritingBack = nullptr;
        t.clearMoved();
    }
}

void PhysicsWorld::colliderMoved(ColliderRec& r, std::vector<ColliderRec*>& rebuild) {
    if (!r.assigned) return;
    Collider& col = *r.collider;
    Transform& t = col.transform();
    if (t.lossyScale() != r.scale) {
        rebuild.push_back(&r);
        return;
    }
    if (r.failed) return;
    if (r.body) {
        if (&t == &r.body->body->transform() || !finitePose(t)) return;
        const btTransform local = poseOf(r.body->body->transform()).inverse() * colliderPose(col);
        if (local == r.local) return;
        if (!r.object && !r.body->compound && nearlySame(local, r.local)) return; // moved with its body
        r.local = local;
        if (r.object) {
            r.object->setWorldTransform(r.body->rb->getWorldTransform() * r.local);
        } else if (r.body->compound && r.childIndex >= 0) {
            r.body->compound->updateChildTransform(r.childIndex, local, true);
        } else {
            rebuildBody(*r.body); // a lone shape moved off the body's origin needs a compound
        }
    } else if (r.object) {
        if (r.merged) unmerge(r, true); // moved static geometry stands on its own from now on
        if (!finitePose(t)) {
            Log::write("physics: " + col.object().path() + " was moved to a non-finite pose; collider left where it was");
            return;
        }
        r.object->setWorldTransform(colliderPose(col));
        mParts->world.updateSingleAabb(r.object.get()); // static: Bullet does not look at it
    }
}

void PhysicsWorld::preStep() {
    // Changed shapes or triggers: rebuild those colliders. (Shape fields are plain fields, so
    // they are compared; a changed scale arrives as a move.)
    for (auto& c : mColliders) {
        ColliderRec& r = *c;
        if (!r.assigned) continue;
        const Collider& col = *r.collider;
        if (col.isTrigger != r.trigger || col.shapeParams() != r.params) {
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
    // Pending moves of kinematic (and teleports of dynamic) bodies become transform moves.
    for (BodyRec* r : mMoves) {
        r->moveQueued = false;
        if (!r->hasMove && !r->hasRotate) continue;
        Transform& t = r->body->transform();
        t.setPositionAndRotation(r->hasMove ? r->movePos : t.position(), r->hasRotate ? r->moveRot : t.rotation());
        r->hasMove = r->hasRotate = false;
    }
    mMoves.clear();
    // Bodies that simulated in the last step: their velocity before this one (for contacts).
    for (BodyRec* r : mActive) r->preStepVelocity = r->rb->getLinearVelocity();
    // Transforms that game code (or a parent) moved go into their bodies and colliders.
    std::vector<ColliderRec*>& rebuild = mRebuildScratch;
    rebuild.clear();
    for (std::size_t i = 0; i < mMoved.size(); ++i) {
        TransformLink& l = *mMoved[i];
        l.queued = false;
        l.transform->clearMoved();
        if (l.body) pushBodyPose(*l.body);
        for (ColliderRec* c : l.colliders) colliderMoved(*c, rebuild);
    }
    mMoved.clear();
    for (ColliderRec* c : rebuild) {
        detachCollider(*c);
        assignCollider(*c);
    }
    if (!rebuild.empty()) flush();
    refreshMerged();
}

void PhysicsWorld::postStep() {
    // Bodies Bullet moved write back, parents before children so that each child's local pose
    // is taken against its parent's new pose.
    mWriteOrder.clear();
    for (BodyRec* r : mWritten) {
        r->written = false;
        if (r->inWorld && !r->kinematic)
            mWriteOrder.emplace_back((std::uint64_t(depthOf(r->body->transform())) << 32) | mWriteOrder.size(), r);
    }
    mActive.swap(mWritten);
    mWritten.clear();
    // By depth, then in Bullet's order (a plain sort on the combined key needs no buffer).
    std::sort(mWriteOrder.begin(), mWriteOrder.end(), [](auto& x, auto& y) { return x.first < y.first; });
    for (auto& [d, r] : mWriteOrder) {
        (void)d;
        btRigidBody& rb = *r->rb;
        const btTransform& w = rb.getWorldTransform();
        const glm::vec3 p = toGlm(w.getOrigin());
        const glm::quat q = toGlm(w.getRotation());
        if (!finite3(p) || !std::isfinite(q.w) || !finite3(toGlm(rb.getLinearVelocity()))) {
            if (!std::exchange(r->divergeLogged, true))
                Log::write("physics: " + r->body->object().path() +
                           " diverged; reset to its last pose at rest (further resets of it are not logged)");
            rb.setWorldTransform(poseOf(r->body->transform()));
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
            continue;
        }
        Transform& t = r->body->transform();
        mWritingBack = &t;
        t.setPositionAndRotation(p, glm::normalize(q));
        mWritingBack = nullptr;
        t.clearMoved();
        for (ColliderRec* c : r->triggers)
            if (c->object) {
                c->object->setWorldTransform(w * c->local);
                mParts->world.updateSingleAabb(c->object.get());
            }
    }
}

void PhysicsWorld::transformMoved(Transform& t) {
    if (&t == mWritingBack) return; // the step's own write-back, not a move to push
    auto* l = static_cast<TransformLink*>(t.watchData());
    if (l->queued) return;
    l->queued = true;
    mMoved.push_back(l);
}

void PhysicsWorld::forgetPairsOf(const btCollisionObject* o) {
    if (!o) return;
    for (std::size_t i = 0; i < mPairs.size(); ++i) {
        Pair& p = mPairs[i];
        if (p.objectA == o || p.objectB == o) {
            p.objectA = p.objectB = nullptr;
            mPairObjects[i] = {nullptr, nullptr};
        }
    }
}

bool PhysicsWorld::collectPairs(std::vector<Pair>& out) {
    // Pairs whose objects both sleep are as they were: kept without looking at their manifolds.
    auto asleep = [](const Pair& p) {
        return p.objectA && p.objectB && !p.objectA->isActive() && !p.objectB->isActive();
    };
    std::size_t carried = 0;
    for (const auto& [a, b] : mPairObjects) carried += a && b && !a->isActive() && !b->isActive();
    std::vector<Pair>& found = mFound;
    found.clear();
    btDispatcher& d = *mParts->world.getDispatcher();
    auto velocityOf = [](const Owner& o) {
        if (!o.body) return btVector3(0, 0, 0);
        return o.body->kinematic ? o.body->rb->getLinearVelocity() : o.body->preStepVelocity;
    };
    for (int i = 0, n = d.getNumManifolds(); i < n; ++i) {
        const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0) continue;
        if (!m->getBody0()->isActive() && !m->getBody1()->isActive()) continue; // carried above
        const Owner oa = ownerOf(m->getBody0()), ob = ownerOf(m->getBody1());
        const bool trigger = (oa.collider && oa.collider->trigger) || (ob.collider && ob.collider->trigger);
        const std::size_t first = found.size(); // a collider pair lives in one manifold
        for (int k = 0; k < count; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            if (trigger && pt.getDistance() > 0) continue; // triggers report real overlap only
            ColliderRec* ca = colliderOf(m->getBody0(), pt.m_index0);
            ColliderRec* cb = colliderOf(m->getBody1(), pt.m_index1);
            if (!ca || !cb) continue;
            bool swap = ca->order > cb->order;
            const PairKey key = swap ? PairKey{cb->order, ca->order, trigger} : PairKey{ca->order, cb->order, trigger};
            auto it = std::find_if(found.begin() + long(first), found.end(), [&](const Pair& p) { return p.key == key; });
            if (it == found.end()) {
                Pair p;
                p.key = key;
                p.a = swap ? cb->collider : ca->collider;
                p.b = swap ? ca->collider : cb->collider;
                p.objectA = swap ? m->getBody1() : m->getBody0();
                p.objectB = swap ? m->getBody0() : m->getBody1();
                p.trigger = trigger;
                const btVector3 rel = velocityOf(ob) - velocityOf(oa); // b's minus a's in manifold order
                p.relVelocity = toGlm(swap ? -rel : rel);
                found.push_back(p);
                it = found.end() - 1;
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
    if (found.empty() && carried == mPairs.size()) return false; // everything asleep: no change
    auto byKey = [](const Pair& x, const Pair& y) { return x.key < y.key; };
    std::sort(found.begin(), found.end(), byKey);
    found.erase(std::unique(found.begin(), found.end(), [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                found.end());
    if (carried == 0) {
        out.swap(found);
        return true;
    }
    // The carried pairs are sorted already: merge the two runs (a key in both is one pair).
    std::vector<Pair>& kept = mPairScratch;
    kept.clear();
    for (const Pair& p : mPairs)
        if (asleep(p)) kept.push_back(p);
    std::merge(kept.begin(), kept.end(), found.begin(), found.end(), std::back_inserter(out), byKey);
    out.erase(std::unique(out.begin(), out.end(), [](const Pair& x, const Pair& y) { return x.key == y.key; }), out.end());
    return true;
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

    std::vector<Pair>& now = mPairNext;
    now.clear();
    if (!collectPairs(now)) return; // every pair as it was
    auto byKey = [](const Pair& x, const Pair& y) { return x.key < y.key; };
    mBegun.clear();
    mEnded.clear();
    std::set_difference(now.begin(), now.end(), mPairs.begin(), mPairs.end(), std::back_inserter(mBegun), byKey);
    std::set_difference(mPairs.begin(), mPairs.end(), now.begin(), now.end(), std::back_inserter(mEnded), byKey);
    // The old list becomes the next step's scratch, so steady steps allocate nothing.
    mPairs.swap(mPairNext);
    mPairObjects.clear();
    for (const Pair& p : mPairs) mPairObjects.emplace_back(p.objectA, p.objectB);
    if (!mBegun.empty() || !mEnded.empty()) deliver(mBegun, mEnded);
}

namespace {

void hookTargets(const Collider& c, std::vector<Handle<Behaviour>>& out) {
    out.clear();
    auto add = [&](const SceneObject& o) {
        for (auto& comp : o.components())
            if (Behaviour* b = comp->asBehaviour()) out.emplace_back(b);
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
    std::vector<Handle<Behaviour>>& targets = mTargets;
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
