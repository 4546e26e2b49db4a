/*
 * Moves one frame on in a fixed order, input before ads before scenes, all by one dt.
 */
#include "app/GameFrame.h"

#include "engine/ads/Advertisement.h"
#include "engine/assets/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/scene/Runtime.h"

namespace app {

void GameFrame::step(sl::Runtime& runtime, float dt) {
    sl::Input::beginFrame(dt);
    runtime.ads().tick(dt);
    runtime.scenes().tick(dt);
}

} // namespace app
