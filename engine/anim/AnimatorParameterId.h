#pragma once

#include <string>

namespace sl {

class AnimatorController;

// A parameter name for callers that set it every frame: the animator looks the name up once per
// controller and keeps the slot here, so that a frame's set is a pointer compare instead of a
// search by name. Works with any animator; it looks again when the controller differs from the
// one it last saw. The string overloads of Animator stay for data, events and the runner.
class AnimatorParameterId {
public:
    explicit AnimatorParameterId(std::string name) : mName(std::move(name)) {}
    const std::string& name() const { return mName; }

private:
    friend class Animator;
    std::string mName;
    const AnimatorController* mController = nullptr; // the controller mIndex belongs to
    int mIndex = -1;                                 // -1: the controller has no such parameter
};

} // namespace sl
