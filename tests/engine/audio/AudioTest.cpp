/*
 * Tests the synthesised clips by measuring their samples, and playback by counting plays and
 * voices. The clip tests need no device: they make a clip by name and hold its loudness, peak and
 * zero crossings against limits. Playback runs from a source in a scene to the one AudioDevice
 * that all tests share, with the mixer setting its master gain. Tests that open the device
 * therefore close it at the end, so that no voice carries over into the next.
 */
#include "engine/audio/AudioDevice.h"
#include "tests/support/TestScene.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundSynth.h"
#include "engine/scene/Log.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

using namespace sl;

namespace {

// Root mean square over [from, to) as a fraction of full scale: a constant 16384 gives 0.5.
// Samples beyond the clip's end count as silence, because the sum stops there while the divisor
// stays to - from. An empty or reversed range gives 0 and never reaches the unsigned subtraction.
double rms(const AudioClip& c, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to && i < c.samples.size(); ++i) sum += double(c.samples[i]) * c.samples[i];
    return to > from ? std::sqrt(sum / double(to - from)) / 32768.0 : 0.0;
}

} // namespace

TEST(SoundSynth, EveryClipHasItsLengthAndIsAudible) {
    const auto& names = SoundSynth::clipNames();
    int footsteps = 0;
    for (const std::string& n : names) {
        SCOPED_TRACE(n);
        const AudioClip c = SoundSynth::make(n, 22050);
        const float want = SoundSynth::lengthOf(n);
        EXPECT_GT(want, 0.0f);
        // One sample of slack, since a clip holds a whole number of samples.
        EXPECT_NEAR(c.seconds(), want, 1.0f / 22050.0f);
        // The first fifth carries the attack of every sound; it must be clearly audible.
        EXPECT_GT(rms(c, 0, c.samples.size() / 5 + 1), 0.02);
        int peak = 0;
        // Widened to int first, so that -32768 has an absolute value and counts as clipped too.
        for (auto s : c.samples) peak = std::max(peak, std::abs(int(s)));
        EXPECT_LT(peak, 32767) << "clipped";
        if (n.rfind("footstep_", 0) == 0) ++footsteps;
    }
    EXPECT_GE(footsteps, 3);
    // The loop above sees only what the list holds; a sound missing from the list would go
    // unnoticed without these.
    for (const char* required : {"shot", "trigger_click", "mag_out", "mag_in", "jump", "land", "water_stroke", "dive",
                                 "engine", "siren", "ui_click"})
        EXPECT_GT(SoundSynth::lengthOf(required), 0.0f) << required;
}

TEST(SoundSynth, RateChangesSampleCountAndOutputRepeats) {
    const AudioClip a = SoundSynth::make("shot", 44100), b = SoundSynth::make("shot", 44100);
    // Any noise in the sound has to repeat exactly from one call to the next.
    EXPECT_EQ(a.samples, b.samples);
    // Each count is rounded to whole samples, so doubling may be off by one.
    EXPECT_NEAR(double(a.samples.size()), 2.0 * double(SoundSynth::make("shot", 22050).samples.size()), 1.0);
    EXPECT_TRUE(SoundSynth::make("no_such_sound").samples.empty());
    EXPECT_TRUE(SoundSynth::make("engine").loop);
}

