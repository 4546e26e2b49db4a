#include "game/flow/Checkpoint.h"

#include "game/flow/CarriedGear.h"

#include "engine/assets/FieldPath.h"
#include "engine/assets/ScenePath.h"
#include "engine/assets/SceneManager.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace game {

using nlohmann::json;

void Checkpoint::describe(sl::Describer& d) {
    d.field("player", player);
    d.field("notice", notice);
    d.field("keep", keep);
    d.field("enemies", enemies);
    d.field("downField", downField);
    d.field("gear", gear);
    d.field("pickups", pickups);
    d.field("taken", taken);
    d.field("restored", restored);
    d.op("Take", [this] { Take(); });
}

std::string Checkpoint::levelName() const { return scene().runtime().scenes().currentName(); }

void Checkpoint::start() {
    const json note = json::parse(scene().prefs().getString(noteKey), nullptr, false);
    const bool ours = note.is_object() && note.value("level", "") == levelName();
    const bool retry = scene().prefs().getInt(retryKey) == 1;
    if (retry && ours && note.value("checkpoint", "") == object().path()) {
        // A retry from here: the values go back in from the first update on, after every
        // behaviour of the level has started (a health component fills itself up at its start).
        scene().prefs().deleteKey(retryKey);
        mPending = note;
        restored = taken = true;
    } else if (!retry && ours) {
        scene().prefs().deleteKey(noteKey); // played from the start: the note is spent
    }
}

void Checkpoint::onTriggerEnter(sl::Component& otherCollider) {
    if (!taken && otherCollider.object().compareTag("Player")) Take();
}

void Checkpoint::Take() {
    sl::SceneObject* p = player.get();
    if (!p) return;
    json note = {{"level", levelName()}, {"checkpoint", object().path()}, {"values", json::object()},
                 {"down", json::array()}};
    std::string error;
    for (const char* property : {"position", "euler"}) {
        json v;
        if (sl::FieldPath::read(scene(), nullptr, sl::ScenePath::pathOf(*p) + "." + property, v, error))
            note["values"][sl::ScenePath::pathOf(*p) + "." + property] = v;
    }
    for (const std::string& path : keep) {
        json v;
        if (sl::FieldPath::read(scene(), nullptr, path, v, error)) note["values"][path] = v;
        else sl::Log::write("checkpoint " + object().path() + ": cannot note " + path + ": " + error);
    }
    for (const std::string& e : enemies) {
        json down;
        if (sl::FieldPath::read(scene(), nullptr, e + ":" + downField, down, error) && down == true) note["down"].push_back(e);
    }
    // A pickup that is no longer in the level has been taken; a retry must not offer it again.
    for (const std::string& path : pickups)
        if (!sl::ScenePath::findObject(scene(), path)) note["down"].push_back(path);
    if (CarriedGear* g = gear.get()) note["gear"] = g->noteGear();
    scene().prefs().setString(noteKey, note.dump());
    taken = true;
    if (sl::SceneObject* n = notice.get()) {
        n->setActive(true);
        invoke([this] {
            if (sl::SceneObject* n2 = notice.get()) n2->setActive(false);
        }, 2.0f);
    }
}

void Checkpoint::update() {
    if (mPending.is_null()) return;
    restore();
}

void Checkpoint::restore() {
    if (json* down = mPending.contains("down") ? &mPending["down"] : nullptr) {
        for (const json& e : *down)
            if (e.is_string())
                if (sl::SceneObject* o = sl::ScenePath::findObject(scene(), e.get<std::string>())) scene().destroy(*o);
        mPending.erase("down");
    }
    // The guns and scopes first, so that a gun's own values in `keep` find it.
    if (mPending.contains("gear")) {
        CarriedGear* g = gear.get();
        if (!g || g->restoreGear(mPending["gear"])) mPending.erase("gear");
    }
    json& values = mPending["values"];
    std::string error, failed;
    for (auto it = values.begin(); it != values.end();) {
        if (sl::FieldPath::write(scene(), nullptr, it.key(), it.value(), error)) {
            it = values.erase(it);
        } else {
            failed = it.key() + ": " + error;
            ++it;
        }
    }
    // A gun handed over a moment after the start takes its magazine then; what is still missing
    // after a few seconds is not coming.
    mRestoreTime += scene().time().deltaTime();
    const bool gearLeft = mPending.contains("gear");
    if (values.empty() && !gearLeft) {
        mPending = json();
    } else if (mRestoreTime > 3.0f) {
        if (!values.empty())
            sl::Log::write("checkpoint " + object().path() + ": " + std::to_string(values.size()) +
                           " noted values could not be put back (" + failed + ")");
        if (gearLeft) sl::Log::write("checkpoint " + object().path() + ": the guns noted could not all be given back");
        mPending = json();
    }
}

} // namespace game
