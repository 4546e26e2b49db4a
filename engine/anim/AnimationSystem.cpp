/*
 * Keeps the lists of enabled animators and rig constraints and runs them once per frame. All
 * animators finish before the first constraint is evaluated, so constraints work on the frame's
 * final animated pose.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animator.h"
#include "engine/anim/RigConstraint.h"

#include <algorithm>

namespace sl {

void AnimationSystem::add(Animator& a) {
    // A second entry would advance the animator twice in one frame, so duplicates are dropped.
    if (std::find(mAnimators.begin(), mAnimators.end(), Handle<Animator>(a)) == mAnimators.end()) mAnimators.emplace_back(a);
}
void AnimationSystem::remove(Animator& a) {
    mAnimators.erase(std::remove(mAnimators.begin(), mAnimators.end(), Handle<Animator>(a)), mAnimators.end());
}
void AnimationSystem::add(RigConstraint& c) {
    if (std::find(mConstraints.begin(), mConstraints.end(), Handle<RigConstraint>(c)) == mConstraints.end())
        mConstraints.emplace_back(c);
}
void AnimationSystem::remove(RigConstraint& c) {
    mConstraints.erase(std::remove(mConstraints.begin(), mConstraints.end(), Handle<RigConstraint>(c)), mConstraints.end());
}

void AnimationSystem::animate(float dt) {
    // Hooks may enable or disable animators while this runs: work on a copy.
    mAnimScratch = mAnimators;
    // The copy may hold components that an earlier hook disabled or destroyed, hence both checks.
    // One added meanwhile waits for the next frame.
    for (auto& h : mAnimScratch)
        if (Animator* a = h.get(); a && a->isActiveAndEnabled()) a->advance(dt);
    // Copied only now, so constraints enabled by animator hooks already count in this frame.
    mConstraintScratch = mConstraints;
    for (auto& h : mConstraintScratch)
        if (RigConstraint* c = h.get(); c && c->isActiveAndEnabled()) c->evaluate();
    // Drop handles of destroyed components.
    std::erase_if(mAnimators, [](const Handle<Animator>& h) { return !h.alive(); });
    std::erase_if(mConstraints, [](const Handle<RigConstraint>& h) { return !h.alive(); });
}

} // namespace sl
