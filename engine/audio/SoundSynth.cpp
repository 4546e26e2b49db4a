#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace sl {

namespace {

constexpr float kPi = 3.14159265358979f;

// The loop flag also decides whether make() fades the ends. clipNames() and makeAll() follow the
// order of the table.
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
    // The fight: shots, impacts by surface, a bullet passing close, voices, knocks.
    {"shot_enemy", 0.45f, false},     {"shot_sniper", 0.9f, false},    {"impact_flesh", 0.16f, false},
    {"impact_metal", 0.45f, false},   {"impact_wood", 0.16f, false},   {"impact_stone", 0.22f, false},
    {"impact_water", 0.35f, false},   {"impact_glass", 0.6f, false},   {"impact_ground", 0.2f, false},
    {"bullet_crack", 0.12f, false},   {"hurt_player", 0.28f, false},   {"hurt_enemy", 0.26f, false},
    {"death_player", 0.9f, false},    {"death_enemy", 0.75f, false},   {"alarm_call", 0.5f, false},
    {"hit_cone", 0.22f, false},       {"hit_prop", 0.4f, false},       {"door_open", 0.35f, false},
    {"door_close", 0.3f, false},      {"heartbeat", 0.6f, false},
};

// Small deterministic noise source.
struct Noise {
    // Must not start at zero: the shifts and xors would keep it there and next() would return -1
    // forever.
    std::uint32_t state;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the 32-bit state onto -1..1; a state of 2147483648 gives 0.
        return float(state) / 2147483648.0f - 1.0f;
    }
};

// One-pole low-pass; a is 0..1 (higher passes more).
struct LowPass {
    float y = 0;
    // Moves y the fraction a of the way to x. From y = 0 with x = 1 and a = 0.25, two calls give
    // 0.25 and then 0.4375.
    float run(float x, float a) { return y += a * (x - y); }
};

