/*
 * Takes a character from animation into ragdoll and back through three states. setRagdolled(true)
 * frees the bodies and stops the Animator; setRagdolled(false) records the fallen pose and starts
 * a get-up animation. lateUpdate then moves the root under the fallen body and fades the bones
 * from the recorded pose into the animated one. The start step has to come first, since it fills
 * the bodyParts, anim and agent that the later steps use.
 */
#include "game/player/RagdollHelper.h"

#include "game/core/RagdollSwitch.h"
#include "game/player/RagdollCharacter.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"

#include <glm/gtx/quaternion.hpp>

#include <algorithm>

namespace game {

void RagdollHelper::describe(sl::Describer& d) {
    d.field("agent", agent);
    d.field("state", state, {0, 2});
    d.field("ragdollToMotusBlendTime", ragdollToMotusBlendTime, {0, 60, "s"});
    d.field("motusToGetUpTransitionTime", motusToGetUpTransitionTime, {0, 60, "s"});
    d.field("ragdollingEndTime", ragdollingEndTime, {-1e9, 1e9, "s"});
    d.field("ragdolledHipPosition", ragdolledHipPosition, {-1e9, 1e9, "m"});
    d.field("ragdolledHeadPosition", ragdolledHeadPosition, {-1e9, 1e9, "m"});
    d.field("ragdolledFeetPosition", ragdolledFeetPosition, {-1e9, 1e9, "m"});
    d.field("anim", anim);
    d.op("ragdolled", [this](bool v) { setRagdolled(v); });
    d.op("Backto", [this] { Backto(); });
}

// Null when there is no Animator or the skeleton lacks the bone, so callers test the result.
sl::Transform* RagdollHelper::bone(int humanBone) const {
    sl::Animator* a = anim.get();
    return a ? a->getBoneTransform(sl::HumanBone(humanBone)) : nullptr;
}

void RagdollHelper::start() {
    RagdollSwitch::setBodiesKinematic(object(), true);
    bodyParts.clear();
    std::vector<sl::Transform*> stack{&transform()}, order;
    while (!stack.empty()) { // this object first, then depth first in child order
        sl::Transform* t = stack.back();
        stack.pop_back();
        order.push_back(t);
        // Pushing the children in reverse makes the first child pop first. A parent always
        // precedes its children in the list, which the blend in lateUpdate relies on.
        for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
    }
    // Kept for the character's life: sized to fit (every soldier has one).
    bodyParts.reserve(order.size());
    for (sl::Transform* t : order) bodyParts.push_back({&t->object(), {}, {}});
    agent = object().getComponent<RagdollCharacter>();
    anim = object().getComponent<sl::Animator>();
}

void RagdollHelper::setRagdolled(bool value) {
    if (value) {
        // A request during the blend back is ignored too, not only one while already ragdolled.
        if (state != animated) return;
        RagdollSwitch::setBodiesKinematic(object(), false);
        if (sl::Animator* a = anim.get()) a->setEnabled(false);
        state = ragdolled;
        return;
    }
    // Tested before anything changes, so a character that must stay down keeps its free bodies and
    // stopped Animator.
    if (RagdollCharacter* a = agent.get(); a && a->staysDown()) return;
    if (state != ragdolled) return;
    // The bodies stop being simulated before the Animator restarts; otherwise both would move the
    // same bones.
    RagdollSwitch::setBodiesKinematic(object(), true);
    ragdollingEndTime = scene().time().time();
    if (sl::Animator* a = anim.get()) a->setEnabled(true);
    state = blendToAnim;
    // The pose has to be stored now, while the bones still lie as they fell, because the Animator
    // soon overwrites them.
    for (BodyPart& p : bodyParts)
        if (sl::SceneObject* o = p.transform.get()) {
            p.storedRotation = o->transform().rotation();
            p.storedPosition = o->transform().position();
        }
    sl::Transform *lt = bone(int(sl::HumanBone::LeftToes)), *rt = bone(int(sl::HumanBone::RightToes));
    sl::Transform *head = bone(int(sl::HumanBone::Head)), *hips = bone(int(sl::HumanBone::Hips));
    if (lt && rt) ragdolledFeetPosition = 0.5f * (lt->position() + rt->position());
    if (head) ragdolledHeadPosition = head->position();
    if (hips) ragdolledHipPosition = hips->position();
    if (sl::Animator* a = anim.get()) {
        // Hips whose forward axis points upwards count as lying on the back; without a hips bone
        // the belly animation is chosen.
        if (hips && hips->forward().y > 0) a->setBool("GetUpFromBack", true);
        else a->setBool("GetUpFromBelly", true);
    }
}

void RagdollHelper::lateUpdate() {
    sl::Animator* a = anim.get();
    if (a) {
        // This comes before the state test, so a flag raised by setRagdolled is lowered in
        // whatever state the character is.
        a->setBool(mGetUpFromBelly, false);
        a->setBool(mGetUpFromBack, false);
    }
    if (state != blendToAnim) return;
    const float now = scene().time().time();
    sl::Transform* hips = bone(int(sl::HumanBone::Hips));
    sl::Transform& root = transform();
    // The root is only fitted during the short transition at the start; after that it stays put
    // while the bones blend.
    if (now <= ragdollingEndTime + motusToGetUpTransitionTime && hips) {
        // Shifts the root by the gap between the fallen and the animated hips. With the root at x
        // 2, animated hips at 3 and fallen hips at 5, the root goes to 4.
        glm::vec3 p = root.position() + (ragdolledHipPosition - hips->position());
        std::vector<sl::RaycastHit> hits;
        sl::Physics::raycastAll(scene(), p, glm::vec3(0, -1, 0), sl::PhysicsWorld::kMaxRayLength, hits);
        float h = 0; // the search starts from 0
        // The character's own colliders are skipped, or the root would be set on top of its own
        // body.
        for (const sl::RaycastHit& hit : hits)
            if (hit.transform && !hit.transform->isChildOf(root)) h = std::max(h, hit.point.y);
        p.y = h;
        root.setPosition(p);
        // Reduces a vector to its horizontal direction. A nearly vertical one gives zero, which
        // the dot tests below use to leave the rotation alone.
        auto flat = [](glm::vec3 v) {
            v.y = 0;
            const float l = glm::length(v);
            return l < 0.00001f ? glm::vec3(0.0f) : v / l;
        };
        sl::Transform *lf = bone(int(sl::HumanBone::LeftFoot)), *rf = bone(int(sl::HumanBone::RightFoot));
        sl::Transform* head = bone(int(sl::HumanBone::Head));
        if (lf && rf && head) {
            const glm::vec3 animated = flat(head->position() - 0.5f * (lf->position() + rf->position()));
            const glm::vec3 fallen = flat(ragdolledHeadPosition - ragdolledFeetPosition);
            if (glm::dot(animated, animated) > 0 && glm::dot(fallen, fallen) > 0) {
                // Turns the root so that the animated feet-to-head line points the way the fallen
                // body lies; multiplying from the left applies the turn in world space.
                const glm::quat turn = glm::rotation(animated, fallen);
                root.setRotation(glm::normalize(turn * root.rotation()));
            }
        }
    }
    // 1 is the fallen pose and 0 the animation. With the defaults 0.05 and 0.5, the value is 1 up
    // to 0.05 s, 0.5 at 0.3 s and 0 from 0.55 s.
    const float blend =
        std::clamp(1.0f - (now - ragdollingEndTime - motusToGetUpTransitionTime) / ragdollToMotusBlendTime, 0.0f, 1.0f);
    for (BodyPart& part : bodyParts) {
        sl::SceneObject* o = part.transform.get();
        // The root was placed above and must not be pulled back to its stored pose; parts without
        // the Enemy tag keep the animated pose.
        if (!o || o == &object() || !o->compareTag("Enemy")) continue;
        sl::Transform& t = o->transform();
        // Only the hips blend their position. The other bones follow their parents, so limb
        // lengths stay intact.
        if (&t == hips) t.setPosition(glm::mix(t.position(), part.storedPosition, blend));
        // Turning a parent also turns its children, so each part is set after its parent; at blend
        // 1 it then keeps exactly its stored rotation.
        t.setRotation(glm::slerp(t.rotation(), part.storedRotation, blend));
    }
    // The clamp yields exactly 0 at the end, so the equality test is reliable.
    if (blend == 0.0f) {
        state = animated;
        invoke([this] { Backto(); }, 3.0f);
    }
}

void RagdollHelper::Backto() {
    if (RagdollCharacter* a = agent.get()) a->gotUp();
}

} // namespace game
