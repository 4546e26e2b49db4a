#pragma once

#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace game {

// One ground's sound set. Its name (the name of the object carrying it, usually under the
// level's templates) is what terrain layers are matched against.
class FootStepCollection : public sl::Component {
    SL_COMPONENT(FootStepCollection)
public:
    std::vector<std::string> footstepSounds;
    std::string jumpSound;
    std::string landSound;

    const std::string& assetName() const { return object().name; }
    void describe(sl::Describer& d) override;
};

} // namespace game
