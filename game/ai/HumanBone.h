#pragma once

#include "engine/anim/HumanBone.h"

namespace game {

// One bone of an enemy's aiming chain and its share of the correction.
struct HumanBone {
    sl::HumanBone bone = sl::HumanBone::Spine;
    float weight = 1;
};

} // namespace game
