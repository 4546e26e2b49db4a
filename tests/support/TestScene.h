#pragma once

#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"

namespace sltest {

struct OwnRuntime {
    sl::Runtime runtime;
};

// A scene with a runtime of its own: every test fixture starts from a fresh clock (and the
// other services) instead of resetting shared ones. The runtime is built first and goes last.
class TestScene : public OwnRuntime, public sl::Scene {
public:
    TestScene() : sl::Scene(OwnRuntime::runtime) {}
};

} // namespace sltest
