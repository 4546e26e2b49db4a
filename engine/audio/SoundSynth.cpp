#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace sl {

namespace {

constexpr float kPi = 3.14159265358979f;

struct Recipe {
    const char* name;
    float seconds;
    bool loop;
};

// Lengths in seconds.
constexpr Recipe kRecipes[] = {
    {"shot", 0.35f, false},          {"trigger_click", 0.05f, false}, {"mag_out", 0.18f, false},
    {"mag_in", 0.16f, false},        {"footstep_grass", 0.16f, false}, {"footstep_concrete", 0.12f, false},
    {"footstep_wood", 0.14f, false}, {"footstep_water", 0.25f, false}, {"footstep_metal", 0.15f, false},
    {"jump", 0.22f, false},          {"land", 0.2f, false},           {"water_stroke", 0.45f, false},
    {"dive", 0.7f, false},           {"engine", 1.0f, true},          {"siren", 2.0f, true},
    {"ui_click", 0.04f, false},      {"skid", 1.0f, true},            {"footstep_grass_b", 0.18f, false},
    {"footstep_rock", 0.13f, false}, {"footstep_rock_b", 0.11f, false}, {"footstep_sand", 0.22f, false},
    {"footstep_sand_b", 0.2f, false}, {"land_soft", 0.26f, false},    {"land_wood", 0.22f, false},
};

// Small deterministic noise source.
struct Noise {
    std::uint32_t state;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(state) / 2147483648.0f - 1.0f;
    }
};

// One-pole low-pass; a is 0..1 (higher passes more).
struct LowPass {
    float y = 0;
    float run(float x, float a) { return y += a * (x - y); }
};

float decay(float t, float rate) { return std::exp(-t * rate); }
float attack(float t, float len) { return t < len ? t / len : 1.0f; }

const Recipe* findRecipe(const std::string& name) {
    for (const Recipe& r : kRecipes)
        if (name == r.name) return &r;
    return nullptr;
}

