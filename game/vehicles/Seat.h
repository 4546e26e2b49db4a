#pragma once

#include "engine/scene/Handle.h"

namespace sl {
class SceneObject;
}

#include <string>

namespace game {

// One seat of a Vehicle: where it is and whether it is the driver's and taken.
struct Seat {
    std::string name;
    sl::Handle<sl::SceneObject> place;
    bool Driver = false;
    bool Using = false;
};

} // namespace game
