/*
 * Holds the animation clips read from JSON, along with the procedural functions that turn a clip's
 * phase into bone rotations. loadFile hands its text to loadJson, which checks every clip and
 * links it to a kPoses function before it touches the library, so a failed load changes nothing.
 * The pose functions keep no state; apart from enterCar, which overwrites the whole pose, they
 * write just the bones they move and leave the others as the caller set them. Callers hold raw
 * clip pointers, so a reload writes into the existing objects.
 */
#include "engine/anim/ClipLibrary.h"

#include "engine/anim/AnimDataPath.h"
#include "engine/scene/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace sl {

namespace {

using B = HumanBone;
constexpr float kTau = 6.2831853f;

// Phase and shift count whole turns, so p = 1 joins up with p = 0 in a loop. A shift of 0.25 turns
// the sine into a cosine.
float wave(float p, float shift = 0.0f) { return std::sin((p + shift) * kTau); }
// The clamp makes the result 0 at and beyond both ends, so a movement scaled by it starts and
// finishes at rest; the peak is at p = 0.5.
float bump(float p) { return std::sin(std::clamp(p, 0.0f, 1.0f) * 3.14159265f); } // 0 -> 1 -> 0
// Cuts a stage out of the phase: 0 before a, 1 after b, linear between, as in ramp(0.3, 0.1, 0.9)
// = 0.25. a and b must differ, because their difference is the divisor.
float ramp(float p, float a, float b) { return std::clamp((p - a) / (b - a), 0.0f, 1.0f); }
glm::quat E(float pitch, float yaw = 0, float roll = 0) { return eulerRotation(pitch, yaw, roll); }

// Limbs hang along -y at rest: a negative pitch swings a leg or an arm forward, a positive pitch
// of a lower leg bends the knee, a negative pitch of a lower arm bends the elbow forward.
void idle(float p, Pose& o) {
    const float s = wave(p);
    o[B::Chest] = E(1.5f * s);
    o[B::LeftUpperArm] = E(-3 - s, 0, -6);
    o[B::RightUpperArm] = E(-3 - s, 0, 6);
    o[B::LeftLowerArm] = E(-8);
    o[B::RightLowerArm] = E(-8);
    // 1 + s runs from 0 to 2, so the hips sink by at most 0.006 of the height and never rise above
    // rest.
    o.hipsOffset.y = -0.003f * (1 + s);
}

// Shared cycle of walk and run, one stride of both legs per unit of phase. The two sides use the
// same curves with opposite signs, so they stay half a cycle apart.
void gait(float p, Pose& o, float leg, float knee, float arm, float elbow, float lean, float bob) {
    const float s = wave(p), c = wave(p, 0.25f);
    o[B::LeftUpperLeg] = E(-leg * s);
    o[B::RightUpperLeg] = E(leg * s);
    // c is positive while s rises, which is when the left leg swings forward, so the knee bends in
    // the swing and stays straight on the way back. The right knee takes the other half through
    // -c.
    o[B::LeftLowerLeg] = E(knee * std::max(0.0f, c));
    o[B::RightLowerLeg] = E(knee * std::max(0.0f, -c));
    o[B::LeftFoot] = E(10 * s);
    o[B::RightFoot] = E(-10 * s);
    // The sign is opposite to the left leg's, so each arm swings against the leg on its own side.
    o[B::LeftUpperArm] = E(arm * s, 0, -5);
    o[B::RightUpperArm] = E(-arm * s, 0, 5);
    o[B::LeftLowerArm] = E(-elbow);
    o[B::RightLowerArm] = E(-elbow);
    o[B::Spine] = E(lean, 4 * s);
    o[B::Hips] = E(0, -5 * s);
    // The absolute value gives two dips per cycle, one for each step.
    o.hipsOffset.y = -bob * std::abs(c);
}
void walk(float p, Pose& o) { gait(p, o, 25, 35, 20, 15, 3, 0.012f); }
void run(float p, Pose& o) { gait(p, o, 45, 80, 40, 75, 12, 0.03f); }

void crouch(float p, Pose& o) {
    const float s = wave(p);
    o[B::LeftUpperLeg] = E(-75 - 3 * s);
    o[B::RightUpperLeg] = E(-75 + 3 * s);
    o[B::LeftLowerLeg] = E(115);
    o[B::RightLowerLeg] = E(115);
    o[B::LeftFoot] = E(-40);
    o[B::RightFoot] = E(-40);
    o[B::Spine] = E(25);
    o[B::Neck] = E(-15);
    o[B::LeftUpperArm] = E(-40, 0, -5);
    o[B::RightUpperArm] = E(-40, 0, 5);
    o[B::LeftLowerArm] = E(-50);
    o[B::RightLowerArm] = E(-50);
    o.hipsOffset.y = -0.2f;
}

void jump(float p, Pose& o) {
    const float t = bump(p);
    o[B::LeftUpperLeg] = E(-50 * t);
    o[B::RightUpperLeg] = E(-20 * t);
    o[B::LeftLowerLeg] = E(90 * t);
    o[B::RightLowerLeg] = E(60 * t);
    o[B::LeftUpperArm] = E(-120 * t, 0, -20 * t);
    o[B::RightUpperArm] = E(-120 * t, 0, 20 * t);
    o[B::Spine] = E(-5 * t);
}

// One curve set serves the three climbs; reach sets how far the arms are raised, so 170 lifts them
// almost overhead and 60 keeps them low.
void climb(float p, Pose& o, float reach) {
    const float up = bump(ramp(p, 0.0f, 0.6f)), push = ramp(p, 0.4f, 1.0f);
    // push * (1 - push) is zero at both ends and peaks at 0.25, so the second term adds at most
    // -15 at p = 0.7 and the arms are back at rest when the clip ends.
    const float arm = -reach * up - 60 * push * (1 - push);
    o[B::LeftUpperArm] = E(arm, 0, -10);
    o[B::RightUpperArm] = E(arm, 0, 10);
    o[B::LeftLowerArm] = E(-30 * up);
    o[B::RightLowerArm] = E(-30 * up);
    o[B::LeftUpperLeg] = E(-90 * bump(ramp(p, 0.3f, 0.9f)));
    o[B::LeftLowerLeg] = E(110 * bump(ramp(p, 0.3f, 0.9f)));
    o[B::RightUpperLeg] = E(-40 * bump(ramp(p, 0.5f, 1.0f)));
    o[B::RightLowerLeg] = E(70 * bump(ramp(p, 0.5f, 1.0f)));
    o[B::Spine] = E(30 * bump(p));
}
void climbLow(float p, Pose& o) { climb(p, o, 60); }
void climbMid(float p, Pose& o) { climb(p, o, 120); }
void climbHigh(float p, Pose& o) { climb(p, o, 170); }

void swim(float p, Pose& o) {
    const float s = wave(p);
    // All other bones descend from the hips, so this one pitch lays the whole body forward; the
    // neck then bends back to raise the head.
    o[B::Hips] = E(80);
    o[B::Neck] = E(-50);
    // Each arm covers a full 360 over the clip, so the last frame matches the first. The constant
    // -180 keeps the arms half a turn apart at the start.
    o[B::LeftUpperArm] = E(-180 + 360 * p, 0, -15);
    o[B::RightUpperArm] = E(-360 * p, 0, 15);
    o[B::LeftUpperLeg] = E(15 * s);
    o[B::RightUpperLeg] = E(-15 * s);
    o[B::LeftLowerLeg] = E(10);
    o[B::RightLowerLeg] = E(10);
}

void dive(float p, Pose& o) {
    const float s = wave(p);
    o[B::Hips] = E(110);
    o[B::LeftUpperArm] = E(-170 + 10 * s);
    o[B::RightUpperArm] = E(-170 - 10 * s);
    o[B::LeftUpperLeg] = E(20 * s);
    o[B::RightUpperLeg] = E(-20 * s);
}

// A still pose that ignores the phase. reload and recoil start from it, so a change here shifts
// them as well.
void aim(float, Pose& o) {
    o[B::RightUpperArm] = E(-80, 10, 0);
    o[B::RightLowerArm] = E(-30, -20, 0);
    o[B::LeftUpperArm] = E(-75, -35, 0);
    o[B::LeftLowerArm] = E(-50, 30, 0);
    o[B::Neck] = E(5);
}

void reload(float p, Pose& o) {
    aim(p, o);
    const float t = bump(ramp(p, 0.1f, 0.9f));
    // With t = 0 these angles equal those in aim, which lets reload begin and end exactly on the
    // aiming pose. Keep the constants in step with aim.
    o[B::LeftUpperArm] = E(-75 + 60 * t, -35 + 25 * t, -10 * t);
    o[B::LeftLowerArm] = E(-50 - 60 * t, 30, 0);
    o[B::RightUpperArm] = E(-80 + 25 * t, 10, 0);
    o[B::Neck] = E(5 + 15 * t);
}

void equip(float p, Pose& o) {
    const float reach = bump(ramp(p, 0.0f, 0.6f)), settle = ramp(p, 0.4f, 1.0f);
    // The reach peaks at p = 0.3 with -150, then the arm settles at -80. The factor (1 - reach)
    // holds the settling term back while the reach is strong, so the two don't add up to an
    // excessive angle.
    o[B::RightUpperArm] = E(-150 * reach - 80 * settle * (1 - reach), 20 * reach, 20 * reach);
    o[B::RightLowerArm] = E(-90 * reach - 30 * settle);
    o[B::LeftUpperArm] = E(-75 * settle, -35 * settle, 0);
    o[B::LeftLowerArm] = E(-50 * settle, 30 * settle, 0);
}
// Plays equip backwards: p = 0 gives its settled end and p = 1 the rest pose.
void holster(float p, Pose& o) { equip(1.0f - std::clamp(p, 0.0f, 1.0f), o); }

void melee(float p, Pose& o) {
    // The wind-up peaks at p = 0.15 and the swing starts at 0.2, before the wind-up ends at 0.3,
    // so one flows into the other.
    const float swing = ramp(p, 0.2f, 0.6f), back = bump(ramp(p, 0.0f, 0.3f));
    // The last factor fades the swing's pitch over 0.6..1. The yaw here and the spine's turn have
    // no such fade and hold until the clip ends.
    o[B::RightUpperArm] = E(-140 * back - 90 * swing * (1 - ramp(p, 0.6f, 1.0f)), 40 * swing, 20);
    o[B::RightLowerArm] = E(-100 * back);
    o[B::Spine] = E(10 * swing, -30 * back + 30 * swing);
    o[B::LeftUpperArm] = E(-30, 0, -10);
    o[B::LeftUpperLeg] = E(-20);
    o[B::RightUpperLeg] = E(15);
}

void takedown(float p, Pose& o) {
    const float grab = bump(ramp(p, 0.0f, 0.8f));
    o[B::LeftUpperArm] = E(-90 * grab, -30 * grab, 0);
    o[B::RightUpperArm] = E(-90 * grab, 30 * grab, 0);
    o[B::LeftLowerArm] = E(-70 * grab);
    o[B::RightLowerArm] = E(-70 * grab);
    o[B::Spine] = E(20 * grab, 15 * wave(p));
    o[B::LeftUpperLeg] = E(-30 * grab);
    o[B::LeftLowerLeg] = E(40 * grab);
}

// k blends from standing (0) to flat (1), and sign picks the side: -1 tips the body onto its back,
// 1 onto its belly. The drop of 0.47 is in body heights, as applyPose scales hipsOffset by the
// height.
void lying(Pose& o, float sign, float k) {
    o[B::Hips] = E(sign * 90 * k);
    o[B::LeftUpperArm] = E(0, 0, -70 * k);
    o[B::RightUpperArm] = E(0, 0, 70 * k);
    o.hipsOffset.y = -0.47f * k;
}
void getup(float p, Pose& o, float sign) {
    // k runs backwards from lying to standing: at p = 0.5 it is 0.5, which leaves the hips pitched
    // by 45 and lowered by 0.235 heights.
    const float k = 1.0f - ramp(p, 0.1f, 0.9f);
    lying(o, sign, k);
    const float kneel = bump(ramp(p, 0.2f, 1.0f));
    o[B::LeftUpperLeg] = E(-80 * kneel);
    o[B::LeftLowerLeg] = E(110 * kneel);
    o[B::RightUpperLeg] = E(-20 * kneel);
    o[B::RightLowerLeg] = E(100 * kneel);
    o[B::Spine] = E(sign * -30 * kneel);
}
void getupBack(float p, Pose& o) { getup(p, o, -1); }
void getupBelly(float p, Pose& o) { getup(p, o, 1); }

void sit(float, Pose& o) {
    o[B::LeftUpperLeg] = E(-90);
    o[B::RightUpperLeg] = E(-90);
    o[B::LeftLowerLeg] = E(90);
    o[B::RightLowerLeg] = E(90);
    o[B::LeftUpperArm] = E(-50);
    o[B::RightUpperArm] = E(-50);
    o[B::LeftLowerArm] = E(-30);
    o[B::RightLowerArm] = E(-30);
    o.hipsOffset.y = -0.2f;
}
void enterCar(float p, Pose& o) {
    Pose stand;
    // Doubling the phase fits two walk cycles into the clip; wave repeats, so values above 1 are
    // fine.
    walk(p * 2, stand);
    Pose seated;
    sit(p, seated);
    o = stand;
    // The seated weight stays 0 until p = 0.4 and reaches 1 at the end.
    blendPose(o, seated, ramp(p, 0.4f, 1.0f), BoneMask().set());
    // The reach multiplies onto the blended arm, so it must come after blendPose. It is over at p
    // = 0.4, just as the sitting down begins.
    o[B::LeftUpperArm] = o[B::LeftUpperArm] * E(-60 * bump(ramp(p, 0.0f, 0.4f)));
}

void death(float p, Pose& o) {
    const float k = ramp(p, 0.0f, 0.8f);
    // Squaring k makes the fall start slowly and speed up: at p = 0.4, k is 0.5 and the body has
    // tipped by a quarter of the way. From p = 0.8 it stays flat.
    lying(o, -1, k * k);
    o[B::LeftLowerLeg] = E(60 * bump(k));
    o[B::RightLowerLeg] = E(30 * bump(k));
    o[B::Neck] = E(-20 * k);
}

void heal(float p, Pose& o) {
    const float t = bump(p);
    o[B::LeftUpperArm] = E(-60 * t, -40 * t, 0);
    o[B::LeftLowerArm] = E(-110 * t);
    o[B::RightUpperArm] = E(-40 * t, 30 * t, 0);
    o[B::RightLowerArm] = E(-100 * t);
    o[B::Neck] = E(25 * t);
}

void hit(float p, Pose& o) {
    const float t = bump(p);
    o[B::Spine] = E(-15 * t, 10 * t);
    o[B::Neck] = E(-20 * t);
    o[B::LeftUpperArm] = E(-30 * t, 0, -30 * t);
    o[B::RightUpperArm] = E(-30 * t, 0, 30 * t);
}

void recoil(float p, Pose& o) {
    aim(p, o);
    const float t = bump(p);
    // The kick is multiplied onto the aiming rotation instead of replacing it, so the arms return
    // to the aim when t falls back to 0.
    o[B::RightUpperArm] = o[B::RightUpperArm] * E(-8 * t);
    o[B::LeftUpperArm] = o[B::LeftUpperArm] * E(-8 * t);
    o[B::Chest] = E(-3 * t);
}

// The keys are what a clip's "pose" field may name. findPose returns the first match, so a
// repeated key would hide the later entry.
const std::pair<const char*, ClipLibrary::PoseFn> kPoses[] = {
    {"idle", idle},           {"walk", walk},           {"run", run},           {"crouch", crouch},
    {"jump", jump},           {"climb_low", climbLow},  {"climb_mid", climbMid}, {"climb_high", climbHigh},
    {"swim", swim},           {"dive", dive},           {"reload", reload},     {"equip", equip},
    {"holster", holster},     {"aim", aim},             {"melee", melee},       {"takedown", takedown},
    {"getup_back", getupBack}, {"getup_belly", getupBelly}, {"enter_car", enterCar}, {"sit", sit},
    {"death", death},         {"heal", heal},           {"hit", hit},           {"recoil", recoil},
};

// An absent key counts as success and leaves out at the caller's default; a value of the wrong
// type fails, with the field's full path in the error. In the returns, the comma operator assigns
// the message and then yields false.
template <class T>
bool readField(const nlohmann::json& j, const char* key, T& out, const std::string& where, std::string& error) {
    if (!j.contains(key)) return true;
    const auto& v = j[key];
    if constexpr (std::is_same_v<T, bool>) {
        if (!v.is_boolean()) return error = where + "." + key + ": expected true or false", false;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!v.is_string()) return error = where + "." + key + ": expected a text", false;
    } else {
        if (!v.is_number()) return error = where + "." + key + ": expected a number", false;
        if (!std::isfinite(v.get<double>())) return error = where + "." + key + ": not a finite number", false;
    }
    out = v.get<T>();
    return true;
}

} // namespace

