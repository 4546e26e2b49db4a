#pragma once

#include <memory>
#include <string>

namespace sl {

class AnimatorController;

// A state name for callers that test it every frame: the animator finds the state once per
// controller and keeps its layer and index here, so that a frame's test compares two numbers
// instead of two names. Works with any animator; it looks again when the controller differs from
// the one it last saw (the controller is held weakly, so another one parsed where a freed one
// stood is never taken for it). Names stay for data, logs and the runner
// (AnimatorStateInfo::isName).
class AnimatorStateId {
public:
    explicit AnimatorStateId(std::string name) : mName(std::move(name)) {}
    const std::string& name() const { return mName; }

private:
    friend class Animator;
    std::string mName;
    std::weak_ptr<const AnimatorController> mController; // the controller mLayer and mIndex belong to
    int mLayer = -1;                                      // the layer they were found for
    int mIndex = -1;                                      // -1: that layer has no such state
};

} // namespace sl
