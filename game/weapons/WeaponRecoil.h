#pragma once

#include "engine/scene/Behaviour.h"

#include <glm/vec2.hpp>

#include <string>
#include <vector>

namespace sl {
class Animator;
class FirstPersonCamera;
class ImpulseSource;
class OrbitCamera;
class PanTilt;
} // namespace sl

namespace game {

// The kick of a player's gun. Each shot takes the next entry of the pattern (x horizontal,
// y vertical) and feeds it into the live player camera's look angles over `duration` seconds:
// first person turns the pan/tilt by -entry/10 degrees, third person moves the orbit by
// -x/10 degrees and -y/1000 of its height. The weapon manager says which camera is live.
class WeaponRecoil : public sl::Behaviour {
    SL_COMPONENT(WeaponRecoil)
public:
    sl::Handle<sl::OrbitCamera> playerCamera;
    sl::Handle<sl::FirstPersonCamera> playerFPSCamera;
    sl::Handle<sl::PanTilt> pov;
    sl::Handle<sl::ImpulseSource> cameraShake;
    sl::Handle<sl::Animator> rigController;
    sl::Handle<sl::Animator> ReoilUIcontrol;
    bool fps = false;
    float verticalRecoil = 0;
    float HorizontalRecoil = 0;
    std::vector<glm::vec2> recoilpattern;
    float duration = 0.1f; // seconds, > 0
    float time = 0;        // seconds of the current kick still to apply
    int index = 0;         // next pattern entry

    void describe(sl::Describer& d) override;
    bool checkData(std::string& field, std::string& why) const override;

    void GenerateRecoil(const std::string& weaponName);
    int NextIndex(int i) const;

protected:
    void awake() override;
    void update() override;
};

} // namespace game
