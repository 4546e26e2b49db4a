/*
 * Keeps a caller-owned list of contacts and reports its changes from empty to occupied and back.
 */
#include "game/player/WaterContacts.h"

#include "engine/scene/Component.h"

#include <algorithm>

namespace game {

namespace {
void dropGone(std::vector<sl::Handle<sl::Component>>& contacts) {
    std::erase_if(contacts, [](const sl::Handle<sl::Component>& h) { return !h.get() || h->destroyed(); });
}
} // namespace

bool WaterContacts::begin(std::vector<sl::Handle<sl::Component>>& contacts, sl::Component& volume) {
    // Purged before the count, or a destroyed volume would keep a new contact from being reported
    // as the first.
    dropGone(contacts);
    contacts.emplace_back(&volume);
    return contacts.size() == 1;
}

bool WaterContacts::end(std::vector<sl::Handle<sl::Component>>& contacts, sl::Component& volume) {
    // Searched before the purge, so a volume already marked destroyed can still match its own end.
    auto it = std::find_if(contacts.begin(), contacts.end(),
                           [&](const sl::Handle<sl::Component>& h) { return h.get() == &volume; });
    if (it == contacts.end()) return false;
    // Erases a single entry: a volume touched by two colliders is listed twice and needs two ends.
    contacts.erase(it);
    dropGone(contacts);
    return contacts.empty();
}

} // namespace game
