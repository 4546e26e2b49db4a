#include "game/vehicles/CarComponent.h"

#include "engine/camera/OrbitCamera.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"

namespace game {

void CarComponent::describe(sl::Describer& d) {
    d.field("carseat", carseat);
    d.field("carenterpoint", carenterpoint);
    d.field("car", car);
    d.field("ExitPoint1", ExitPoint1);
    d.field("ExitPoint2", ExitPoint2);
    d.field("CarCam", CarCam);
    d.field("otherone", otherone);
    d.field("first", first);
    d.field("second", second);
    d.field("Exit1", Exit1);
    d.field("Exit2", Exit2);
    d.op("ExitPontDeterm", [this] { ExitPontDeterm(); });
}

// Any collider but water counts, the player's own included; the last event wins.
void CarComponent::setSide(bool free) {
    CarComponent* other = otherone.get();
    if (first) {
        Exit1 = free;
        if (other) other->Exit1 = free;
    } else {
        Exit2 = free;
        if (other) other->Exit2 = free;
    }
}

namespace {
// Water is no obstacle at a door: a car stalled in a stream or a lake can still be left.
bool isWater(const sl::Component& c) {
    const auto* col = dynamic_cast<const sl::Collider*>(&c);
    return col && col->isTrigger && c.object().layer() == sl::Layers::nameToLayer("Water");
}
} // namespace

void CarComponent::onTriggerEnter(sl::Component& other) {
    if (!isWater(other)) setSide(false);
}

void CarComponent::onTriggerExit(sl::Component& other) {
    if (!isWater(other)) setSide(true);
}

void CarComponent::ExitPontDeterm() {
    if (first) {
        if (Exit1) carenterpoint = ExitPoint1;
        else if (Exit2) carenterpoint = ExitPoint2;
    } else if (second) {
        if (Exit2) carenterpoint = ExitPoint2;
        else if (Exit1) carenterpoint = ExitPoint1;
    }
}

} // namespace game
