#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioDevice.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"

namespace sl {

void AudioSystem::afterLateUpdate() {
    if (!AudioDevice::isOpen()) return;
    if (SceneObject* cam = mScene.findWithTag("MainCamera")) {
        const Transform& t = cam->transform();
        AudioDevice::setListener(t.position(), t.forward(), t.up());
    }
    AudioDevice::update(Time::unscaledDeltaTime());
}

} // namespace sl
