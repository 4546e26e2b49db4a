#pragma once

// Animation controller files (JSON, under data/anim/). Format:
// {
//   "parameters": [ {"name": "RUUNi", "type": "bool"|"float"|"int"|"trigger", "default": false} ],
//   "layers": [ {
//     "name": "Base", "weight": 1.0,          // weight 0..1; layer 0 always counts fully
//     "mask": ["Spine", "Chest", ...],        // optional: the bones this layer poses (default all)
//     "ikPass": true,                         // optional: run the IK hook for this layer (default: layer 0 only)
//     "defaultState": "Idle",                 // optional: default the first state
//     "states": [ {"name": "Idle", "clip": "idle",   // clip of the library; "" or absent: an empty state
//                  "length": 2.0, "loop": true,      // optional: override the clip's
//                  "speed": 1.0, "speedParameter": "speedMul", // optional multiplier (a float parameter)
//                  "events": [ {"time": 0.5, "name": "WalkSound"} ],   // added to the clip's events
//                  "blend": {"parameter": "speed",                     // optional, instead of "clip":
//                            "motions": [{"clip": "walk", "threshold": 0}, {"clip": "run", "threshold": 1}]} } ],
//     "transitions": [ {"from": "Idle" | "any", "to": "Walk",
//                       "conditions": [ {"parameter": "RUUNi", "mode": "if"|"ifNot"|"greater"|"less"|"equals"|"notEqual",
//                                        "value": 0.1} ],
//                       "hasExitTime": false, "exitTime": 0.9,  // normalised time of the source state
//                       "duration": 0.25,                       // blend, seconds
//                       "offset": 0.0,                          // normalised start time of the destination
//                       "canTransitionToSelf": false } ]        // any-state transitions only
//   } ]
// }
// Conditions: "if"/"ifNot" test a bool or trigger; "greater"/"less" a float or int; "equals"/
// "notEqual" an int. Any-state transitions are tested before the current state's, each list in
// file order; the first whose conditions all hold fires, and the triggers it tests are consumed.
// A blend state mixes its motions by a float parameter between the two nearest thresholds
// (ascending); they share one normalised time, its length and root speed are mixed alike, and the
// events are those of the heavier motion plus the state's own.

#include "engine/anim/ClipLibrary.h"
#include "engine/anim/Pose.h"

#include <memory>
#include <string>
#include <vector>

namespace sl {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0; // bools and triggers: 0 or 1
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = -1;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int from = -1; // -1: any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0.0f; // seconds
    float offset = 0.0f;   // normalised
    bool canTransitionToSelf = false;
};

struct BlendMotion {
    const AnimationClip* clip = nullptr;
    float threshold = 0;
};

struct AnimatorState {
    std::string name;
    const AnimationClip* clip = nullptr; // null: an empty state
    float length = 1.0f;                 // seconds, > 0
    bool loop = false;
    float speed = 1.0f;
    int speedParameter = -1;
    float rootSpeed = 0.0f;
    std::vector<AnimationEventKey> events; // sorted by time
    int blendParameter = -1;                // a float parameter, when motions is not empty
    std::vector<BlendMotion> motions;       // ascending thresholds
    bool hasPose() const { return clip || !motions.empty(); }
};

struct AnimatorLayer {
    std::string name;
    float weight = 1.0f;
    BoneMask mask;
    bool ikPass = false;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyTransitions;
    std::vector<std::vector<AnimatorTransition>> stateTransitions; // per state
};

// A parsed controller, shared (read-only) by every animator that uses the same file.
class AnimatorController {
public:
    std::string source;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    int findParameter(const std::string& name) const;
    int findState(int layer, const std::string& name) const;

    // Parses a controller; on error returns null and sets `error` to "<source>: <field>: <reason>".
    // A controller may be a variant of another: "base": "anim/enemy.json" reads that file (and
    // its own base, up to 8 deep) and lays the rest over it. Its "parameters" are added to the
    // base's; each of its "layers" names a layer: a layer of the base by that name takes the
    // variant's keys, its "transitions" are added, and its "states" either name a state of the
    // layer, which takes their keys and adds their "events", or are added as new states; a layer
    // the base lacks is added whole. Any other key replaces the base's.
    static std::shared_ptr<const AnimatorController> parse(const std::string& json, const std::string& source,
                                                           std::string& error,
                                                           const ClipLibrary& clips = ClipLibrary::instance());
    // Loads a file under the data folder ("anim/player.json"); cached by name.
    static std::shared_ptr<const AnimatorController> load(const std::string& name, std::string& error);
    static void clearCache();
};

} // namespace sl
