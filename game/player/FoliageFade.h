#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

#include <vector>

namespace sl {
class MeshRenderer;
}

namespace game {

// Keeps tree crowns from filling the third-person view: a crown (the round leaves beside a trunk
// tagged "Tree") that the main camera is inside or close to, or that hides the line from the
// camera to `lookAt`, is drawn see-through until the camera is clear of it again. Crowns carry no
// colliders (bullets and walkers pass through leaves), so the camera's collision does not see
// them. The crowns are found on the first frame.
class FoliageFade : public sl::Behaviour {
    SL_COMPONENT(FoliageFade)
public:
    sl::Handle<sl::SceneObject> lookAt;  // level data: what the camera looks at (the player's head)
    float margin = 0.6f;                  // metres added round each crown
    float alpha = 0.25f;                  // 0..1, the faded crown's opacity

    void describe(sl::Describer& d) override;
    // How many crowns are faded now.
    int faded() const;

protected:
    void start() override;
    void lateUpdate() override;

private:
    struct Crown {
        sl::Handle<sl::MeshRenderer> renderer;
        float opacity = 1.0f;
        bool transparent = false;
        bool faded = false;
    };
    void fade(Crown& c, bool on);
    std::vector<Crown> mCrowns;
};

} // namespace game
