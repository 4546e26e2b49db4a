/*
 * Turns input into the player's motion, look and sounds. Each frame, update settles aim and the
 * body's physics mode, then derives direction and damped speed, turns the body and camera, and
 * moves the transform last. Jumps and falls go through the rigid body instead, with physicsStep
 * and the collision callbacks handling touchdown and fall damage. Flags such as swimming, Grounded
 * and falldamagge link these paths, so their order matters. Sounds first ask the swapper about the
 * ground, and it may call back into SwapFootStep before the clip is read.
 */
#include "game/player/Myplayer.h"

#include "engine/scene/Scene.h"

#include "game/core/Angles.h"
#include "game/core/SmoothDamping.h"
#include "game/player/Actionanim.h"
#include "game/player/FixedTouchField.h"
#include "game/player/FootStepCollection.h"
#include "game/player/FootStepSwapper.h"
#include "game/weapons/ActiveWeapon.h"
#include "game/weapons/FireButton.h"
#include "game/weapons/Health.h"

#include "engine/anim/MultiAimConstraint.h"
#include "engine/anim/Rig.h"
#include "engine/scene/Application.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/FirstPersonCamera.h"
#include "engine/camera/OrbitCamera.h"
#include "engine/camera/PanTilt.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/input/Input.h"
#include "engine/input/InputActions.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Random.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"

#include <algorithm>
#include <cmath>

