/*
 * Builds the advertising settings in layers: built-in defaults, then the JSON file, then
 * environment overrides. Parsing fills a local object and hands it over only when every entry has
 * passed, so a bad file never gives a half-applied result. The environment step works the same way
 * for its failure list. Failure steps from both sources go through one helper, so they accept the
 * same names.
 */
#include "game/ads/AdSettings.h"

#include "engine/assets/DataPaths.h"
#include "engine/assets/StrictJson.h"
#include "engine/scene/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace game {

namespace {

// Reads an optional [min, max] pair. An absent key counts as success and leaves lo and hi at the
// defaults they came in with.
bool delays(const nlohmann::json& j, const char* key, float& lo, float& hi, std::string& error) {
    if (!j.contains(key)) return true;
    const nlohmann::json& d = j[key];
    // The size is tested before the elements are indexed, since reading past the end of a const
    // array is undefined in nlohmann::json.
    if (!d.is_array() || d.size() != 2 || !d[0].is_number() || !d[1].is_number())
        return error = std::string("\"") + key + "\" must be [min, max] in seconds", false;
    const double a = d[0].get<double>(), b = d[1].get<double>();
    // [0.2, 0.6] passes and so does an equal pair such as [1, 1]; [3, 1] is refused because the
    // maximum lies below the minimum.
    if (!(a >= 0 && b >= a && b <= 60)) return error = std::string("\"") + key + "\" must be 0 <= min <= max <= 60", false;
    lo = float(a);
    hi = float(b);
    return true;
}

// Quoted in the error messages of both the file and the environment; keep it in step with the
// names setFail() accepts.
constexpr const char* kFailures = "\"init\", \"load\", \"show\"";

// False for a name that is no failure step.
bool setFail(AdSettings& s, const std::string& what) {
    // Flags are only ever set here, never cleared, so steps named in the environment add to those
    // in the file: "init" in the file and "load" in the variable make both fail.
    if (what == "init") s.failInit = true;
    else if (what == "load") s.failLoad = true;
    else if (what == "show") s.failShow = true;
    else return false;
    return true;
}

} // namespace