float sampleOf(const std::string& n, float t, float len, Noise& noise, LowPass& lp, LowPass& lp2, float& phase,
               float dt) {
    const float w = noise.next();
    auto tone = [&](float hz) {
        phase += 2.0f * kPi * hz * dt;
        if (phase > 2.0f * kPi) phase -= 2.0f * kPi;
        return std::sin(phase);
    };
    if (n == "shot") {
        const float body = lp.run(w, 0.35f) * decay(t, 14.0f);
        const float crack = w * decay(t, 60.0f);
        return 0.9f * body + 0.5f * crack + 0.4f * tone(90.0f - 40.0f * t) * decay(t, 10.0f);
    }
    if (n == "trigger_click") return (w * 0.6f + tone(2400.0f) * 0.4f) * decay(t, 180.0f);
    if (n == "mag_out") {
        const float slide = lp.run(w, 0.2f) * attack(t, 0.1f) * (t < 0.12f ? 1.0f : decay(t - 0.12f, 60.0f));
        return 0.8f * slide + 0.3f * tone(700.0f) * decay(t, 30.0f);
    }
    if (n == "mag_in") {
        const float clack = w * decay(t, 45.0f) + tone(1100.0f) * decay(t, 35.0f) * 0.5f;
        const float t2 = t - 0.07f;
        const float lock = t2 > 0 ? (w * 0.7f + tone(1800.0f) * 0.3f) * decay(t2, 70.0f) : 0.0f;
        return 0.6f * clack + 0.7f * lock;
    }
    if (n == "footstep_grass") return lp.run(w, 0.5f) * attack(t, 0.02f) * decay(t, 18.0f) * 0.8f;
    if (n == "footstep_grass_b") return lp2.run(lp.run(w, 0.6f), 0.7f) * attack(t, 0.03f) * decay(t, 15.0f) * 0.9f;
    if (n == "footstep_rock" || n == "footstep_rock_b") {
        // A hard knock with a gravel crunch a few milliseconds after it.
        const bool b = n.size() > 13;
        const float knock = (0.5f * w + 0.5f * tone(b ? 720.0f : 900.0f - 500.0f * t)) * decay(t, 55.0f);
        const float t2 = t - (b ? 0.025f : 0.035f);
        const float crunch = t2 > 0 ? w * decay(t2, 40.0f) * 0.6f : 0.0f;
        return 0.9f * knock + crunch;
    }
    if (n == "footstep_sand" || n == "footstep_sand_b") {
        // A slow, dull hiss: the foot sinks in.
        const bool b = n.size() > 13;
        return lp2.run(lp.run(w, b ? 0.3f : 0.4f), 0.25f) * attack(t, b ? 0.05f : 0.04f) * decay(t, b ? 12.0f : 10.0f) * 1.6f;
    }
    if (n == "land_soft") return (lp2.run(lp.run(w, 0.3f), 0.3f) * 1.4f + 0.4f * tone(55.0f)) * attack(t, 0.02f) * decay(t, 11.0f);
    if (n == "land_wood") return (0.5f * lp.run(w, 0.3f) + 0.8f * tone(210.0f - 150.0f * t)) * decay(t, 18.0f);
    if (n == "footstep_concrete") return (lp.run(w, 0.25f) + 0.4f * tone(160.0f)) * decay(t, 35.0f) * 0.9f;
    if (n == "footstep_wood") return (0.4f * lp.run(w, 0.3f) + 0.8f * tone(320.0f - 400.0f * t)) * decay(t, 28.0f);
    if (n == "footstep_water") {
        const float splash = lp.run(w, 0.6f) * attack(t, 0.03f) * decay(t, 9.0f);
        return 0.7f * splash + 0.25f * tone(500.0f + 900.0f * t) * decay(t, 14.0f);
    }
    if (n == "footstep_metal") return (0.3f * w + 0.5f * tone(1250.0f) + 0.3f * tone(1870.0f)) * decay(t, 25.0f);
    if (n == "jump") return (0.5f * lp.run(w, 0.4f) + 0.4f * tone(180.0f + 300.0f * t)) * attack(t, 0.02f) * decay(t, 12.0f);
    if (n == "land") return (lp.run(w, 0.15f) + 0.6f * tone(70.0f)) * decay(t, 16.0f);
    if (n == "water_stroke") {
        const float env = std::sin(kPi * std::min(1.0f, t / len));
        return lp2.run(lp.run(w, 0.5f), 0.4f) * env * 1.2f;
    }
    if (n == "dive") {
        const float env = attack(t, 0.05f) * decay(t, 4.0f);
        return (lp.run(w, 0.7f - 0.6f * t / len) * 1.1f + 0.2f * tone(300.0f - 250.0f * t / len)) * env;
    }
    if (n == "engine") {
        // Whole cycles of the firing frequency, so that the loop joins without a click.
        const float f = 40.0f;
        const float base = std::sin(2.0f * kPi * f * t);
        const float harm = std::sin(2.0f * kPi * 2.0f * f * t) * 0.5f + std::sin(2.0f * kPi * 3.0f * f * t) * 0.25f;
        return 0.45f * (base + harm) + 0.08f * lp.run(w, 0.3f);
    }
    if (n == "siren") {
        // Two-tone wail, one sweep per second.
        const float sweep = 0.5f - 0.5f * std::cos(2.0f * kPi * t);
        return 0.5f * tone(650.0f + 450.0f * sweep);
    }
    if (n == "ui_click") return tone(1500.0f) * decay(t, 120.0f) * 0.7f;
    if (n == "skid") {
        // Tyre squeal: a wavering high tone over hiss.
        return 0.35f * tone(900.0f + 60.0f * std::sin(2.0f * kPi * 7.0f * t)) + 0.25f * lp.run(w, 0.6f);
    }
    return 0.0f;
}

} // namespace

const std::vector<std::string>& SoundSynth::clipNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const Recipe& r : kRecipes) v.emplace_back(r.name);
        return v;
    }();
    return names;
}

float SoundSynth::lengthOf(const std::string& name) {
    const Recipe* r = findRecipe(name);
    return r ? r->seconds : 0.0f;
}

AudioClip SoundSynth::make(const std::string& name, int sampleRate) {
    AudioClip clip;
    clip.name = name;
    clip.sampleRate = std::clamp(sampleRate, 8000, 96000);
    const Recipe* r = findRecipe(name);
    if (!r) return clip;
    clip.loop = r->loop;
    const std::size_t count = std::size_t(std::lround(r->seconds * float(clip.sampleRate)));
    clip.samples.resize(count);
    Noise noise{0x9e3779b9u ^ std::uint32_t(name.size() * 2654435761u)};
    LowPass lp, lp2;
    float phase = 0;
    const float dt = 1.0f / float(clip.sampleRate);
    // A short fade at both ends of one-shots avoids clicks.
    const std::size_t fade = r->loop ? 0 : std::min<std::size_t>(count / 8, std::size_t(clip.sampleRate / 500));
    for (std::size_t i = 0; i < count; ++i) {
        const float t = float(i) * dt;
        float s = sampleOf(name, t, r->seconds, noise, lp, lp2, phase, dt);
        if (fade > 0) {
            if (i < fade) s *= float(i) / float(fade);
            if (count - 1 - i < fade) s *= float(count - 1 - i) / float(fade);
        }
        s = std::clamp(s, -1.0f, 1.0f);
        clip.samples[i] = std::int16_t(std::lround(s * 32000.0f));
    }
    return clip;
}

std::vector<AudioClip> SoundSynth::makeAll(int sampleRate) {
    std::vector<AudioClip> out;
    for (const Recipe& r : kRecipes) out.push_back(make(r.name, sampleRate));
    return out;
}

} // namespace sl
