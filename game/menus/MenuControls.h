#pragma once

#include "engine/scene/Handle.h"

#include <memory>

namespace sl {
class AsyncOperation;
class Dropdown;
class Image;
class SceneObject;
class Slider;
} // namespace sl

namespace game {

// Small helpers shared by the menus.
class MenuControls {
public:
    static bool shown(const sl::Handle<sl::SceneObject>& o);
    static void setShown(const sl::Handle<sl::SceneObject>& o, bool shown);
    // Sets a control's value without raising its change event.
    static void show(const sl::Handle<sl::Slider>& s, float value);
    static void show(const sl::Handle<sl::Dropdown>& d, int value);
    // The loading bar: progress / 0.9 held to 0..1 (a load waits at 0.9 until it activates).
    static float loadingFill(float progress);
};

} // namespace game
