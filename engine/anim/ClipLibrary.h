#pragma once

#include "engine/anim/Pose.h"

#include <memory>
#include <string>
#include <vector>

namespace sl {

// A named key frame of a clip: `time` is normalised (0..1 of one pass), `name` the text the
// animation-event hook receives.
struct AnimationEventKey {
    float time = 0;
    std::string name;
};

// One clip of the library: its length in seconds, whether it loops, its forward root speed
// (metres per second, used when root motion is on), its events, and the procedural pose that
// draws it (a pose function's name; several clips may share one).
struct AnimationClip {
    std::string name;
    std::string pose;
    float length = 1.0f;
    bool loop = false;
    float rootSpeed = 0.0f;
    std::vector<AnimationEventKey> events;
    // Resolved pose function (null: the clip leaves the pose as it is).
    void (*poseFn)(float phase, Pose& out) = nullptr;
};

// The clip library. Clip data lives in data/anim/clips.json:
//   {"clips": [{"name": "walk", "pose": "walk" (optional, default the name), "length": 1.0,
//               "loop": true, "rootSpeed": 1.4, "events": [{"time": 0.25, "name": "WalkSound"}]}]}
// Poses are procedural functions keyed by pose name (idle, walk, run, crouch, jump, climb_low,
// climb_mid, climb_high, swim, dive, reload, equip, holster, aim, melee, takedown, getup_back,
// getup_belly, enter_car, sit, death, heal, hit, recoil).
class ClipLibrary {
public:
    // The library loaded from data/anim/clips.json on first use (empty, with a log line, when the
    // file cannot be read).
    static ClipLibrary& instance();

    // Replaces the clips with those of a JSON text; on error returns false, sets `error` (naming
    // `source` and the field) and keeps the previous clips.
    bool loadJson(const std::string& text, const std::string& source, std::string& error);
    bool loadFile(const std::string& path, std::string& error);

    const AnimationClip* find(const std::string& name) const;
    const std::vector<std::unique_ptr<AnimationClip>>& clips() const { return mClips; }

    // The names of the procedural poses.
    static std::vector<std::string> poseNames();
    using PoseFn = void (*)(float phase, Pose& out);
    static PoseFn findPose(const std::string& name);

private:
    std::vector<std::unique_ptr<AnimationClip>> mClips;
};

} // namespace sl
