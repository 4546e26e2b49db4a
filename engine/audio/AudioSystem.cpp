/*
 * Runs the frame's sound work in a fixed order: the listener, then the loops, then the device
 * update, which thus sees this frame's positions.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"

namespace sl {

void AudioSystem::afterLateUpdate() {
    if (!AudioDevice::isOpen()) return;
    if (SceneObject* cam = mScene.findWithTag("MainCamera")) {
        const Transform& t = cam->transform();
        AudioDevice::setListener(t.position(), t.forward(), t.up());
    }
    std::vector<AudioSource*> sources;
    for (SceneObject* root : mScene.roots()) root->getComponentsInChildren<AudioSource>(sources);
    for (AudioSource* s : sources)
        if (s->isActiveAndEnabled()) s->updateLoop();
    // Unscaled time keeps the silent device's voices running at normal speed when game time is
    // slowed.
    AudioDevice::update(Time::unscaledDeltaTime());
}

} // namespace sl
