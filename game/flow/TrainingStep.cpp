/*
 * Checks one lesson's condition by reading a scene value as JSON and comparing it with `value` in
 * the way `test` names. Begin must come first, since it clears `done` and stores the baseline that
 * "changesBy" measures from; satisfied is then polled until it returns true. Trigger events keep
 * `playerInside` up to date independently of this, and promptLine builds the HUD text without
 * touching any state.
 */
#include "game/flow/TrainingStep.h"

#include "engine/assets/FieldPath.h"
#include "engine/input/InputActions.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Log.h"
#include "engine/scene/SceneObject.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace game {

using nlohmann::json;

void TrainingStep::describe(sl::Describer& d) {
    d.field("prompt", prompt);
    d.field("touchControl", touchControl);
    d.field("action", action);
    d.field("desktopHint", desktopHint);
    d.field("watch", watch);
    d.field("field", field);
    d.field("test", test);
    d.field("value", value);
    d.field("needsZone", needsZone);
    d.field("active", active);
    d.field("done", done);
    d.field("playerInside", playerInside);
    d.op("Begin", [this] { Begin(); });
}

void TrainingStep::onTriggerEnter(sl::Component& otherCollider) {
    // Tracked whether or not the lesson is active, and Begin leaves it alone, so a player already
    // standing in the zone counts straight away.
    if (otherCollider.object().compareTag("Player")) playerInside = true;
}

void TrainingStep::onTriggerExit(sl::Component& otherCollider) {
    if (otherCollider.object().compareTag("Player")) playerInside = false;
}

bool TrainingStep::readWatched(std::string& out) {
    json v;
    std::string problem;
    // The parts join into one path: "/Player" and "position" become "/Player.position".
    if (!sl::FieldPath::read(scene(), &object(), watch + "." + field, v, problem)) {
        if (!mReported)
            sl::Log::write("training step " + object().path() + ": cannot read " + watch + " " + field + ": " + problem);
        // The same flag silences the unknown-test message in satisfied, so a step logs one problem
        // at most, even when begun again.
        mReported = true;
        return false;
    }
    out = v.dump();
    return true;
}

void TrainingStep::Begin() {
    active = true;
    done = false;
    mBaseline.clear();
    // A failed read leaves the baseline empty; it then parses to no number or array, and
    // "changesBy" measures a distance of 0.
    readWatched(mBaseline);
}

namespace {

// The distance between two readings: numbers by their difference, vectors by their length.
double distanceBetween(const json& a, const json& b) {
    if (a.is_number() && b.is_number()) return std::fabs(a.get<double>() - b.get<double>());
    // From [0, 0, 0] to [3, 0, 4] the distance is 5. Arrays of different sizes, or with an entry
    // that is not a number, count as 0 apart.
    if (a.is_array() && b.is_array() && a.size() == b.size()) {
        double sum = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!a[i].is_number() || !b[i].is_number()) return 0;
            const double d = a[i].get<double>() - b[i].get<double>();
            sum += d * d;
        }
        return std::sqrt(sum);
    }
    return 0;
}

// A reference that points somewhere, a flag that is on, a number not 0, a text not empty; a list
// when any of its entries is (a weapon in any slot).
bool isSet(const json& v) {
    // Entries are tested recursively: [null, 5] is set, while [0, 0] and an empty list are not.
    if (v.is_array()) {
        for (const json& e : v)
            if (isSet(e)) return true;
        return false;
    }
    return !(v.is_null() || v == false || (v.is_number() && v.get<double>() == 0) || v == "");
}

} // namespace

bool TrainingStep::satisfied() {
    // Success latches: once met, the condition is not read again until Begin clears `done`.
    if (done) return true;
    if (needsZone && !playerInside) return false;
    std::string text;
    if (!readWatched(text)) return false;
    // Parsing without exceptions turns malformed text into a discarded value, which is not a
    // number, so the numeric tests simply fail. A text to compare with must carry its JSON quotes
    // in `value`.
    const json now = json::parse(text, nullptr, false);
    const json want = json::parse(value, nullptr, false);
    bool ok = false;
    if (test == "equals") {
        // Numbers compare by value, so 1 and 1.0 agree.
        ok = (now.is_number() && want.is_number()) ? now.get<double>() == want.get<double>() : now == want;
    } else if (test == "atLeast" || test == "atMost") {
        if (now.is_number() && want.is_number())
            ok = test == "atLeast" ? now.get<double>() >= want.get<double>() : now.get<double>() <= want.get<double>();
    } else if (test == "isSet") {
        ok = isSet(now);
    } else if (test == "changesBy") {
        const json base = json::parse(mBaseline, nullptr, false);
        ok = want.is_number() && distanceBetween(now, base) >= want.get<double>();
    } else if (!mReported) {
        sl::Log::write("training step " + object().path() + ": unknown test '" + test + "'");
        mReported = true;
    }
    if (ok) {
        done = true;
        active = false;
    }
    return ok;
}

std::string TrainingStep::promptLine() const {
    std::string keys = desktopHint;
    if (keys.empty() && !action.empty()) {
        if (const sl::InputActions::Action* a = scene().actions().find(action)) {
            // Code 0 means no key is bound. With both bound the names are joined, as in "Space or
            // J".
            for (int code : {a->primary, a->secondary})
                if (code != 0) keys += (keys.empty() ? "" : " or ") + sl::InputActions::displayName(code);
        }
    }
    std::string line = prompt;
    // With touch control "JUMP" and key "Space" the second line reads "JUMP   |   desktop: Space";
    // the separator appears only when both halves exist.
    if (!touchControl.empty() || !keys.empty()) {
        line += "\n";
        if (!touchControl.empty()) line += touchControl;
        if (!touchControl.empty() && !keys.empty()) line += "   |   ";
        if (!keys.empty()) line += "desktop: " + keys;
    }
    return line;
}

} // namespace game
