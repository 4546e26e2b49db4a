#pragma once

#include "engine/scene/Transform.h"

namespace sl {

// Analytic two-bone IK: turns `root` and `mid` (world rotations) so that `tip` reaches `target`,
// or points at it from as far as the chain reaches. The bend stays in the chain's current plane;
// when the chain is straight the mid joint bends towards `pole` (a world point). `weight` 0..1
// blends from the current pose (0: unchanged) to the solved one. Bone lengths come from the
// current positions. The tip's own rotation is not set. With `turnToPole` the solved chain is
// then turned about the root-to-target line so that the mid joint lies on the side of `pole`
// (an elbow towards its hint, whatever the animation's bend).
void solveTwoBoneIK(Transform& root, Transform& mid, Transform& tip, const glm::vec3& target, const glm::vec3& pole,
                    float weight, bool turnToPole = false);

} // namespace sl
