#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/scene/LayerMask.h"

#include <glm/vec2.hpp>

#include <string>
#include <vector>

namespace sl {
class AudioSource;
class CapsuleCollider;
class Canvas;
class OrbitCamera;
class FirstPersonCamera;
class VirtualCamera;
class PanTilt;
class MultiAimConstraint;
class Rig;
class Joystick;
class RigidBody;
} // namespace sl

namespace game {

class Health;
class Actionanim;
class FixedTouchField;
class FireButton;
class FootStepSwapper;
class FootStepCollection;

// The player's movement, body turning and camera look, the third/first-person switch, jumps,
// fall damage, swim flags, player sounds and the camera side of the death.
class Myplayer : public sl::Behaviour {
    SL_COMPONENT(Myplayer)
public:
    static inline Myplayer* Instance = nullptr;

    float distanceAllowedToFall = 5;
    float jumpHeight = 0;
    bool dead = false;
    float landingHeight = 0;
    float fallDistance = 0;
    sl::Handle<Health> health;
    int speednormalizer = 1;
    bool DontMove = false;
    float Tpsense = 1;
    float TpsAds = 1;
    float Fpsense = 1;
    float FpsAds = 1;
    sl::Handle<sl::AudioSource> audioSource;
    std::vector<std::string> FootstepClip;
    std::string jumpClip;
    std::string LandClip;
    sl::Handle<sl::Canvas> canvas;
    bool Grounded = true;
    sl::Handle<sl::OrbitCamera> vcam;
    sl::Handle<sl::OrbitCamera> vcamTps;
    sl::Handle<sl::FirstPersonCamera> vcamFps;
    sl::Handle<sl::VirtualCamera> DeadCam;
    sl::Handle<sl::SceneObject> GameOvermenu;
    bool swimming = false;
    bool falldamagge = false;
    float currentVelocity = 0;
    float smoothrotationtime = 0.25f;
    float Movespeed = 8;
    float x = 0;
    float y = 0;
    float cameraX = 0;
    float cameraY = 0;
    sl::Handle<sl::MultiAimConstraint> fireaimRig;
    sl::Handle<sl::Rig> BodyaimRig;
    float WorR = 0;
    bool enablemobile = true;
    float currentspeed = 0;
    float speedVelocity = 0;
    sl::Handle<Actionanim> animations;
    sl::Handle<sl::SceneObject> cameratransform;
    sl::Handle<sl::Joystick> joystick;
    sl::Handle<FixedTouchField> touchField;
    sl::Handle<FixedTouchField> FireField;
    float jumforce = 3;
    sl::Handle<sl::RigidBody> rb;
    float angle = 0;
    bool Aim = false;
    bool Fps = false;
    float CameraAnglespeed = 0.1f;
    sl::Handle<sl::PanTilt> pov;
    bool crouch = false;
    bool swimdown = false;
    bool swimup = false;
    sl::Handle<FireButton> buttonfire;
    std::string waterSound;
    std::string diveSound;
    bool Aimlock = false;
    sl::Handle<FootStepSwapper> swapper;
    glm::vec2 touchinput{0.0f};
    glm::vec2 inputvelocity{0.0f};
    float inputspeed = 0.2f;

    void describe(sl::Describer& d) override;
    // A level holds one player: a second one would fight the first over Instance.
    bool checkData(std::string& field, std::string& why) const override;

    void jumnb();
    void ChangeTpsFps();
    void LockAim();
    void StartGame();
    void Swim();
    void NoSwim();
    void DiveDown();
    void Diveup();
    void Death();
    void SwapFootStep(const FootStepCollection& collection);
    void JumbSound();
    void landSound();
    void WalkSound();
    void SwimSound();
    void underWater();
    void IkSetup() {}
    void Fire() {}

    // False between a jump and the first physics step after it: until the body has moved, the
    // ground sensor still sees the ground under it and must not count that as a landing.
    bool jumpHasLeftGround() const;

protected:
    void awake() override;
    void onDestroy() override;
    void start() override;
    void update() override;
    void physicsStep() override;
    void onCollisionEnter(const sl::Collision& c) override;
    void onCollisionExit(const sl::Collision& c) override;

private:
    // Damped turn of the body toward a target yaw (degrees).
    void turnToward(float targetYaw);
    float cameraYaw() const;
    void playOnce(const std::string& clip);
    long mJumpStep = -1;
    // Found at start for the physics step and the landing.
    sl::Handle<sl::CapsuleCollider> mCapsule;
    sl::LayerMask mFloors; // what the body lands on: the default ray layers but its own
};

} // namespace game
