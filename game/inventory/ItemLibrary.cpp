/*
 * Reads item records from JSON files, checks them strictly and caches the outcome by key. get is
 * the usual way in: under the lock it looks in gItems and on a miss calls load, which checks the
 * key, reads the file and hands the JSON to parse. A refusal is cached as well, so a bad file is
 * logged and read once until add replaces it or clear empties the cache.
 */
#include "game/inventory/ItemLibrary.h"

#include "engine/assets/DataPaths.h"
#include "engine/assets/StrictJson.h"
#include "engine/scene/Log.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <map>
#include <mutex>
#include <optional>

namespace game {

namespace {

// Guards gItems. It is not recursive, so load and parse, which run while get holds it, must not
// call get, add or clear.
std::mutex gMutex;
// Map nodes stay put when others are inserted, so the pointers get returns outlast later loads.
std::map<std::string, std::optional<Item>> gItems; // nullopt: refused, not tried again

// The key becomes part of a file path. Allowing no dot or slash keeps it a plain name inside
// items/: "ammo5mm" passes, "../x" fails at its first character.
bool validKey(const std::string& key) {
    if (key.empty() || key.size() > 64) return false;
    // The cast matters because isalnum is undefined for negative char values, which non-ASCII
    // bytes can be.
    for (char c : key)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

// A whole number in 0..max (the field's range, as component fields declare theirs).
bool readInt(const nlohmann::json& j, const char* name, int& out, bool required, int max, const std::string& file,
             sl::LoadError& e) {
    auto it = j.find(name);
    if (it == j.end()) {
        // An absent optional field leaves out untouched, so the default in Item stands, such as a
        // quantity of 1.
        if (!required) return true;
        e = {file, "", name, "missing"};
        return false;
    }
    if (!it->is_number_integer()) {
        e = {file, "", name, "expected a whole number"};
        return false;
    }
    const auto v = it->get<long long>();
    // The unsigned test reads the number in its own type, so one too large for long long is
    // refused whatever the conversion gave. Example: slot 3 with max 2 reports "3 is out of range
    // (0..2)".
    if (v < 0 || v > max || (it->is_number_unsigned() && it->get<unsigned long long>() > (unsigned long long)max)) {
        e = {file, "", name, it->dump() + " is out of range (0.." + std::to_string(max) + ")"};
        return false;
    }
    out = int(v);
    return true;
}

bool readText(const nlohmann::json& j, const char* name, std::string& out, bool required, const std::string& file,
              sl::LoadError& e) {
    auto it = j.find(name);
    // An empty string counts as absent: an error for a required field, the default for an optional
    // one.
    if (it == j.end() || (it->is_string() && it->get<std::string>().empty())) {
        if (!required) return true;
        e = {file, "", name, "missing"};
        return false;
    }
    if (!it->is_string()) {
        e = {file, "", name, "expected a string"};
        return false;
    }
    out = it->get<std::string>();
    return true;
}

} // namespace

bool ItemLibrary::parse(const nlohmann::json& j, const std::string& file, Item& out, sl::LoadError& e) {
    if (!j.is_object()) {
        e = {file, "", "", "expected an object"};
        return false;
    }
    // Unknown names are refused because a misspelt optional field would otherwise silently fall
    // back to its default.
    static const char* const kKnown[] = {"id", "itemName", "value", "slot", "icon", "model", "quantity", "itemType"};
    for (const auto& [k, v] : j.items()) {
        bool known = false;
        for (const char* n : kKnown) known = known || k == n;
        if (!known) {
            e = {file, "", k, "unknown field"};
            return false;
        }
    }
    // Fields are gathered in a local and copied to out only at the end, so a refusal leaves out as
    // it was. The key is not in the JSON; the caller must have set it in out beforehand.
    Item it;
    it.key = out.key;
    // id: the kind (ammunition 9..12); value: an index into the inventory's gun templates; slot:
    // a weapon slot (0..2); quantity: rounds or pieces in one pickup.
    if (!readInt(j, "id", it.id, true, 1000, file, e) || !readText(j, "itemName", it.itemName, true, file, e) ||
        !readInt(j, "value", it.value, false, 1000, file, e) || !readInt(j, "slot", it.slot, false, 2, file, e) ||
        !readText(j, "icon", it.icon, true, file, e) || !readText(j, "model", it.model, false, file, e) ||
        !readInt(j, "quantity", it.quantity, false, 1000000, file, e))
        return false;
    auto t = j.find("itemType");
    // Required, although Item has a default kind: a forgotten itemType must not turn a record into
    // a drink.
    if (t == j.end() || !t->is_string()) {
        e = {file, "", "itemType", t == j.end() ? "missing" : "expected one of Scope, Ammo, Weapon, Medikit, drink, Key"};
        return false;
    }
    static const std::pair<const char*, ItemType> kTypes[] = {{"Scope", ItemType::Scope},   {"Ammo", ItemType::Ammo},
                                                              {"Weapon", ItemType::Weapon}, {"Medikit", ItemType::Medikit},
                                                              {"drink", ItemType::drink},   {"Key", ItemType::Key}};
    bool found = false;
    // The names are matched with their exact case, so "Drink" is refused while "drink" is
    // accepted.
    for (const auto& [n, v] : kTypes)
        if (t->get<std::string>() == n) {
            it.itemType = v;
            found = true;
        }
    if (!found) {
        e = {file, "", "itemType", "unknown kind \"" + t->get<std::string>() + "\""};
        return false;
    }
    out = it;
    return true;
}

bool ItemLibrary::load(const std::string& key, Item& out, sl::LoadError& e) {
    const std::string file = "items/" + key + ".json";
    if (!validKey(key)) {
        e = {file, "", "", "not an item name"};
        return false;
    }
    std::filesystem::path path;
    std::string err, text;
    nlohmann::json j;
    // The chain stops at the first step that fails, so err holds that step's message.
    if (!sl::DataPaths::resolve(file, path, err) || !sl::DataPaths::readFile(path, text, err, 1u << 16) ||
        !sl::StrictJson::parse(text, j, err)) {
        e = {file, "", "", err};
        return false;
    }
    // Must come before parse, which takes the key over from out.
    out.key = key;
    return parse(j, file, out, e);
}

const Item* ItemLibrary::get(const std::string& key) {
    if (key.empty()) return nullptr;
    std::lock_guard lock(gMutex);
    auto it = gItems.find(key);
    if (it == gItems.end()) {
        Item item;
        sl::LoadError e;
        if (load(key, item, e)) it = gItems.emplace(key, item).first;
        else {
            sl::Log::write("item refused: " + e.text());
            it = gItems.emplace(key, std::nullopt).first;
        }
    }
    // The pointer refers to the cached record itself, not to a copy, and stays valid until clear.
    return it->second ? &*it->second : nullptr;
}

void ItemLibrary::add(const Item& item) {
    std::lock_guard lock(gMutex);
    // Also replaces a cached refusal. An existing record is overwritten in place, so pointers
    // already handed out see the new values. The key and the ranges are not checked here.
    gItems[item.key] = item;
}

// Pointers obtained from get dangle after this, and the next get reads the file again.
void ItemLibrary::clear() {
    std::lock_guard lock(gMutex);
    gItems.clear();
}

} // namespace game
