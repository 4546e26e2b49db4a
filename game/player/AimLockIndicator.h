#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Describer.h"

#include <string>

namespace sl {
class Image;
class Text;
} // namespace sl

namespace game {

class Myplayer;

// Makes the LOCK button show whether aiming is locked on (`Myplayer.Aimlock`): its image takes
// `onColor` and its label `onText` while locked, `offColor` and `offText` otherwise.
class AimLockIndicator : public sl::Behaviour {
    SL_COMPONENT(AimLockIndicator)
public:
    sl::Handle<Myplayer> player;
    sl::Handle<sl::Image> image;
    sl::Handle<sl::Text> label;
    sl::Color onColor{{0.95f, 0.62f, 0.12f, 0.9f}};
    sl::Color offColor{{0.63f, 0.63f, 0.63f, 0.75f}};
    std::string onText = "LOCK ON";
    std::string offText = "LOCK";

    void describe(sl::Describer& d) override;

protected:
    void lateUpdate() override;
};

} // namespace game