bool AdSettings::parse(const std::string& text, AdSettings& out, std::string& error) {
    // Strict like every other data file: a key given twice is refused, not silently replaced.
    nlohmann::json j;
    if (!sl::StrictJson::parse(text, j, error)) return false;
    // The comma expression stores the message and then yields false; the other refusals below use
    // the same form.
    if (!j.is_object()) return error = "not a JSON object", false;
    // Starts from the defaults, so a key left out of the file gets its built-in value and not
    // whatever out held before.
    AdSettings s;
    for (auto it = j.begin(); it != j.end(); ++it) {
        // A new setting must be added to this list too, or files that use it are refused as having
        // an unknown key.
        static const char* known[] = {"format", "gameId", "seed", "initDelay", "loadDelay", "interstitialSeconds", "interstitialInterval", "enabled", "fail", "ads"};
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        if (!ok) return error = "unknown key \"" + it.key() + "\"", false;
    }
    if (!j.contains("format")) return error = "\"format\" is missing (this build reads format 1)", false;
    // The type test comes first because get() throws on a value that is not a number. 1 is
    // accepted, while 1.0 is stored as floating point and refused.
    if (!j["format"].is_number_integer() || j["format"].get<std::int64_t>() != 1)
        return error = "\"format\" " + j["format"].dump() + " is not supported (this build reads format 1)", false;
    if (j.contains("gameId")) {
        if (!j["gameId"].is_string()) return error = "\"gameId\" must be a text", false;
        s.gameId = j["gameId"].get<std::string>();
    }
    if (j.contains("seed")) {
        // The house client's random numbers take 32 bits; a larger seed would be cut short unseen.
        if (!j["seed"].is_number_unsigned() || j["seed"].get<std::uint64_t>() > 0xffffffffull)
            return error = "\"seed\" must be a whole number 0..4294967295", false;
        // The check above makes this narrowing lossless: 4294967295 still fits, and 4294967296 has
        // already been refused.
        s.seed = std::uint32_t(j["seed"].get<std::uint64_t>());
    }
    if (!delays(j, "initDelay", s.initDelayMin, s.initDelayMax, error)) return false;
    if (!delays(j, "loadDelay", s.loadDelayMin, s.loadDelayMax, error)) return false;
    if (j.contains("interstitialSeconds")) {
        const nlohmann::json& v = j["interstitialSeconds"];
        if (!v.is_number() || !(v.get<double>() >= 0 && v.get<double>() <= 60))
            return error = "\"interstitialSeconds\" must be 0..60", false;
        s.interstitialSeconds = float(v.get<double>());
    }
    if (j.contains("interstitialInterval")) {
        const nlohmann::json& v = j["interstitialInterval"];
        if (!v.is_number() || !(v.get<double>() >= 0 && v.get<double>() <= 86400))
            return error = "\"interstitialInterval\" must be 0..86400 seconds", false;
        s.interstitialInterval = float(v.get<double>());
    }
    if (j.contains("enabled")) {
        if (!j["enabled"].is_boolean()) return error = "\"enabled\" must be true or false", false;
        s.enabled = j["enabled"].get<bool>();
    }
    if (j.contains("fail")) {
        if (!j["fail"].is_array()) return error = "\"fail\" must be a list", false;
        for (const auto& f : j["fail"]) {
            // is_string() guards the get(), which would throw on an entry such as 3. An empty list
            // is valid and sets no flag.
            if (!f.is_string() || !setFail(s, f.get<std::string>()))
                return error = "\"fail\" entries are " + std::string(kFailures) + ", not " + f.dump(), false;
        }
    }
    if (j.contains("ads")) {
        if (!j["ads"].is_array()) return error = "\"ads\" must be a list", false;
        for (std::size_t i = 0; i < j["ads"].size(); ++i) {
            const nlohmann::json& a = j["ads"][i];
            if (!a.is_object() || !a.contains("image") || !a["image"].is_string() || !a.contains("text") || !a["text"].is_string())
                return error = "ads[" + std::to_string(i) + "] needs \"image\" and \"text\" texts", false;
            s.ads.push_back({a["image"].get<std::string>(), a["text"].get<std::string>()});
        }
    }
    // The only write to out, reached once every entry has passed; on any refusal the caller's
    // object is unchanged.
    out = std::move(s);
    return true;
}

void AdSettings::applyEnvironment() {
    // A variable that is set but empty counts as not set, here and for the failure list.
    if (const char* id = std::getenv("STRIKELINE_ADS_GAME_ID"); id && *id) gameId = id;
    if (const char* f = std::getenv("STRIKELINE_ADS_FAIL"); f && *f) {
        // All or nothing: a misspelt step must not leave a test believing it failed the others.
        AdSettings tried = *this;
        std::stringstream list(f);
        std::string item;
        // Items are taken exactly as written, without trimming: "init,load" sets both flags, while
        // "init, load" is refused as a whole because its second item begins with a space.
        while (std::getline(list, item, ','))
            if (!setFail(tried, item)) {
                sl::Log::write("ads: STRIKELINE_ADS_FAIL=" + std::string(f) + " is refused: \"" + item + "\" is no failure step (known: " +
                           kFailures + ")");
                return;
            }
        *this = std::move(tried);
    }
}

AdSettings AdSettings::build() {
    AdSettings r;
    std::filesystem::path file;
    std::string text, error;
    // The steps short-circuit, so error holds the message of the first one that failed.
    if (!sl::DataPaths::resolve("ads/ads.json", file, error) || !sl::DataPaths::readFile(file, text, error) || !parse(text, r, error)) {
        sl::Log::write("ads/ads.json: " + error + "; house advertisements use their defaults");
        r = AdSettings{};
    }
    // Applied after the fallback, so the overrides also work when the file is missing or bad.
    r.applyEnvironment();
    return r;
}

} // namespace game