namespace game {

void Myplayer::describe(sl::Describer& d) {
    d.field("distanceAllowedToFall", distanceAllowedToFall, {0, 100000, "m"});
    d.field("jumpHeight", jumpHeight, {-1e9, 1e9, "m"});
    d.field("dead", dead);
    d.field("landingHeight", landingHeight, {-1e9, 1e9, "m"});
    d.field("fallDistance", fallDistance, {-1e9, 1e9, "m"});
    d.field("health", health);
    d.field("speednormalizer", speednormalizer, {0, 100});
    d.field("DontMove", DontMove);
    d.field("Tpsense", Tpsense, {0, 100});
    d.field("TpsAds", TpsAds, {0, 100});
    d.field("Fpsense", Fpsense, {0, 100});
    d.field("FpsAds", FpsAds, {0, 100});
    d.field("audioSource", audioSource);
    d.field("FootstepClip", FootstepClip);
    d.field("jumpClip", jumpClip);
    d.field("LandClip", LandClip);
    d.field("canvas", canvas);
    d.field("Grounded", Grounded);
    d.field("vcam", vcam);
    d.field("vcamTps", vcamTps);
    d.field("vcamFps", vcamFps);
    d.field("DeadCam", DeadCam);
    d.field("GameOvermenu", GameOvermenu);
    d.field("swimming", swimming);
    d.field("falldamagge", falldamagge);
    d.field("currentVelocity", currentVelocity, {-100000, 100000});
    d.field("smoothrotationtime", smoothrotationtime, {0, 10, "s"});
    d.field("Movespeed", Movespeed, {0, 1000, "m/s"});
    d.field("x", x, {-1, 1});
    d.field("y", y, {-1, 1});
    d.field("cameraX", cameraX, {-100000, 100000});
    d.field("cameraY", cameraY, {-100000, 100000});
    d.field("fireaimRig", fireaimRig);
    d.field("BodyaimRig", BodyaimRig);
    d.field("WorR", WorR, {0, 100});
    d.field("enablemobile", enablemobile);
    d.field("currentspeed", currentspeed, {-1000, 1000, "m/s"});
    d.field("speedVelocity", speedVelocity, {-100000, 100000});
    d.field("animations", animations);
    d.field("cameratransform", cameratransform);
    d.field("joystick", joystick);
    d.field("touchField", touchField);
    d.field("FireField", FireField);
    d.field("jumforce", jumforce, {0, 1000, "m/s"});
    d.field("rb", rb);
    d.field("angle", angle, {-100000, 100000, "deg"});
    d.field("Aim", Aim);
    d.field("Fps", Fps);
    d.field("CameraAnglespeed", CameraAnglespeed, {0, 100, "deg/px"});
    d.field("pov", pov);
    d.field("crouch", crouch);
    d.field("swimdown", swimdown);
    d.field("swimup", swimup);
    d.field("buttonfire", buttonfire);
    d.field("waterSound", waterSound);
    d.field("diveSound", diveSound);
    d.field("Aimlock", Aimlock);
    d.field("swapper", swapper);
    d.field("touchinput", touchinput, {-100000, 100000});
    d.field("inputvelocity", inputvelocity, {-100000, 100000});
    d.field("inputspeed", inputspeed, {0, 10, "s"});

    // These callbacks capture this, so they must not be called after the component is gone.
    d.op("jumnb", [this] { jumnb(); });
    d.op("ChangeTpsFps", [this] { ChangeTpsFps(); });
    d.op("LockAim", [this] { LockAim(); });
    d.op("StartGame", [this] { StartGame(); });
    d.op("Swim", [this] { Swim(); });
    d.op("NoSwim", [this] { NoSwim(); });
    d.op("DiveDown", [this] { DiveDown(); });
    d.op("Diveup", [this] { Diveup(); });
    d.op("Death", [this] { Death(); });
    d.op("JumbSound", [this] { JumbSound(); });
    d.op("landSound", [this] { landSound(); });
    d.op("WalkSound", [this] { WalkSound(); });
    d.op("SwimSound", [this] { SwimSound(); });
    d.op("underWater", [this] { underWater(); });
    d.op("IkSetup", [this] { IkSetup(); });
    d.op("Fire", [this] { Fire(); });
}

void Myplayer::awake() { Instance = this; }

void Myplayer::onDestroy() {
    // The check keeps a player destroyed late from wiping the pointer of another that has since
    // awoken.
    if (Instance == this) Instance = nullptr;
}

void Myplayer::start() {
    if (vcamFps) pov = vcamFps->object().getComponent<sl::PanTilt>();
    scene().runtime().application().setTargetFrameRate(-1);
    if (sl::Camera* main = sl::Camera::main(scene())) cameratransform = &main->object();
    rb = object().getComponent<sl::RigidBody>();
    mCapsule = object().getComponent<sl::CapsuleCollider>();
    // Taking out Player and AiHitbox keeps the downward floor rays from stopping on the player's
    // own body or a character's hit box.
    mFloors = sl::LayerMask{sl::PhysicsWorld::defaultRaycastLayers().bits & ~sl::Layers::getMask({"Player", "AiHitbox"}).bits};
    vcam = vcamTps;
    // In keyboard mode the move keys already drive the player through the keyboard axes; the
    // stick must not read them a second time (aiming would then strafe on keys).
    if (!enablemobile)
        if (sl::Joystick* j = joystick.get()) j->keyboardAxes = false;
}

// Without a camera the yaw is 0, so input directions are then taken as world directions.
float Myplayer::cameraYaw() const {
    if (sl::SceneObject* cam = cameratransform.get()) return cam->transform().eulerAngles().y;
    return 0.0f;
}

// The calls in update exclude one another: free movement, third-person aim, or first person. The
// shared currentVelocity therefore advances at most once a frame. Pitch and roll are reset to zero
// by each turn.
void Myplayer::turnToward(float targetYaw) {
    sl::Transform& t = transform();
    const float yaw = t.eulerAngles().y;
    const float d = Angles::delta(yaw, targetYaw);
    // The goal is yaw + d rather than targetYaw, so the damping follows the signed difference
    // across the 360 degree seam: from 350 to 10 it heads for 370, not back through 180.
    const float newYaw = SmoothDamping::damp(yaw, yaw + d, currentVelocity, smoothrotationtime, scene().time().deltaTime());
    t.setEulerAngles(glm::vec3(0.0f, newYaw, 0.0f));
}

void Myplayer::update() {
    const float dt = scene().time().deltaTime();
    sl::Transform& t = transform();
    Actionanim* action = Actionanim::Instance;

    // 1. desktop jump key (J unless the player rebound it)
    if (scene().actions().down("Jump")) jumnb();

    // 2. swim buttons
    if (swimming) {
        if (swimdown) t.translate(t.up() * -0.4f * dt, sl::Space::World);
        // Rising needs the underwater flag, so holding the button stops lifting the body once that
        // flag clears.
        if (swimup && action && action->underwater) t.translate(t.up() * 0.4f * dt, sl::Space::World);
    }

    // 3. aim lock: aiming drops while climbing and comes back afterwards
    if (!Fps && Aimlock) Aim = !(action && action->climb);

    // 4. aim rigs, in one step
    const float rigWeight = (Aim || Fps) ? 1.0f : 0.0f;
    // Set after the aim lock, so a climb that has just cleared Aim drops both rigs to 0 in the
    // same frame.
    if (BodyaimRig) BodyaimRig->weight = rigWeight;
    if (fireaimRig) fireaimRig->weight = rigWeight;

    // 5. physics mode: an action animation moves the body
    if (sl::RigidBody* body = rb.get()) {
        if (action && action->grav) {
            // Repeated each frame while grav is set; the fall or jump speed the body came in with
            // is dropped before the animation takes over.
            body->setVelocity(glm::vec3(0.0f));
            body->useGravity = false;
            body->isKinematic = true;
        } else if (!swimming) {
            // Brings the body back by itself once the action ends. Water is excluded because
            // restoring gravity here would undo what Swim switched off.
            body->isKinematic = false;
            body->useGravity = true;
        }
    }

    // 6. movement input
    Actionanim* anims = animations.get();
    const bool grav = anims && anims->grav;
    if (!grav) {
        float h = 0, v = 0;
        if (enablemobile) {
            if (joystick) {
                h = joystick->Horizontal();
                v = joystick->Vertical();
            }
        } else {
            h = sl::Input::getAxisRaw(sl::Input::kHorizontal);
            v = sl::Input::getAxisRaw(sl::Input::kVertical);
        }
        // The length r scales the speed, while dir keeps the direction alone. A half-pushed stick
        // gives r = 0.5 and, with Movespeed 8, a target of 4 m/s. The threshold avoids dividing by
        // zero at rest.
        const float r = std::sqrt(h * h + v * v);
        glm::vec2 dir = r > 0.00001f ? glm::vec2(h, v) / r : glm::vec2(0.0f);
        const bool hasDir = dir.x * dir.x + dir.y * dir.y >= 1e-10f;
        if (hasDir) {
            const float camYaw = cameraYaw();
            const float T = Angles::yawOf(dir.x, dir.y) + camYaw;
            // Both values change only while there is a direction, so after release a strafing body
            // coasts the same way until currentspeed has decayed.
            x = joystick ? joystick->Horizontal() : 0.0f;
            y = joystick ? joystick->Vertical() : 0.0f;
            angle = T - camYaw;
            if (Aim || Fps) {
                // The angle is relative to the camera, so values beyond 90 degrees on either side
                // mean moving backwards, which the strafing step below slows to half.
                speednormalizer = (angle < -90.0f || angle > 90.0f) ? 2 : 1;
            } else {
                turnToward(T);
                speednormalizer = 1;
            }
        }
        // Also runs without input, when r is 0, so the player eases to a stop instead of halting
        // at once.
        currentspeed = SmoothDamping::damp(currentspeed, r * Movespeed, speedVelocity, 0.1f, dt);
        WorR = r;
        if (anims) {
            if (hasDir) {
                if (action) action->speed = r;
                anims->movement = true;
            } else {
                anims->movement = false;
            }
            anims->Walk();
        }
    }

    // 7. aimed facing
    if (Aim && !Fps) turnToward(cameraYaw());

    // 8. look, always
    const bool fireHeld = buttonfire && buttonfire->pressed;
    // While fire is held the drag is read from the fire button's own field, so the finger that
    // shoots can go on aiming.
    FixedTouchField* field = fireHeld ? FireField.get() : touchField.get();
    const glm::vec2 target = field ? field->TouchDist : glm::vec2(0.0f);
    // With no drag the target is zero, and the look glides to rest.
    touchinput = SmoothDamping::damp(touchinput, target, inputvelocity, inputspeed, dt);
    const float tx = touchinput.x, ty = touchinput.y;
    if (!Fps) {
        const float rate = fireHeld ? 50.0f : 40.0f;
        const float sense = fireHeld ? TpsAds : Tpsense;
        if (sl::OrbitCamera* orbit = vcam.get()) {
            // The horizontal axis is an angle and wraps. A smoothed drag of 10 with rate 40, sense
            // 1 and dt 0.02 turns it by 0.8 degrees.
            orbit->xAxisValue = sl::wrapDegrees(orbit->xAxisValue + tx * rate * 0.1f * dt * sense);
            // The vertical axis is a 0 to 1 position, not an angle, so it is clamped. With ty =
            // 90, rate 40, sense 1 and dt 0.02 it moves by -0.04.
            orbit->yAxisValue = std::clamp(orbit->yAxisValue + (ty / 360.0f * 2.0f) * (-rate) * 0.1f * dt * sense, 0.0f, 1.0f);
        }
    } else {
        // In first person the body keeps turning toward the camera's yaw even when standing still.
        turnToward(cameraYaw());
        const float rate = fireHeld ? 50.0f : 30.0f;
        const float sense = fireHeld ? FpsAds : Fpsense;
        if (sl::PanTilt* p = pov.get()) {
            p->panValue += tx * rate * 0.2f * dt * sense;
            p->tiltValue = std::clamp(p->tiltValue - ty * rate * CameraAnglespeed * dt * sense, p->tiltMin, p->tiltMax);
        }
        // Carries the same drag over to the stored third-person look, so the orbit camera resumes
        // where the player is now looking. The values run unbounded here; ChangeTpsFps wraps and
        // clamps them.
        cameraX += tx * rate * 0.2f * dt * sense;
        cameraY += sense * dt * CameraAnglespeed * (ty / -360.0f * 2.0f * rate);
    }

    // 9. swimming replaces walking
    if (swimming) {
        // Swimming goes along the body's forward axis at half speed. Returning here keeps the
        // walking step from being added on top; DontMove is checked later and does not affect
        // swimming.
        t.translate(t.forward() * currentspeed * 0.5f * dt, sl::Space::World);
        return;
    }
    // 10.
    if (grav || DontMove) return;

    // 11. walking translation
    const bool strafe = Aim || Fps;
    // When strafing, the body faces the camera, so the step combines its forward and right axes.
    // Otherwise the body itself turns toward the input, and forward alone is enough.
    glm::vec3 move;
    if (crouch) {
        move = strafe ? (y * t.forward() + x * t.right()) * currentspeed * 0.5f * dt
                      : t.forward() * currentspeed * 0.5f * dt;
    } else {
        // At speed 8 and dt 0.02 a full forward step is 0.16 m; with speednormalizer 2 it is 0.08
        // m. Crouching ignores the normalizer and halves the step in every direction.
        move = strafe ? (y * t.forward() + x * t.right()) * currentspeed / float(speednormalizer) * dt
                      : t.forward() * currentspeed * dt;
    }
    t.translate(move, sl::Space::World);
}

void Myplayer::jumnb() {
    // Gravity is off in water and the sensor never clears Grounded there: a jump would carry the
    // player up out of the lake for good.
    if (!Grounded || swimming) return;
    if (sl::RigidBody* body = rb.get()) body->addForce(transform().up() * jumforce, sl::ForceMode::Impulse);
    JumbSound();
    if (animations) animations->Jumb();
    Grounded = false;
    sl::PhysicsWorld* world = sl::Physics::world(scene());
    // Stamps the jump with the current physics step. If 120 is stored, jumpHasLeftGround stays
    // false until the count reaches 121.
    mJumpStep = world ? world->stepCount() : -1;
}

bool Myplayer::jumpHasLeftGround() const {
    sl::PhysicsWorld* world = sl::Physics::world(scene());
    // Before the first jump, or without a physics world, there is no step to wait for and the
    // answer is true.
    return mJumpStep < 0 || !world || world->stepCount() > mJumpStep;
}

// The cameras trade priorities 10 and 20, the higher one being the view in use. cameraX and
// cameraY carry the look across: they are copied from the orbit camera on entering first person
// and written back on leaving it.
void Myplayer::ChangeTpsFps() {
    if (Fps) {
        if (vcamFps) vcamFps->priority = 10;
        if (vcamTps) {
            vcamTps->priority = 20;
            vcamTps->xAxisValue = sl::wrapDegrees(cameraX);
            vcamTps->yAxisValue = std::clamp(cameraY, 0.0f, 1.0f);
        }
        Fps = false;
    } else {
        if (vcamTps) {
            vcamTps->priority = 10;
            cameraX = vcamTps->xAxisValue;
            cameraY = vcamTps->yAxisValue;
        }
        if (vcamFps) vcamFps->priority = 20;
        Fps = true;
    }
}

// Switching the lock on leaves Aim to update, which raises it outside first person unless the
// player is climbing. Switching it off must clear Aim here, because update touches Aim only while
// the lock is on.
void Myplayer::LockAim() {
    if (Aimlock) {
        Aimlock = false;
        Aim = false;
    } else {
        Aimlock = true;
    }
}

void Myplayer::StartGame() {
    if (canvas) canvas->setEnabled(true);
}

void Myplayer::Swim() {
    if (ActiveWeapon::Instance) ActiveWeapon::Instance->Fist();
    swimming = true;
    if (sl::RigidBody* body = rb.get()) {
        body->useGravity = false;
        // With gravity off, a leftover fall speed would keep carrying the body down.
        body->setVelocity(glm::vec3(0.0f));
    }
}

void Myplayer::NoSwim() {
    if (sl::RigidBody* body = rb.get()) body->useGravity = true;
    swimming = false;
}

// Moves one frame's share of 2 m/s, so a steady dive needs a call every frame; at dt 0.02 each
// call is 4 cm.
void Myplayer::DiveDown() {
    transform().translate(-2.0f * transform().up() * scene().time().deltaTime(), sl::Space::World);
}

void Myplayer::Diveup() { transform().translate(2.0f * transform().up() * scene().time().deltaTime(), sl::Space::World); }

void Myplayer::Death() {
    dead = true;
    // 40 ranks above the 10 and 20 used by ChangeTpsFps, so the death view wins in either mode.
    if (DeadCam) DeadCam->priority = 40;
    if (GameOvermenu) GameOvermenu->setActive(true);
}

// Replaces the whole set by copying it. An empty jump or landing sound in the new set silences
// that event, as playOnce skips empty names.
void Myplayer::SwapFootStep(const FootStepCollection& collection) {
    FootstepClip.clear();
    for (const std::string& c : collection.footstepSounds) FootstepClip.push_back(c);
    jumpClip = collection.jumpSound;
    LandClip = collection.landSound;
}

void Myplayer::playOnce(const std::string& clip) {
    if (clip.empty()) return;
    if (sl::AudioSource* a = audioSource.get()) a->playOneShot(clip);
}

void Myplayer::JumbSound() {
    // Must come before jumpClip is read, since the check may swap the set; landSound and WalkSound
    // keep the same order.
    if (swapper) swapper->CheckLayer();
    playOnce(jumpClip);
}

void Myplayer::landSound() {
    if (swapper) swapper->CheckLayer();
    playOnce(LandClip);
}

void Myplayer::WalkSound() {
    if (DontMove) return;
    if (swapper) swapper->CheckLayer();
    // Index 0 is never chosen; a set of fewer than two clips plays nothing.
    const int n = static_cast<int>(FootstepClip.size());
    // Counted after CheckLayer, which may have replaced the list. With four clips the choice falls
    // on index 1, 2 or 3.
    if (n < 2) return;
    playOnce(FootstepClip[sl::Random::range(1, n)]);
}

void Myplayer::SwimSound() { playOnce(waterSound); }

void Myplayer::underWater() { playOnce(diveSound); }

// The height where contact was last lost becomes the start of the fall that onCollisionEnter
// measures.
void Myplayer::onCollisionExit(const sl::Collision&) { jumpHeight = transform().position().y; }

// The floor a falling body will reach within this physics step: the body is slowed so that it
// touches down on it instead of sinking into it before the contact is found.
void Myplayer::physicsStep() {
    sl::RigidBody* body = rb.get();
    const sl::CapsuleCollider* capsule = mCapsule.get();
    // The bottom is worked out along the y axis, so the capsule must be upright (direction 1) and
    // solid, and the body must be moved by physics.
    if (!body || body->isKinematic || !capsule || capsule->direction != 1 || capsule->isTrigger) return;
    const glm::vec3 v = body->velocity();
    const float dt = scene().time().fixedDeltaTime();
    // The distance fallen in this step: at -10 m/s and a step of 0.02 s it is 0.2 m. Rising gives
    // a negative drop and leaves at the next line, as does anything slower than 2.5 m/s at that
    // step.
    const float drop = -v.y * dt;
    if (drop < 0.05f) return; // only real falls
    const glm::vec3 p = transform().position();
    const float bottom = capsule->center.y - capsule->height / 2;
    const sl::LayerMask floors = mFloors;
    sl::RaycastHit hit;
    const glm::vec3 from = p + glm::vec3(0, 0.5f, 0);
    // The ray starts 0.5 above the pivot, so 0.5 - bottom reaches the capsule's bottom; drop adds
    // this step's travel and 0.1 is margin. With bottom 0 and drop 0.2 it is 0.8 m long.
    if (!sl::Physics::raycast(scene(), from, glm::vec3(0, -1, 0), 0.5f - bottom + drop + 0.1f, hit, floors)) return;
    const float gap = (p.y + bottom) - hit.point.y; // metres from the capsule's bottom down to the floor
    // A gap of 0.05 m with a step of 0.02 s sets -2.5 m/s, which covers exactly that gap. A
    // negative gap means the bottom is already below the floor, which is left to onCollisionEnter.
    if (gap >= 0 && gap < drop) body->setVelocity({v.x, -gap / dt, v.z});
}

void Myplayer::onCollisionEnter(const sl::Collision& c) {
    // A fast fall reaches several centimetres into the ground within one physics step before the
    // contact is found, and the solver would push the body out only over the next frames: the
    // ground sensor, starting inside the floor, then re-arms the fall and the landing height
    // reads low. Lift the body out of the floor it has landed on at once.
    bool onFloor = false;
    // A normal with y above 0.7 is a slope up to about 45 degrees, so walls do not count as floor.
    // The second bound keeps the index inside the contact array.
    for (int i = 0; i < c.contactCount && i < sl::Collision::kMaxContacts; ++i) onFloor = onFloor || c.contacts[i].normal.y > 0.7f;
    if (const sl::CapsuleCollider* capsule = mCapsule.get(); onFloor && capsule && capsule->direction == 1) {
        sl::Transform& t = transform();
        const glm::vec3 p = t.position();
        const float bottom = capsule->center.y - capsule->height / 2; // below the pivot when negative
        const sl::LayerMask floors = mFloors;
        sl::RaycastHit hit;
        // Starting one unit above the pivot puts the origin clear of the floor even when the body
        // has sunk into it.
        if (sl::Physics::raycast(scene(), p + glm::vec3(0, 1, 0), glm::vec3(0, -1, 0), 1.5f, hit, floors)) {
            // The pivot height at which the capsule's bottom touches the floor: center 0.8 and
            // height 1.8 give bottom -0.1, so a floor at 3 gives rest 3.1.
            const float rest = hit.point.y - bottom;
            // The 2 mm tolerance leaves a body that is practically at rest alone.
            if (p.y < rest - 0.002f) {
                t.setPosition({p.x, rest, p.z});
                if (sl::RigidBody* body = rb.get()) {
                    const glm::vec3 v = body->velocity();
                    // Only downward speed is removed; an upward one, as from a jump, is kept.
                    if (v.y < 0) body->setVelocity({v.x, 0, v.z});
                }
            }
        }
    }
    // Contacts without an armed fall end here, with no sound or damage. The lift above applies to
    // them as well.
    if (!falldamagge) return;
    // Read after the lift, so the distance uses the corrected height.
    landingHeight = transform().position().y;
    landSound();
    fallDistance = jumpHeight - landingHeight;
    if (fallDistance > distanceAllowedToFall) {
        // A fall from 12 to 4 is 8 m; with 5 allowed, the remaining 3 cost 30 health.
        if (Health* h = health.get()) h->TakeDamage((fallDistance - distanceAllowedToFall) * 10.0f, glm::vec3(0, 0, 1));
    }
    jumpHeight = 0;
    landingHeight = 0;
    falldamagge = false;
}

bool Myplayer::checkData(std::string& field, std::string& why) const {
    field.clear();
    // The cast also catches types derived from Myplayer. Destroyed ones are skipped, and field
    // stays empty because the clash belongs to no single field.
    for (sl::Behaviour* b : scene().behaviours())
        if (b != this && !b->destroyed() && dynamic_cast<Myplayer*>(b))
            return why = "a second player in the level (the other is " + b->object().path() + ")", false;
    return true;
}

} // namespace game
