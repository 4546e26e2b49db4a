#pragma once

#include "engine/scene/Component.h"

namespace sl {

// The directional sun. It shines along its object's forward axis. The first enabled light is
// the sun; with none, a default sun from high in the south-east lights the scene.
// Shadows are drawn at graphics quality 1 (a 512-texel map over 22 m of view) and 2 (1024
// texels over 30 m). Faces away from the sun get the sky's ambient light and a fill light from
// the opposite side, and never less than RenderSettings::brightnessFloor.
class Light : public Component {
    SL_COMPONENT(Light)
public:
    Color color{{1.0f, 0.96f, 0.88f, 1.0f}};
    float intensity = 1.0f;      // 0..8
    float ambient = 0.35f;       // 0..1, sky light added everywhere
    float fill = 0.5f;           // 0..1, light from the side opposite the sun
    bool shadows = true;

    void describe(Describer& d) override;
    // The sun of a scene (its first enabled light on an active object), or nullptr.
    static Light* sunOf(const Scene& scene);

protected:
    // Listed, in the order they were enabled, in the scene's EnabledSet<Light, true>.
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    int mSetSlot = -1;
};

} // namespace sl
