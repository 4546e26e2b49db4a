#pragma once

#include "engine/nav/NavBuildSettings.h"
#include "engine/scene/Component.h"

namespace sl {

// Level data: how the level's navigation mesh is baked. One per level, anywhere in the scene;
// without one the defaults of NavBuildSettings apply. Read when the mesh is baked.
class NavMeshSettings : public Component {
    SL_COMPONENT(NavMeshSettings)
public:
    NavBuildSettings settings;
    void describe(Describer& d) override;
};

} // namespace sl
