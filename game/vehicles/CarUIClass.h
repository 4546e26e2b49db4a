#pragma once

#include "engine/scene/Handle.h"

namespace sl {
class Image;
class Text;
} // namespace sl

namespace game {

// The dashboard elements that CarInputControl draws into.
struct CarUIClass {
    sl::Handle<sl::Image> tachometerNeedle;
    sl::Handle<sl::Image> barShiftGUI;
    sl::Handle<sl::Text> speedText;
    sl::Handle<sl::Text> GearText;
};

} // namespace game
