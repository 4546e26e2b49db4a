#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

#include <string>

namespace sl {
class Animator;
class AudioSource;
class OrbitCamera;
} // namespace sl

namespace game {

class FixedTouchField;

// A car's door animation and the look drag of its orbit camera. The door animation events of
// the player reach only Instance, the car whose behaviour started last.
class CarAnimations : public sl::Behaviour {
    SL_COMPONENT(CarAnimations)
public:
    static inline CarAnimations* Instance = nullptr;

    sl::Handle<sl::OrbitCamera> vcam;
    sl::Handle<FixedTouchField> touchField;
    float CameraAnglespeed = 0.2f;
    sl::Handle<sl::Animator> anim;
    // The door's sounds ("" is silent), from `audioSource` (when empty, the one on this object).
    sl::Handle<sl::AudioSource> audioSource;
    std::string openSound;
    std::string closeSound;

    void describe(sl::Describer& d) override;
    void Open();
    void Close();

protected:
    void start() override;
    void update() override;
    void onDestroy() override;
};

} // namespace game
