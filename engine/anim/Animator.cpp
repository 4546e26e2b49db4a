/*
 * Plays a state machine of animation clips on a character. advance moves each layer's state time
 * and transitions, collecting the events passed on the way, then applies root motion, delivers the
 * events and finally poses the skeleton, runs the IK hooks and solves the limbs. Parameters of
 * every type live in one float array parallel to the controller's list, and each layer has a
 * LayerState parallel to the controller's layers; setController rebuilds both. State time is
 * counted in passes, not seconds: 2.5 is halfway through the third pass. Hooks may change or
 * remove the controller, so code that runs after them has to look at mController again.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Humanoid.h"
#include "engine/anim/TwoBoneIK.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/HookGuard.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace sl {

namespace {
constexpr int kMaxPassesPerFrame = 64; // a looping event fires at most this often in one frame

struct Chain {
    HumanBone root, mid, tip;
};
// Indexed by the integer value of AvatarIKGoal, like mGoals. The legs have to stay in the first
// two places, because poseAndIK takes g < 2 to mean a knee when it chooses the bending direction.
constexpr Chain kChains[kAvatarIKGoalCount] = {
    {HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg, HumanBone::LeftFoot},
    {HumanBone::RightUpperLeg, HumanBone::RightLowerLeg, HumanBone::RightFoot},
    {HumanBone::LeftUpperArm, HumanBone::LeftLowerArm, HumanBone::LeftHand},
    {HumanBone::RightUpperArm, HumanBone::RightLowerArm, HumanBone::RightHand},
};

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
} // namespace

void Animator::describe(Describer& d) {
    d.field("controller", controller);
    d.field("applyRootMotion", applyRootMotion);
    d.field("speed", speed, {0, 10});
    d.op("setTrigger", [this](const std::string& n) { setTrigger(n); });
    d.op("resetTrigger", [this](const std::string& n) { resetTrigger(n); });
    // Layer -1 makes play look through the layers from 0 upwards for the name.
    d.op("play", [this](const std::string& n) { play(n, -1, 0.0f); });
}

void Animator::awake() { ensureController(); }

void Animator::onEnable() {
    // The flag keeps the add and remove calls paired, so enabling twice does not register the
    // animator twice.
    if (!mRegistered) {
        scene().system<AnimationSystem>().add(*this);
        mRegistered = true;
    }
}

void Animator::onDisable() {
    if (mRegistered) {
        if (auto* s = scene().findSystem<AnimationSystem>()) s->remove(*this);
        mRegistered = false;
    }
}

bool Animator::ensureController() {
    if (mController) return true;
    // The last path that failed is remembered, because advance comes through here every frame and
    // would otherwise reload and log a bad file each time. Assigning a different path leads to a
    // new attempt; a controller already set in code is kept and the path is not read.
    if (controller.empty() || controller == mFailedPath) return false;
    std::string error;
    auto c = AnimatorController::load(controller, error);
    if (!c) {
        mFailedPath = controller;
        Log::write("Animator " + object().path() + ": " + error);
        return false;
    }
    setController(std::move(c));
    return true;
}

// Restarts everything: parameters go back to their defaults, each layer to its default state, and
// names already warned about may be logged again. A null controller leaves both arrays empty,
// which is what the range checks in the layer methods rely on.
void Animator::setController(std::shared_ptr<const AnimatorController> c) {
    mController = std::move(c);
    mParams.clear();
    mLayers.clear();
    mWarned.clear();
    if (!mController) return;
    for (auto& p : mController->parameters) mParams.push_back(p.defaultValue);
    for (auto& l : mController->layers) {
        LayerState s;
        s.state = l.defaultState;
        s.weight = l.weight;
        mLayers.push_back(s);
    }
}

// ---- parameters ----

int Animator::param(const std::string& name, AnimatorParameterType t, bool setter) const {
    // Logs one line per parameter name until the next setController, whatever the reason, so a bad
    // name used every frame does not flood the log.
    auto warn = [&](const std::string& why) {
        if (std::find(mWarned.begin(), mWarned.end(), name) != mWarned.end()) return;
        mWarned.push_back(name);
        Log::write("Animator " + object().path() + ": " + why);
    };
    if (!mController) {
        // Only setters report a missing controller; a getter returns its zero value silently.
        if (setter) warn("no controller; parameter '" + name + "' ignored");
        return -1;
    }
    const int i = mController->findParameter(name);
    if (i < 0) {
        warn("parameter '" + name + "' does not exist");
        return -1;
    }
    const auto actual = mController->parameters[i].type;
    // A trigger may be accessed as a bool, so getBool can tell whether it is still waiting to be
    // consumed. Other types have to match exactly.
    const bool ok = actual == t || (t == AnimatorParameterType::Bool && actual == AnimatorParameterType::Trigger);
    if (!ok) {
        warn("parameter '" + name + "' has another type");
        return -1;
    }
    return i;
}

void Animator::setBool(const std::string& name, bool v) {
    if (int i = param(name, AnimatorParameterType::Bool, true); i >= 0) mParams[i] = v ? 1.0f : 0.0f;
}
void Animator::setFloat(const std::string& name, float v) {
    if (!std::isfinite(v)) {
        Log::write("Animator " + object().path() + ": refused a non-finite value for '" + name + "'");
        return;
    }
    if (int i = param(name, AnimatorParameterType::Float, true); i >= 0) mParams[i] = v;
}
void Animator::setInteger(const std::string& name, int v) {
    // Integers are kept as floats, which hold whole numbers exactly up to 16777216.
    if (int i = param(name, AnimatorParameterType::Int, true); i >= 0) mParams[i] = float(v);
}
void Animator::setTrigger(const std::string& name) {
    // The trigger stays set across frames until advanceLayer takes a transition that tests it, or
    // until resetTrigger.
    if (int i = param(name, AnimatorParameterType::Trigger, true); i >= 0) mParams[i] = 1.0f;
}
void Animator::resetTrigger(const std::string& name) {
    if (int i = param(name, AnimatorParameterType::Trigger, true); i >= 0) mParams[i] = 0.0f;
}
bool Animator::getBool(const std::string& name) const {
    const int i = param(name, AnimatorParameterType::Bool, false);
    return i >= 0 && mParams[i] != 0.0f;
}
float Animator::getFloat(const std::string& name) const {
    const int i = param(name, AnimatorParameterType::Float, false);
    return i >= 0 ? mParams[i] : 0.0f;
}
int Animator::getInteger(const std::string& name) const {
    const int i = param(name, AnimatorParameterType::Int, false);
    return i >= 0 ? int(mParams[i]) : 0;
}
bool Animator::hasParameter(const std::string& name) const { return mController && mController->findParameter(name) >= 0; }

int Animator::param(AnimatorParameterId& id, AnimatorParameterType t) const {
    // A controller freed and another parsed at its address must not be taken for the old one:
    // the slot is used only while it still holds this name.
    const auto holdsName = [&](int i) {
        return i >= 0 && i < int(mController->parameters.size()) && i < int(mParams.size()) &&
               mController->parameters[i].name == id.mName;
    };
    // A cached slot of -1 needs no name check: the search by name at the end runs again in that
    // case and finds the parameter if it exists after all.
    if (!mController || id.mController != mController.get() || (id.mIndex >= 0 && !holdsName(id.mIndex))) {
        id.mController = mController.get();
        id.mIndex = mController ? mController->findParameter(id.mName) : -1;
    }
    const int i = id.mIndex;
    if (i >= 0 && i < int(mParams.size())) {
        // The type is tested on every use, because the id stores only a name and a slot and can be
        // passed to a setter of another type.
        const auto actual = mController->parameters[i].type;
        if (actual == t || (t == AnimatorParameterType::Bool && actual == AnimatorParameterType::Trigger)) return i;
    }
    return param(id.mName, t, true); // the name's own way: -1, with its one log line
}

void Animator::setBool(AnimatorParameterId& id, bool v) {
    if (int i = param(id, AnimatorParameterType::Bool); i >= 0) mParams[i] = v ? 1.0f : 0.0f;
}
void Animator::setFloat(AnimatorParameterId& id, float v) {
    if (!std::isfinite(v)) {
        Log::write("Animator " + object().path() + ": refused a non-finite value for '" + id.mName + "'");
        return;
    }
    if (int i = param(id, AnimatorParameterType::Float); i >= 0) mParams[i] = v;
}
void Animator::setInteger(AnimatorParameterId& id, int v) {
    if (int i = param(id, AnimatorParameterType::Int); i >= 0) mParams[i] = float(v);
}
bool Animator::getBool(AnimatorParameterId& id) const {
    if (!mController) return false; // a getter writes no line for a missing controller
    const int i = param(id, AnimatorParameterType::Bool);
    return i >= 0 && mParams[i] != 0.0f;
}

// ---- states ----

bool Animator::hasState(int layer, const std::string& state) const {
    return mController && mController->findState(layer, state) >= 0;
}

// Jumps to the state at once, without a blend, and cancels one that is running. Triggers are left
// as they are, so a transition may still fire from the new state in the next advance.
void Animator::play(const std::string& state, int layer, float normalizedTime) {
    if (!ensureController()) {
        Log::write("Animator " + object().path() + ": play('" + state + "') without a controller");
        return;
    }
    if (!std::isfinite(normalizedTime)) normalizedTime = 0.0f;
    if (layer < 0) {
        for (int l = 0; l < int(mLayers.size()) && layer < 0; ++l)
            if (mController->findState(l, state) >= 0) layer = l;
    }
    const int s = mController->findState(layer, state);
    if (s < 0) {
        Log::write("Animator " + object().path() + ": no state '" + state + "' " +
                   (layer < 0 ? std::string("on any layer") : "on layer " + std::to_string(layer)));
        return;
    }
    LayerState& ls = mLayers[layer];
    double t = std::max(0.0f, normalizedTime);
    // A looping state keeps only the fraction, so 2.25 starts at 0.25. A state that does not loop
    // keeps the value, and evaluate then holds its last pose.
    if (mController->layers[layer].states[s].loop && t > 1.0) t -= std::floor(t);
    ls.state = s;
    // With both times equal, the jump itself does not count as passing an exit time. Events before
    // t are skipped too, since collection starts from ls.time.
    ls.time = ls.lastTime = t;
    ls.prevState = -1;
    ls.blendElapsed = ls.blendDuration = 0;
}

AnimatorStateInfo Animator::getCurrentStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (!mController || layer < 0 || layer >= int(mLayers.size())) return info;
    // During a blend this is already the state being entered, because advanceLayer changes
    // ls.state when the transition starts. The time is returned unwrapped, and for a state with
    // motions the length follows the blend parameter.
    const LayerState& ls = mLayers[layer];
    const AnimatorState& s = mController->layers[layer].states[ls.state];
    info.name = s.name;
    info.normalizedTime = float(ls.time);
    info.length = stateLength(s);
    info.loop = s.loop;
    return info;
}

bool Animator::isInState(int layer, AnimatorStateId& id) const {
    if (!mController || layer < 0 || layer >= int(mLayers.size()) || id.mName.empty()) return false;
    // Owner order compares control blocks: the id's weak pointer keeps its block alive, so the
    // same block means the same controller.
    const bool same = !id.mController.owner_before(mController) && !mController.owner_before(id.mController);
    if (!same || id.mLayer != layer) {
        id.mController = mController;
        id.mLayer = layer;
        // A name that is not found is cached as -1 as well, so asking for it each frame costs no
        // further search until the controller or the layer changes.
        id.mIndex = mController->findState(layer, id.mName);
    }
    return id.mIndex >= 0 && mLayers[layer].state == id.mIndex;
}

bool Animator::isInTransition(int layer) const {
    // A transition of zero duration never shows here, as advanceLayer sets prevState only when
    // there is something to blend.
    return layer >= 0 && layer < int(mLayers.size()) && mLayers[layer].prevState >= 0;
}
int Animator::layerCount() const { return int(mLayers.size()); }
float Animator::getLayerWeight(int layer) const {
    return layer >= 0 && layer < int(mLayers.size()) ? mLayers[layer].weight : 0.0f;
}
void Animator::setLayerWeight(int layer, float w) {
    if (layer < 0 || layer >= int(mLayers.size()) || !std::isfinite(w)) {
        Log::write("Animator " + object().path() + ": setLayerWeight refused (layer " + std::to_string(layer) + ")");
        return;
    }
    // Layer 0 accepts a weight too, but poseAndIK applies that layer in full whatever is stored
    // here.
    mLayers[layer].weight = std::clamp(w, 0.0f, 1.0f);
}

// All conditions have to hold. An empty list holds at once, which leaves such a transition to its
// exit time alone.
bool Animator::conditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const float v = mParams[c.parameter];
        bool ok = false;
        switch (c.mode) {
        case AnimatorConditionMode::If: ok = v != 0.0f; break;
        case AnimatorConditionMode::IfNot: ok = v == 0.0f; break;
        case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
        case AnimatorConditionMode::Less: ok = v < c.threshold; break;
        // The threshold is a float and is rounded to the nearest integer, so 2.0001 matches a
        // parameter of 2.
        case AnimatorConditionMode::Equals: ok = int(v) == int(std::lround(c.threshold)); break;
        case AnimatorConditionMode::NotEqual: ok = int(v) != int(std::lround(c.threshold)); break;
        }
        if (!ok) return false;
    }
    return true;
}

const AnimatorTransition* Animator::pickTransition(int layer) {
    const AnimatorLayer& L = mController->layers[layer];
    LayerState& ls = mLayers[layer];
    auto exitReached = [&](const AnimatorTransition& t) {
        if (!t.hasExitTime) return true;
        const bool loop = L.states[ls.state].loop;
        // From 1 upwards the exit time is measured against the total time since the state began.
        // With 1.0 the test becomes true after the first pass and then stays true.
        if (!loop || t.exitTime >= 1.0f) return ls.time >= t.exitTime;
        // A looping state reaches its exit time once per pass.
        return std::floor(ls.time - t.exitTime) > std::floor(ls.lastTime - t.exitTime);
    };
    // Transitions from any state are tried before the current state's own, and the first match in
    // list order wins. Nothing is changed here; advanceLayer consumes the triggers.
    for (const AnimatorTransition& t : L.anyTransitions) {
        if (t.to == ls.state && !t.canTransitionToSelf) continue;
        if (exitReached(t) && conditionsHold(t)) return &t;
    }
    for (const AnimatorTransition& t : L.stateTransitions[ls.state])
        if (exitReached(t) && conditionsHold(t)) return &t;
    return nullptr;
}

void Animator::collectEvents(const std::vector<AnimationEventKey>& events, bool loop, double from, double to) {
    // The range takes in from but not to, so an event lying exactly on a frame boundary fires
    // once, in the later frame. The negated test also turns away NaN.
    if (events.empty() || !(to > from)) return;
    if (!loop) {
        for (const AnimationEventKey& e : events)
            if (from <= e.time && e.time < to) mPending.push_back({&e.name});
        return;
    }
    const double first = std::floor(from);
    const double last = std::min(std::floor(to), first + kMaxPassesPerFrame);
    // Each pass the step touches is tried. From 0.9 to 2.3, an event at 0.25 is tested at 0.25,
    // 1.25 and 2.25 and fires twice, while one at 0.5 fires only at 1.5.
    for (double k = first; k <= last; k += 1.0)
        for (const AnimationEventKey& e : events) {
            const double t = k + e.time;
            if (from <= t && t < to) mPending.push_back({&e.name});
        }
}

Animator::BlendPick Animator::pickMotions(const AnimatorState& s) const {
    BlendPick p;
    const auto& m = s.motions;
    // Needs at least one motion, which the callers check first, and thresholds in ascending order.
    // Values outside the range use the first or last motion alone.
    const float v = mParams[s.blendParameter];
    if (m.size() == 1 || v <= m.front().threshold) return p;
    if (v >= m.back().threshold) {
        p.a = p.b = int(m.size()) - 1;
        return p;
    }
    for (std::size_t i = 0; i + 1 < m.size(); ++i)
        if (v < m[i + 1].threshold) {
            p.a = int(i);
            p.b = int(i) + 1;
            // With thresholds 0, 2 and 6, a value of 3 picks motions 1 and 2 with w = (3 - 2) / (6
            // - 2) = 0.25. The divisor is above zero even with duplicate thresholds, since v is at
            // least the lower one and below the upper one here.
            p.w = (v - m[i].threshold) / (m[i + 1].threshold - m[i].threshold);
            break;
        }
    return p;
}

float Animator::stateLength(const AnimatorState& s) const {
    if (s.motions.empty()) return s.length;
    const BlendPick p = pickMotions(s);
    // Lengths of 1.0 and 0.6 seconds at w = 0.25 give 0.9. The lower bound keeps the division in
    // advanceState finite for clips of zero length.
    return std::max(1e-3f, s.motions[p.a].clip->length + (s.motions[p.b].clip->length - s.motions[p.a].clip->length) * p.w);
}

float Animator::stateRootSpeed(const AnimatorState& s) const {
    if (s.motions.empty()) return s.rootSpeed;
    const BlendPick p = pickMotions(s);
    return s.motions[p.a].clip->rootSpeed + (s.motions[p.b].clip->rootSpeed - s.motions[p.a].clip->rootSpeed) * p.w;
}

void Animator::advanceState(const AnimatorState& s, double& time, double dt) {
    float mul = s.speed;
    if (s.speedParameter >= 0) mul *= mParams[s.speedParameter];
    // Converts seconds to passes: 0.02 s in a state 0.5 s long adds 0.04 at normal speed. A
    // negative or zero speed gives no positive step, so the state stands still and fires nothing.
    const double step = dt * double(mul) / double(stateLength(s));
    if (!(step > 0.0)) return;
    const double from = time;
    time += step;
    collectEvents(s.events, s.loop, from, time);
    if (!s.motions.empty()) {
        const BlendPick p = pickMotions(s);
        // Only the motion with the larger share fires its clip's events. Both motions run on the
        // same phase, so taking both lists could report one footstep twice.
        collectEvents(s.motions[p.w < 0.5f ? p.a : p.b].clip->events, s.loop, from, time);
    }
}

void Animator::advanceLayer(int layer, float dt) {
    const AnimatorLayer& L = mController->layers[layer];
    LayerState& ls = mLayers[layer];
    // No new transition starts while a blend is running; triggers set meanwhile stay set and are
    // looked at once it has ended.
    if (ls.prevState < 0) {
        if (const AnimatorTransition* t = pickTransition(layer)) {
            // Only the triggers named by the transition taken are cleared; others keep waiting for
            // theirs.
            for (const AnimatorCondition& c : t->conditions)
                if (mController->parameters[c.parameter].type == AnimatorParameterType::Trigger) mParams[c.parameter] = 0;
            if (t->duration > 0.0f) {
                ls.prevState = ls.state;
                ls.prevTime = ls.time;
                ls.blendElapsed = 0;
                ls.blendDuration = t->duration;
            }
            ls.state = t->to;
            ls.time = std::max(0.0f, t->offset);
        }
    }
    // Set after a possible state change, so that the exit test in the next frame compares times of
    // the same state.
    ls.lastTime = ls.time;
    const double step = double(dt) * double(speed);
    advanceState(L.states[ls.state], ls.time, step);
    if (ls.prevState >= 0) {
        // The state being left goes on playing during the blend, so its events still fire.
        advanceState(L.states[ls.prevState], ls.prevTime, step);
        // The blend runs on time scaled by the animator's speed: at speed 2, a blend of 0.3 s is
        // over after 0.15 s. The states' own speeds do not affect it.
        ls.blendElapsed += float(step);
        if (ls.blendElapsed >= ls.blendDuration) ls.prevState = -1;
    }
}

void Animator::evaluate(const AnimatorState& s, double time, Pose& out) const {
    out.setIdentity();
    // A looping state at 2.25 is posed at 0.25; one that does not loop is held at 1 after its end,
    // although its time keeps growing.
    const float phase = float(s.loop ? time - std::floor(time) : std::clamp(time, 0.0, 1.0));
    if (s.clip) {
        if (s.clip->poseFn) s.clip->poseFn(phase, out);
        return;
    }
    if (s.motions.empty()) return;
    const BlendPick p = pickMotions(s);
    if (auto fn = s.motions[p.a].clip->poseFn) fn(phase, out);
    if (p.b != p.a && p.w > 0.0f) {
        Pose other;
        if (auto fn = s.motions[p.b].clip->poseFn) fn(phase, other);
        // All bones are blended here, because the layer's mask is applied later, when poseAndIK
        // lays the result over the lower layers.
        blendPose(out, other, p.w, BoneMask().set());
    }
}

Humanoid* Animator::humanoid() const {
    if (Humanoid* h = mHumanoid.get()) return h;
    // Searched at most once per frame, so that a skeleton added later is still found.
    if (mHumanoidSearchFrame == scene().time().frameCount()) return nullptr;
    mHumanoidSearchFrame = scene().time().frameCount();
    Humanoid* h = object().getComponentInChildren<Humanoid>(true);
    mHumanoid = h;
    return h;
}

Transform* Animator::getBoneTransform(HumanBone b) const {
    Humanoid* h = humanoid();
    return h ? h->bone(b) : nullptr;
}

// ---- IK goals ----

void Animator::setIKPosition(AvatarIKGoal g, const glm::vec3& p) {
    if (!finite(p)) {
        Log::write("Animator " + object().path() + ": refused a non-finite IK position");
        return;
    }
    mGoals[static_cast<int>(g)].position = p;
}
void Animator::setIKRotation(AvatarIKGoal g, const glm::quat& q) {
    // Adding the components lets one test find a NaN or an infinity in any of them. A quaternion
    // of almost zero length is refused because it cannot be normalised.
    if (!std::isfinite(q.x + q.y + q.z + q.w) || glm::length(q) < 1e-6f) {
        Log::write("Animator " + object().path() + ": refused an invalid IK rotation");
        return;
    }
    mGoals[static_cast<int>(g)].rotation = glm::normalize(q);
}
void Animator::setIKPositionWeight(AvatarIKGoal g, float w) {
    // poseAndIK sets the weights of a posed character back to zero each frame before the hooks, so
    // a weight has to be set again in every onAnimatorIK call to have an effect.
    if (std::isfinite(w)) mGoals[static_cast<int>(g)].positionWeight = std::clamp(w, 0.0f, 1.0f);
}
void Animator::setIKRotationWeight(AvatarIKGoal g, float w) {
    if (std::isfinite(w)) mGoals[static_cast<int>(g)].rotationWeight = std::clamp(w, 0.0f, 1.0f);
}
glm::vec3 Animator::getIKPosition(AvatarIKGoal g) const { return mGoals[static_cast<int>(g)].position; }
glm::quat Animator::getIKRotation(AvatarIKGoal g) const { return mGoals[static_cast<int>(g)].rotation; }
float Animator::getIKPositionWeight(AvatarIKGoal g) const { return mGoals[static_cast<int>(g)].positionWeight; }
float Animator::getIKRotationWeight(AvatarIKGoal g) const { return mGoals[static_cast<int>(g)].rotationWeight; }

// ---- the frame ----

void Animator::advance(float dt) {
    if (!ensureController()) return;
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    if (!std::isfinite(speed) || speed < 0) speed = 0;
    auto keep = mController; // events may swap the controller
    mPending.clear();
    for (int l = 0; l < int(mLayers.size()); ++l) advanceLayer(l, dt);
    // Movement follows layer 0's current state, which during a blend is already the one being
    // entered. A root speed of 2 at a combined speed of 1.5 over 0.02 s moves the object 0.06
    // units forward.
    if (applyRootMotion && dt > 0) {
        const AnimatorState& s = mController->layers[0].states[mLayers[0].state];
        float mul = s.speed * speed;
        if (s.speedParameter >= 0) mul *= mParams[s.speedParameter];
        const float root = stateRootSpeed(s);
        if (root != 0.0f && mul > 0.0f) transform().translate(transform().forward() * (root * mul * dt), Space::World);
    }
    dispatchEvents();
    // An event hook may have removed the controller. If it installed another one instead, that one
    // is posed in this same frame from its fresh layer states.
    if (mController) poseAndIK();
}

void Animator::dispatchEvents() {
    if (mPending.empty()) return;
    auto keep = mController;
    std::vector<PendingEvent> events;
    // The list is moved out so that nothing a hook does to mPending disturbs the loop. The entries
    // point at names inside the controller, which keep holds alive until the end.
    events.swap(mPending);
    for (const PendingEvent& e : events) {
        // A hook may destroy this object; the remaining events are then dropped.
        if (object().destroyed()) break;
        mHookTargets.clear();
        // Collected anew for each event, so that behaviours added or removed by an earlier event's
        // hook are taken into account.
        object().getComponents<Behaviour>(mHookTargets);
        for (Behaviour* b : mHookTargets)
            if (b->activeForHooks()) HookGuard::run(*b, "animation event", [&] { b->onAnimationEvent(*e.name); });
    }
    events.clear();
    if (mPending.empty()) mPending.swap(events); // keep the buffer
}

// Without a usable skeleton the pose and the limb solve are skipped, but the IK hooks still run.
void Animator::poseAndIK() {
    Humanoid* h = humanoid();
    const bool posed = h && h->ensureSkeleton();
    if (posed) {
        // The poses live on the stack: each is set whole before it is read, and as members they
        // were a kilobyte of every animated character.
        Pose pose, scratchA, scratchB;
        for (int l = 0; l < int(mLayers.size()); ++l) {
            const AnimatorLayer& L = mController->layers[l];
            const LayerState& ls = mLayers[l];
            const float lw = l == 0 ? 1.0f : ls.weight;
            if (lw <= 0.0f) continue;
            const AnimatorState& cur = L.states[ls.state];
            const AnimatorState* prev = ls.prevState >= 0 ? &L.states[ls.prevState] : nullptr;
            // The share of the state being entered: 0 at the start of a blend, 1 at its end or
            // when none is running.
            const float w = prev && ls.blendDuration > 0 ? std::clamp(ls.blendElapsed / ls.blendDuration, 0.0f, 1.0f) : 1.0f;
            const bool curClip = cur.hasPose(), prevClip = prev && prev->hasPose();
            if (curClip && prevClip) {
                // The two states are mixed first and the layer weight is applied once to the
                // result, so the layer keeps its full weight throughout the blend.
                evaluate(*prev, ls.prevTime, scratchA);
                evaluate(cur, ls.time, scratchB);
                blendPose(scratchA, scratchB, w, L.mask);
                blendPose(pose, scratchA, lw, L.mask);
            } else if (curClip) {
                evaluate(cur, ls.time, scratchB);
                // Only the new state has a pose, so the layer fades in over the ones below: weight
                // 0.8 at a quarter of the blend gives 0.2. In the opposite case below, the old
                // state would still have 0.6.
                blendPose(pose, scratchB, lw * w, L.mask);
            } else if (prevClip) {
                evaluate(*prev, ls.prevTime, scratchA);
                blendPose(pose, scratchA, lw * (1.0f - w), L.mask);
            }
        }
        // Has to come before the goals are reset, since they start from where the animation has
        // put the hands and feet. A hook that reads a goal before setting it gets that animated
        // position.
        h->applyPose(pose);
        for (int g = 0; g < kAvatarIKGoalCount; ++g) {
            Goal& goal = mGoals[g];
            Transform* tip = h->bone(kChains[g].tip);
            goal.position = tip ? tip->position() : transform().position();
            goal.rotation = tip ? tip->rotation() : transform().rotation();
            goal.positionWeight = goal.rotationWeight = 0;
        }
    }
    bool anyIK = false;
    // The layer count is read again on each turn, so if a hook removes the controller, mLayers is
    // empty and the loop ends before mController is used.
    for (int l = 0; l < int(mLayers.size()); ++l) {
        if (!mController->layers[l].ikPass) continue;
        mHookTargets.clear();
        object().getComponents<Behaviour>(mHookTargets);
        for (Behaviour* b : mHookTargets)
            if (b->activeForHooks()) {
                HookGuard::run(*b, "IK pass", [&] { b->onAnimatorIK(l); });
                anyIK = true;
            }
    }
    // If no hook ran, all goal weights are still the zeros set above and there is nothing to
    // solve.
    if (!posed || !anyIK) return;
    const glm::vec3 fwd = transform().forward();
    for (int g = 0; g < kAvatarIKGoalCount; ++g) {
        const Goal& goal = mGoals[g];
        if (goal.positionWeight <= 0.0f && goal.rotationWeight <= 0.0f) continue;
        Transform* root = h->bone(kChains[g].root);
        Transform* mid = h->bone(kChains[g].mid);
        Transform* tip = h->bone(kChains[g].tip);
        if (!root || !mid || !tip) continue;
        if (goal.positionWeight > 0.0f) {
            // Knees bend forward, elbows backward.
            const glm::vec3 pole = mid->position() + (g < 2 ? fwd : -fwd);
            solveTwoBoneIK(*root, *mid, *tip, goal.position, pole, goal.positionWeight);
        }
        // Comes after the position solve, because turning the upper bones carries the tip along
        // and would spoil a rotation set earlier. A weight of 0.5 turns the tip halfway to the
        // goal.
        if (goal.rotationWeight > 0.0f) tip->setRotation(glm::slerp(tip->rotation(), goal.rotation, goal.rotationWeight));
    }
}

} // namespace sl
