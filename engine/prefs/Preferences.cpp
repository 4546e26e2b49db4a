/*
 * Holds the process's single PrefStore in a function-local static that stays null until first
 * needed. Whichever call comes first creates the object, and later opens reuse it, so references
 * from store() keep pointing at the same store.
 */
#include "engine/prefs/Preferences.h"

#include "engine/scene/Log.h"

#include <memory>

namespace sl {

namespace {
std::unique_ptr<PrefStore>& instance() {
    static std::unique_ptr<PrefStore> s;
    return s;
}
} // namespace

PrefStore& Preferences::store() {
    auto& s = instance();
    if (!s) {
        Log::write("prefs: no preference file was opened; using an in-memory store");
        s = std::make_unique<PrefStore>();
    }
    return *s;
}

bool Preferences::open(const std::filesystem::path& path) {
    auto& s = instance();
    if (!s) s = std::make_unique<PrefStore>();
    return s->open(path);
}

void Preferences::openInMemory() {
    auto& s = instance();
    // A newly made store already starts in memory, so only an existing one has to be reset.
    if (!s) s = std::make_unique<PrefStore>();
    else s->openInMemory();
}

} // namespace sl
