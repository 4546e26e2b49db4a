/*
 * While the device is open, places the listener, then updates the registered sources, then
 * advances the device, once per frame.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Scene.h"

namespace sl {

void AudioSystem::add(AudioSource& s) { mSources.add(&s, s.mListSlot); }
void AudioSystem::remove(AudioSource& s) { mSources.remove(s.mListSlot); }

void AudioSystem::afterLateUpdate() {
    if (!AudioDevice::isOpen()) return;
    SceneObject* cam = mListener.get();
    // The cached camera is reused until it is gone, inactive or retagged, which saves a tag
    // search.
    if (!cam || cam->destroyed() || !cam->activeInHierarchy() || !cam->compareTag("MainCamera")) {
        cam = mScene.findWithTag("MainCamera");
        mListener = cam;
    }
    if (cam) {
        const Transform& t = cam->transform();
        AudioDevice::setListener(t.position(), t.forward(), t.up());
    }
    for (std::size_t i = 0; i < mSources.size(); ++i) mSources[i]->updateLoop();
    // Unscaled time keeps the device advancing while scene time is slowed.
    AudioDevice::update(mScene.time().unscaledDeltaTime());
}

} // namespace sl
