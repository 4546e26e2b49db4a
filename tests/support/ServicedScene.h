#pragma once

#include "engine/assets/EngineServices.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"

namespace sltest {

struct OwnServicedRuntime {
    sl::Runtime ownRuntime;
    OwnServicedRuntime() { sl::EngineServices::provide(ownRuntime); }
};

// A scene with a runtime of its own that holds every engine service (a preference store in
// memory, the display settings, ...), for the tests of code that reaches them: each fixture
// starts from fresh services instead of resetting shared ones. The runtime is built first and
// goes last.
class ServicedScene : public OwnServicedRuntime, public sl::Scene {
public:
    ServicedScene() : sl::Scene(ownRuntime) {}
};

} // namespace sltest
