#pragma once

#include "game/inventory/Item.h"

#include "engine/assets/LoadError.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace game {

// The item records of data/items/, read once each and kept for the run.
class ItemLibrary {
public:
    // The record named `key` ("ammo5mm"), loaded on first use; null (logged once, with the file
    // and field) when it is missing or refused.
    static const Item* get(const std::string& key);
    // Reads one record; false with `error` naming the file and field when it is refused: an
    // unknown kind, a negative quantity or value, a missing icon or name.
    static bool load(const std::string& key, Item& out, sl::LoadError& error);
    static bool parse(const nlohmann::json& j, const std::string& file, Item& out, sl::LoadError& error);
    // Puts a record in place of any loaded one (tests, tools).
    static void add(const Item& item);
    static void clear();
};

} // namespace game
