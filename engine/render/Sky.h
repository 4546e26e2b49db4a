#pragma once

#include "engine/scene/Component.h"

namespace sl {

// A level's sky and fog, set in the level file (the sun is its Light). The first enabled Sky
// on an active object is used; without one the RenderSettings defaults apply. The sky's colours
// also light the scene: `top` and `horizon` give the ambient light from above, `ground` the
// light bounced from below.
class Sky : public Component {
    SL_COMPONENT(Sky)
public:
    Color top{{0.32f, 0.52f, 0.85f, 1.0f}};
    Color horizon{{0.75f, 0.84f, 0.92f, 1.0f}};
    Color ground{{0.35f, 0.33f, 0.3f, 1.0f}};
    bool fog = true;
    Color fogColor{{0.75f, 0.84f, 0.92f, 1.0f}}; // best equal to horizon, so far things melt into the sky
    float fogDensity = 0.006f; // per metre (exponential squared), >= 0
    // Between fogStart and fogEnd metres from the camera the fog closes in completely, whatever
    // the density, so the far edge of the ground is never seen. fogEnd <= fogStart: no such limit.
    float fogStart = 0.0f;
    float fogEnd = 0.0f;

    void describe(Describer& d) override;
    // The sky of a scene, or nullptr.
    static Sky* of(const Scene& scene);

protected:
    // Listed, in the order they were enabled, in the scene's EnabledSet<Sky, true>.
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    int mSetSlot = -1;
};

} // namespace sl
