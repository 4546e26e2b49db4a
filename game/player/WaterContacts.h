#pragma once

#include "engine/scene/Handle.h"

#include <vector>

namespace sl {
class Component;
}

namespace game {

// Bookkeeping of the water volumes a swimmer's colliders are touching: one entry per contact
// that began and has not ended; contacts with volumes destroyed since are dropped.
class WaterContacts {
public:
    // Records a contact; true when it is the first one.
    static bool begin(std::vector<sl::Handle<sl::Component>>& contacts, sl::Component& volume);
    // Removes one contact with this volume; true when none is left. An end that matches no
    // recorded contact (its begin was not seen) changes nothing and returns false.
    static bool end(std::vector<sl::Handle<sl::Component>>& contacts, sl::Component& volume);
};

} // namespace game