// Two-pole resonator: rings at `hz` with a bandwidth of `bw` Hz; its gain is normalised so that
// a resonance of any width passes about the level it is fed.
struct Resonator {
    float y1 = 0, y2 = 0;
    float run(float x, float hz, float bw, float dt) {
        const float r = std::exp(-kPi * bw * dt);
        const float a1 = 2.0f * r * std::cos(2.0f * kPi * hz * dt), a2 = -r * r;
        const float y = a1 * y1 + a2 * y2 + (1.0f - r) * x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// State a voice recipe keeps from sample to sample beyond the shared filters.
struct Extra {
    Resonator res[4];
    float glottis = 0; // phase 0..1 of the voice's pulse train
    LowPass hp;        // its input minus this low-pass is a high-pass
};

// Falls from 1 at t = 0 to about 0.37 after 1/rate seconds. A negative t gives more than 1, so
// delayed parts must check that they have begun.
float decay(float t, float rate) { return std::exp(-t * rate); }
// Linear rise over len seconds, then 1: attack(0.01, 0.02) is 0.5.
float attack(float t, float len) { return t < len ? t / len : 1.0f; }

const Recipe* findRecipe(const std::string& name) {
    for (const Recipe& r : kRecipes)
        if (name == r.name) return &r;
    return nullptr;
}

// A shouted or groaned vowel: a pulse train at `pitch` Hz through three formant resonators,
// with breath noise mixed in.
float voice(Extra& x, float w, float pitch, float f1, float f2, float f3, float breath, float dt) {
    x.glottis += pitch * dt;
    if (x.glottis >= 1.0f) x.glottis -= 1.0f;
    const float pulse = 1.0f - 2.0f * x.glottis; // a falling saw, rich in harmonics
    const float src = pulse * (1.0f - breath) + w * breath;
    return 1.6f * (x.res[0].run(src, f1, 90.0f, dt) + 0.7f * x.res[1].run(src, f2, 120.0f, dt) +
                   0.35f * x.res[2].run(src, f3, 160.0f, dt));
}

float fightSample(const std::string& n, float t, float len, float w, LowPass& lp, LowPass& lp2, Extra& x,
                  const std::function<float(float)>& tone, float dt) {
    const float high = w - x.hp.run(w, 0.25f); // noise with its lows taken out
    if (n == "shot_enemy") {
        // Like the player's rifle but deeper and with a longer rumble, so the two are told apart.
        const float body = lp.run(w, 0.25f) * decay(t, 10.0f);
        const float crack = w * decay(t, 70.0f);
        return 0.95f * body + 0.55f * crack + 0.45f * tone(70.0f - 30.0f * t) * decay(t, 8.0f);
    }
    if (n == "shot_sniper") {
        // A heavy report: a hard crack, a boom and a long rolling tail.
        const float crack = w * decay(t, 90.0f);
        const float boom = lp.run(w, 0.2f) * decay(t, 7.0f);
        const float roll = lp2.run(w, 0.06f) * 2.5f * decay(t, 3.5f);
        return 0.6f * crack + 0.9f * boom + 0.5f * roll + 0.4f * tone(55.0f - 20.0f * t) * decay(t, 6.0f);
    }
    if (n == "impact_flesh") return (0.9f * lp2.run(lp.run(w, 0.3f), 0.4f) * 2.0f + 0.5f * tone(120.0f - 200.0f * t)) * decay(t, 30.0f);
    if (n == "impact_metal") {
        // A ping: inharmonic partials ringing on after a sharp tick.
        const float ring = x.res[0].run(w, 1870.0f, 12.0f, dt) + x.res[1].run(w, 2950.0f, 16.0f, dt) +
                           0.7f * x.res[2].run(w, 4230.0f, 22.0f, dt);
        return 0.5f * w * decay(t, 120.0f) + 9.0f * ring * decay(t, 6.0f);
    }
    if (n == "impact_wood") return (0.5f * lp.run(w, 0.35f) + 0.8f * tone(420.0f - 600.0f * t)) * decay(t, 32.0f);
    if (n == "impact_stone") {
        // A hard chip and the grit that falls after it.
        const float chip = high * decay(t, 80.0f);
        const float t2 = t - 0.03f;
        const float grit = t2 > 0 ? lp.run(w, 0.5f) * decay(t2, 25.0f) * (0.6f + 0.4f * std::sin(t2 * 260.0f)) : 0.0f;
        return 1.1f * chip + 0.6f * grit;
    }
    if (n == "impact_water") {
        const float plop = tone(500.0f + 1800.0f * t) * decay(t, 18.0f) * 0.4f;
        const float spray = lp.run(w, 0.6f) * attack(t, 0.02f) * decay(t, 10.0f);
        return 0.8f * spray + plop;
    }
    if (n == "impact_glass") {
        // A bright break and tinkles falling after it at random moments.
        const float brk = high * decay(t, 40.0f);
        const float tinkle = x.res[0].run(w > 0.985f ? 40.0f : 0.0f, 3900.0f, 60.0f, dt) +
                             x.res[1].run(w < -0.985f ? 40.0f : 0.0f, 5300.0f, 80.0f, dt);
        return 1.2f * brk + 0.8f * tinkle * decay(t, 4.0f);
    }
    if (n == "impact_ground") return (1.2f * lp2.run(lp.run(w, 0.3f), 0.5f) + 0.4f * tone(70.0f)) * attack(t, 0.004f) * decay(t, 22.0f);
    if (n == "bullet_crack") {
        // A supersonic bullet: a snap a few milliseconds long and a short hiss as it goes.
        const float snap = (t < 0.004f ? 1.0f : 0.0f) * (t < 0.002f ? 1.0f : -1.0f);
        return 0.55f * snap + 0.75f * high * decay(t, 35.0f);
    }
    if (n == "hurt_player" || n == "hurt_enemy") {
        // A short grunt: "uh", the pitch dropping as the breath goes out.
        const bool enemy = n == "hurt_enemy";
        const float pitch = (enemy ? 115.0f : 140.0f) - 60.0f * t / len;
        const float env = attack(t, 0.015f) * decay(t, 9.0f);
        return 0.7f * voice(x, w, pitch, enemy ? 560.0f : 640.0f, enemy ? 1050.0f : 1190.0f, 2400.0f, 0.15f, dt) * env;
    }
    if (n == "death_player" || n == "death_enemy") {
        // A longer groan falling away: "aah" to "uh".
        const bool enemy = n == "death_enemy";
        const float k = t / len;
        const float pitch = (enemy ? 150.0f : 170.0f) * (1.0f - 0.45f * k);
        const float env = attack(t, 0.03f) * (k < 0.3f ? 1.0f : decay(t - 0.3f * len, 4.0f));
        return 0.75f * voice(x, w, pitch, 750.0f - 200.0f * k, 1200.0f - 150.0f * k, 2500.0f, 0.2f + 0.3f * k, dt) * env;
    }
    if (n == "alarm_call") {
        // A shout, "hey!": a breathy onset, then an "eh" vowel rising and falling in pitch.
        const float k = t / len;
        const float pitch = 190.0f + 90.0f * std::sin(kPi * std::min(1.0f, k * 1.4f));
        const float h = t < 0.06f ? high * 0.6f * (1.0f - t / 0.06f) : 0.0f;
        const float env = attack(t, 0.05f) * (k < 0.6f ? 1.0f : decay(t - 0.6f * len, 12.0f));
        return h + 0.35f * voice(x, w, pitch, 560.0f, 1800.0f, 2550.0f, 0.1f, dt) * env;
    }
    if (n == "hit_cone") return (0.5f * lp.run(w, 0.4f) + 0.7f * tone(260.0f - 150.0f * t)) * decay(t, 22.0f);
    if (n == "hit_prop") {
        // A crate or barrel knocked over: a heavy knock and the rattle after it.
        const float knock = (0.7f * lp.run(w, 0.2f) + 0.8f * tone(150.0f - 120.0f * t)) * decay(t, 14.0f);
        const float t2 = t - 0.08f;
        const float rattle = t2 > 0 ? lp2.run(w, 0.5f) * decay(t2, 18.0f) * std::abs(std::sin(t2 * 90.0f)) : 0.0f;
        return knock + 0.8f * rattle;
    }
    if (n == "door_open") {
        // The latch clicks, then the hinge creaks.
        const float click = (0.6f * w + 0.4f * tone(2200.0f)) * decay(t, 150.0f);
        const float t2 = t - 0.06f;
        const float creak = t2 > 0 ? x.res[0].run(w, 700.0f + 300.0f * t2, 30.0f, dt) * 6.0f * attack(t2, 0.05f) * decay(t2, 8.0f) : 0.0f;
        return click + creak;
    }
    if (n == "door_close") {
        const float thump = (lp.run(w, 0.2f) * 1.2f + 0.7f * tone(95.0f)) * decay(t, 20.0f);
        const float t2 = t - 0.05f;
        const float latch = t2 > 0 ? (0.6f * high + 0.4f * tone(1800.0f)) * decay(t2, 90.0f) : 0.0f;
        return thump + latch;
    }
    return 0.0f;
}

float sampleOf(const std::string& n, float t, float len, Noise& noise, LowPass& lp, LowPass& lp2, float& phase,
               float dt, Extra& extra) {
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
    if (n == "heartbeat") {
        // Lub-dub: two dull thumps felt more than heard, the second softer.
        const auto thump = [&](float at, float gain) {
            const float u = t - at;
            return u < 0 ? 0.0f : gain * std::sin(2.0f * kPi * (52.0f - 18.0f * u) * u) * attack(u, 0.008f) * decay(u, 22.0f);
        };
        return thump(0.0f, 1.0f) + thump(0.2f, 0.7f) + 0.15f * lp2.run(lp.run(w, 0.05f), 0.1f) * decay(t, 12.0f);
    }
    if (n == "ui_click") return tone(1500.0f) * decay(t, 120.0f) * 0.7f;
    if (n.rfind("shot_", 0) == 0 || n.rfind("impact_", 0) == 0 || n.rfind("hurt_", 0) == 0 ||
        n.rfind("death_", 0) == 0 || n.rfind("hit_", 0) == 0 || n.rfind("door_", 0) == 0 || n == "bullet_crack" ||
        n == "alarm_call")
        return fightSample(n, t, len, w, lp, lp2, extra, tone, dt);
    if (n == "skid") {
        // Tyre squeal: a wavering high tone over hiss.
        return 0.35f * tone(900.0f + 60.0f * std::sin(2.0f * kPi * 7.0f * t)) + 0.25f * lp.run(w, 0.6f);
    }
    return 0.0f;
}

} // namespace

const std::vector<std::string>& SoundSynth::clipNames() {
    // Built on the first call and kept, so the returned reference stays valid.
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
    Extra extra;
    const float dt = 1.0f / float(clip.sampleRate);
    // A short fade at both ends of one-shots avoids clicks.
    const std::size_t fade = r->loop ? 0 : std::min<std::size_t>(count / 8, std::size_t(clip.sampleRate / 500));
    for (std::size_t i = 0; i < count; ++i) {
        const float t = float(i) * dt;
        float s = sampleOf(name, t, r->seconds, noise, lp, lp2, phase, dt, extra);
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
