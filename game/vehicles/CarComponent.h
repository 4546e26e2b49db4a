#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace sl {
class OrbitCamera;
}

namespace game {

// A car's door volume (a trigger on an object named "pos"), one per side. It knows the seat,
// the exit points and the car's camera, and keeps whether each side is free to step out; the
// two volumes of a car point at each other and keep the same pair of flags.
class CarComponent : public sl::Behaviour {
    SL_COMPONENT(CarComponent)
public:
    sl::Handle<sl::SceneObject> carseat;
    sl::Handle<sl::SceneObject> carenterpoint;
    sl::Handle<sl::SceneObject> car;
    sl::Handle<sl::SceneObject> ExitPoint1;
    sl::Handle<sl::SceneObject> ExitPoint2;
    sl::Handle<sl::OrbitCamera> CarCam;
    sl::Handle<CarComponent> otherone;
    bool first = false;
    bool second = false;
    bool Exit1 = true;
    bool Exit2 = true;

    void describe(sl::Describer& d) override;
    // Picks the exit point into carenterpoint: this side's own if it is free, else the other
    // side's if that is free, else it stays as it was.
    void ExitPontDeterm();

protected:
    void onTriggerEnter(sl::Component& other) override;
    void onTriggerExit(sl::Component& other) override;

private:
    void setSide(bool free);
};

} // namespace game
