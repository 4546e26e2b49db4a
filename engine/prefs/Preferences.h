#pragma once

#include "engine/prefs/PrefStore.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace sl {

// The game's preference store: one PrefStore for the whole process, reached statically.
// The application opens it once at start-up (openDefault() or a path from the command line; the
// headless runner and tests use openInMemory()). Used before any open, it is an empty in-memory
// store (one log line says so), so nothing is ever written to the user's files by accident.
// Reads of a missing key, or of a key stored with another type, give the default (0, 0, "").
// Every write is committed before it returns. See PrefStore for the failure handling.
class Preferences {
public:
    // True when backed by the file; false when it fell back to memory (logged).
    static bool open(const std::filesystem::path& path);
    static bool openDefault() { return open(PrefStore::defaultPath()); }
    static void openInMemory();
    static PrefStore& store();

    static std::int32_t getInt(const std::string& key, std::int32_t fallback = 0) { return store().getInt(key, fallback); }
    static float getFloat(const std::string& key, float fallback = 0.0f) { return store().getFloat(key, fallback); }
    static std::string getString(const std::string& key, const std::string& fallback = {}) {
        return store().getString(key, fallback);
    }
    static bool hasKey(const std::string& key) { return store().hasKey(key); }

    static void setInt(const std::string& key, std::int32_t value) { store().setInt(key, value); }
    static void setFloat(const std::string& key, float value) { store().setFloat(key, value); }
    static void setString(const std::string& key, const std::string& value) { store().setString(key, value); }
    static void deleteKey(const std::string& key) { store().deleteKey(key); }
    static void deleteAll() { store().deleteAll(); }
    // The writes inside `writes` reach the store together or not at all (PrefStore::writeTogether).
    static bool writeTogether(const std::function<void()>& writes) { return store().writeTogether(writes); }
    // Writes are committed as they happen; kept for callers that expect an explicit flush.
    static void save() {}
};

} // namespace sl