TEST(AudioSource, CountsPlaysAndRefusesBadOnes) {
    AudioDevice::open(true); // the test environment selects the null backend
    sltest::TestScene scene;
    SceneObject& o = scene.createObject("Gun");
    auto& src = o.addComponent<AudioSource>();
    src.volume = 0.5f;
    src.playOneShot("shot", 0.8f);
    src.playOneShot("mag_in");
    EXPECT_EQ(src.playCount(), 2);
    EXPECT_EQ(src.lastClip(), "mag_in");
    // The source's own 0.5 with the default scale; the 0.8 given to the earlier shot must not
    // stick.
    EXPECT_FLOAT_EQ(src.lastVolume(), 0.5f);

    Log::clearRecent();
    // An unknown name and a volume that is not a number are both refused: one log line each, and
    // the count stays at 2.
    src.playOneShot("nope");
    src.playOneShot("shot", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(src.playCount(), 2);
    EXPECT_EQ(Log::recent().size(), 2u);
    scene.tick(0.016f);
    AudioDevice::close();
}

TEST(AudioSource, CountsPlaysWithoutAnyDevice) {
    // Closed first, so the result does not depend on which test ran before.
    AudioDevice::close();
    sltest::TestScene scene;
    auto& src = scene.createObject("S").addComponent<AudioSource>();
    src.playOneShot("jump");
    EXPECT_EQ(src.playCount(), 1);
    EXPECT_FALSE(AudioDevice::isOpen());
}

TEST(AudioMixer, VolumeIsMasterGain) {
    sltest::TestScene scene;
    auto& mixer = scene.createObject("Mixer").addComponent<AudioMixer>();
    // Outside the gain's range, so a getFloat() that wrote nothing would be noticed.
    float v = -1;
    EXPECT_TRUE(mixer.setFloat("volume", 0.25f));
    EXPECT_TRUE(mixer.getFloat("volume", v));
    EXPECT_FLOAT_EQ(v, 0.25f);
    // Too large a value is accepted but limited to 1, whereas infinity and an unknown parameter
    // are refused and leave the gain as it was.
    EXPECT_TRUE(mixer.setFloat("volume", 3.0f));
    EXPECT_FLOAT_EQ(AudioDevice::masterGain(), 1.0f);
    EXPECT_FALSE(mixer.setFloat("volume", std::numeric_limits<float>::infinity()));
    EXPECT_FALSE(mixer.setFloat("pitch", 1.0f));
    EXPECT_FLOAT_EQ(AudioDevice::masterGain(), 1.0f);
}

TEST(AudioDevice, SilentOutputFinishesVoices) {
    ASSERT_TRUE(AudioDevice::open(true));
    // A negative result means that no voice was started.
    ASSERT_GE(AudioDevice::play("ui_click", {0, 0, 0}, false, 1.0f), 0);
    EXPECT_EQ(AudioDevice::activeVoices(), 1);
    if (AudioDevice::isSilentFallback()) {
        // Silent voices advance by the time passed in, here longer than the click, so the voice
        // ends without any real waiting.
        AudioDevice::update(0.2f);
        EXPECT_EQ(AudioDevice::activeVoices(), 0);
    }
    AudioDevice::close();
}

TEST(AudioSource, LoopRunsUntilStoppedOrDisabled) {
    ASSERT_TRUE(AudioDevice::open(true));
    sltest::TestScene scene;
    SceneObject& car = scene.createObject("Car");
    auto& src = car.addComponent<AudioSource>();
    src.clip = "engine";
    src.loop = true;
    src.play();
    src.play(); // already running: not a second voice
    EXPECT_TRUE(src.isPlaying());
    EXPECT_EQ(src.playCount(), 1);
    EXPECT_EQ(AudioDevice::activeVoices(), 1);
    // Pitch and position change while the loop runs; the tick must not end or restart the voice.
    src.pitch = 2.0f;
    car.transform().setPosition({5, 0, 0});
    scene.tick(0.5f);
    EXPECT_TRUE(src.isPlaying()) << "a loop outlasts its clip";
    car.setActive(false);
    EXPECT_FALSE(src.isPlaying());
    // Asked of the device as well as the source: a voice left behind there would have no owner to
    // stop it.
    EXPECT_EQ(AudioDevice::activeVoices(), 0);
    AudioDevice::close();
}

namespace {

// Zero crossings per second over [from, to) seconds: noise crosses thousands of times a second,
// a low tone or a voice's pitch a few hundred.
double crossingsPerSecond(const AudioClip& c, double from, double to) {
    // The end is cut to the clip's length, and a start beyond it gives 0. Zero counts as positive,
    // so a tone of 440 Hz crosses twice a cycle and yields about 880.
    const auto a = std::size_t(from * c.sampleRate), b = std::min(c.samples.size(), std::size_t(to * c.sampleRate));
    int n = 0;
    for (std::size_t i = a + 1; i < b; ++i) n += (c.samples[i] >= 0) != (c.samples[i - 1] >= 0);
    return b > a ? n / (double(b - a) / c.sampleRate) : 0.0;
}
// Index of the loudest sample, the earliest one if several tie; an empty clip gives 0.
std::size_t peakAt(const AudioClip& c) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < c.samples.size(); ++i)
        if (std::abs(int(c.samples[i])) > std::abs(int(c.samples[at]))) at = i;
    return at;
}

} // namespace

// A shot is a sharp noisy transient with a tail, not a tone; a bullet's crack is a snap; a cry
// is a pitched voice that lasts.
TEST(SoundSynth, TheFightsSoundsHaveTheShapesOfWhatTheyAre) {
    const int rate = 22050;
    for (const char* n : {"shot", "shot_enemy", "shot_sniper"}) {
        SCOPED_TRACE(n);
        const AudioClip c = SoundSynth::make(n, rate);
        EXPECT_LT(double(peakAt(c)) / rate, 0.006);
        EXPECT_GT(crossingsPerSecond(c, 0, 0.03), 3000.0);
        // At this rate the head is about the first 661 samples and the tail runs from about 2205
        // to 6615. The tail must lie between a hundredth and a third of the head's level.
        const double head = rms(c, 0, std::size_t(0.03 * rate)), tail = rms(c, std::size_t(0.1 * rate), std::size_t(0.3 * rate));
        EXPECT_LT(tail, head / 3) << "no decay";
        EXPECT_GT(tail, head / 100) << "no tail";
    }
    const AudioClip crack = SoundSynth::make("bullet_crack", rate);
    EXPECT_LT(double(peakAt(crack)) / rate, 0.005);
    // Plain white noise changes sign at about every second sample, some 11000 times a second at
    // this rate, so 8000 asks for nearly that.
    EXPECT_GT(crossingsPerSecond(crack, 0, 0.03), 8000.0);
    for (const char* n : {"hurt_player", "hurt_enemy", "death_player", "death_enemy", "alarm_call"}) {
        SCOPED_TRACE(n);
        const AudioClip c = SoundSynth::make(n, rate);
        EXPECT_GE(c.seconds(), 0.25f);
        // Skips the first 0.05 seconds, where an onset may be noisier than the voice. The limit
        // lies below the 3000 asked of a shot.
        EXPECT_LT(crossingsPerSecond(c, 0.05, c.seconds()), 2500.0) << "not a voice";
    }
    for (const char* n : {"impact_flesh", "impact_metal", "impact_wood", "impact_stone", "impact_water", "impact_glass",
                          "impact_ground"}) {
        SCOPED_TRACE(n);
        const AudioClip c = SoundSynth::make(n, rate);
        EXPECT_LT(double(peakAt(c)) / rate, 0.03) << "an impact starts at once";
        EXPECT_LE(c.seconds(), 0.6f);
    }
}