ClipLibrary& ClipLibrary::instance() {
    static ClipLibrary lib;
    static bool loaded = false;
    if (!loaded) {
        // Set before the attempt, so a failed load is logged once and not retried on later calls.
        loaded = true;
        std::string path, error;
        if (!resolveAnimDataPath("anim/clips.json", path, error) || !lib.loadFile(path, error))
            Log::write("Animation: clip library not loaded: " + error);
    }
    return lib;
}

std::vector<std::string> ClipLibrary::poseNames() {
    std::vector<std::string> out;
    for (auto& [n, f] : kPoses) out.emplace_back(n);
    return out;
}

// Returns null for an unknown name, which loadJson reports as an error.
ClipLibrary::PoseFn ClipLibrary::findPose(const std::string& name) {
    for (auto& [n, f] : kPoses)
        if (name == n) return f;
    return nullptr;
}

bool ClipLibrary::loadFile(const std::string& path, std::string& error) {
    std::string text;
    if (!readAnimDataFile(path, text)) {
        error = path + ": cannot be read";
        return false;
    }
    return loadJson(text, path, error);
}

bool ClipLibrary::loadJson(const std::string& text, const std::string& source, std::string& error) {
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const std::exception& e) {
        error = source + ": not valid JSON: " + e.what();
        return false;
    }
    if (!root.is_object() || !root.contains("clips") || !root["clips"].is_array()) {
        error = source + ": clips: expected a list";
        return false;
    }
    // Clips collect here first, so an error in a late entry returns before mClips has changed.
    std::vector<AnimationClip> parsed;
    for (std::size_t i = 0; i < root["clips"].size(); ++i) {
        const auto& j = root["clips"][i];
        const std::string where = source + ": clips[" + std::to_string(i) + "]";
        if (!j.is_object() || !j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
            error = where + ".name: expected a text";
            return false;
        }
        AnimationClip c;
        c.name = j["name"].get<std::string>();
        // The default must be in place before readField, which leaves it alone when "pose" is
        // absent.
        c.pose = c.name;
        if (!readField(j, "pose", c.pose, where, error) || !readField(j, "length", c.length, where, error) ||
            !readField(j, "loop", c.loop, where, error) || !readField(j, "rootSpeed", c.rootSpeed, where, error))
            return false;
        if (c.length <= 0.0f) {
            error = where + ".length: must be above 0 seconds";
            return false;
        }
        c.poseFn = findPose(c.pose);
        if (!c.poseFn) {
            error = where + ".pose: no procedural pose named '" + c.pose + "'";
            return false;
        }
        if (j.contains("events")) {
            if (!j["events"].is_array()) return error = where + ".events: expected a list", false;
            for (std::size_t k = 0; k < j["events"].size(); ++k) {
                const auto& e = j["events"][k];
                const std::string ew = where + ".events[" + std::to_string(k) + "]";
                AnimationEventKey key;
                if (!e.is_object() || !e.contains("name") || !e["name"].is_string())
                    return error = ew + ".name: expected a text", false;
                key.name = e["name"].get<std::string>();
                // Checked separately because readField accepts an absent key, and the event would
                // then quietly fire at time 0.
                if (!e.contains("time")) return error = ew + ".time: missing", false;
                if (!readField(e, "time", key.time, ew, error)) return false;
                if (key.time < 0.0f || key.time > 1.0f) return error = ew + ".time: must be within 0..1", false;
                c.events.push_back(key);
            }
            // The stable sort keeps events that share a time in file order.
            std::stable_sort(c.events.begin(), c.events.end(),
                             [](const AnimationEventKey& a, const AnimationEventKey& b) { return a.time < b.time; });
        }
        parsed.push_back(std::move(c));
    }
    // Clips are updated in place so that controllers holding them stay valid.
    for (auto& c : parsed) {
        // A known name is overwritten through its pointer, and a new one gets its own allocation,
        // so growing the vector moves no clip. Names missing from the text keep their old clip,
        // and if the text repeats a name the last entry wins.
        auto it = std::find_if(mClips.begin(), mClips.end(), [&](auto& p) { return p->name == c.name; });
        if (it != mClips.end()) **it = std::move(c);
        else mClips.push_back(std::make_unique<AnimationClip>(std::move(c)));
    }
    return true;
}

// Returns null when no clip has the name. Loading removes no clip, so the pointer stays good
// across reloads, though its contents may change.
const AnimationClip* ClipLibrary::find(const std::string& name) const {
    for (auto& c : mClips)
        if (c->name == name) return c.get();
    return nullptr;
}

} // namespace sl
