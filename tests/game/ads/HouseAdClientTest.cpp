// The house ad client's own switches: off, and the least time between two interstitials.
#include "game/ads/AdSettings.h"
#include "game/ads/HouseAdClient.h"
#include "tests/support/ServicedScene.h"

#include "engine/scene/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Counts the answers instead of just noting them, so a test can tell one callback from a repeated
// one, and can add both counts to show that neither outcome was reported.
struct InitProbe : sl::AdInitListener {
    int complete = 0, failed = 0;
    void onInitializationComplete() override { ++complete; }
    void onInitializationFailed(sl::AdInitError, const std::string&) override { ++failed; }
};

// The same counting for loads: a second onAdLoaded for one request would make the count 2 and fail
// the check for exactly 1.
struct LoadProbe : sl::AdLoadListener {
    int loaded = 0, failed = 0;
    void onAdLoaded(const std::string&) override { ++loaded; }
    void onAdFailedToLoad(const std::string&, sl::AdLoadError, const std::string&) override { ++failed; }
};

} // namespace

TEST(HouseAdSettings, TheSwitchAndTheIntervalAreReadAndCheckedWithTheirDefaults) {
    game::AdSettings s;
    std::string error;
    // Only the format is given here, so the values checked next are the defaults: enabled, 1 s for
    // the interstitial and 180 s between two of them.
    ASSERT_TRUE(game::AdSettings::parse(R"({"format":1})", s, error)) << error;
    EXPECT_TRUE(s.enabled);
    EXPECT_EQ(s.interstitialSeconds, 1.0f);
    EXPECT_EQ(s.interstitialInterval, 180.0f);
    // 4294967295 is 2^32 - 1, the top of the seed's range. A float would round it to 4294967296,
    // so the exact comparison also shows that the seed keeps its full precision.
    ASSERT_TRUE(game::AdSettings::parse(R"({"format":1,"enabled":false,"interstitialInterval":30,"seed":4294967295})", s, error))
        << error;
    EXPECT_EQ(s.seed, 4294967295u);
    EXPECT_FALSE(s.enabled);
    EXPECT_EQ(s.interstitialInterval, 30.0f);
    // Each text breaks one rule, and the error must contain the fragment in names, so a refusal
    // for some other reason still fails. The oversized seed, 1099511627776, is 2^40: cut down to
    // 32 bits it would become 0 and look valid, so the range has to be checked before narrowing.
    struct Bad {
        const char* text;
        const char* names;
    } bad[] = {{R"({"format":1,"enabled":"no"})", "\"enabled\""},
               {R"({"format":1,"interstitialInterval":-1})", "\"interstitialInterval\""},
               {R"({"format":1,"seed":1,"seed":2})", "duplicate key 'seed'"},
               {R"({"enabled":true})", "\"format\" is missing"},
               {R"({"format":99})", "\"format\" 99 is not supported"},
               {R"({"format":1,"seed":1099511627776})", "\"seed\" must be a whole number 0..4294967295"},
               {R"({"format":1,"fail":["bogus"]})", "\"init\", \"load\", \"show\", not \"bogus\""}};
    for (const Bad& b : bad) {
        EXPECT_FALSE(game::AdSettings::parse(b.text, s, error)) << b.text;
        EXPECT_NE(error.find(b.names), std::string::npos) << error;
    }
}

TEST(HouseAdSettings, AnUnknownFailureNameInTheEnvironmentIsRefusedNamingTheKnownOnes) {
    std::vector<std::string> lines;
    // The sink writes into the local vector by reference, so it must be removed before that vector
    // goes out of scope.
    const int sink = sl::Log::addSink([&](const std::string& l) { lines.push_back(l); });
    // "load" is a known name, yet it must not take effect beside "bogus": one bad entry refuses
    // the whole list.
    setenv("STRIKELINE_ADS_FAIL", "load,bogus", 1);
    game::AdSettings s;
    s.applyEnvironment();
    EXPECT_FALSE(s.failLoad); // all or nothing
    EXPECT_FALSE(s.failInit || s.failShow);
    setenv("STRIKELINE_ADS_FAIL", "init,show", 1);
    s.applyEnvironment();
    EXPECT_TRUE(s.failInit && s.failShow && !s.failLoad);
    // The variable belongs to the whole process and would reach later tests. It and the sink are
    // cleared before the ASSERT below, which returns from the test when it fails.
    unsetenv("STRIKELINE_ADS_FAIL");
    sl::Log::removeSink(sink);
    // One line for two calls: the refused list logs once and the valid list logs nothing.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"bogus\" is no failure step (known: \"init\", \"load\", \"show\")"), std::string::npos) << lines[0];
}

TEST(HouseAdClient, SwitchedOffItNeverInitialisesSoNothingIsAnsweredOrShown) {
    sltest::ServicedScene scene;
    game::AdSettings s;
    s.enabled = false;
    // With an ad in the list, the silence checked below comes from the switch and not from having
    // nothing to show.
    s.ads.push_back({"ads/sandbox.png", "x"});
    game::HouseAdClient c(scene.runtime(), s);
    InitProbe init;
    c.initialize("game", false, &init);
    // 120 ticks of 1/60 s make two seconds of client time, the same span in which the enabled
    // client below does answer.
    for (int i = 0; i < 120; ++i) c.tick(1.0f / 60.0f);
    EXPECT_FALSE(c.isInitialized());
    EXPECT_EQ(init.complete + init.failed, 0);
    // switched on, the same client answers within its delays
    s.enabled = true;
    // This client is built from the changed settings. The probe still stands at zero, so the
    // single completion counted below is this client's.
    game::HouseAdClient on(scene.runtime(), s);
    on.initialize("game", false, &init);
    for (int i = 0; i < 120; ++i) on.tick(1.0f / 60.0f);
    EXPECT_EQ(init.complete, 1);
    LoadProbe load;
    // Asked for only after initialisation has completed, and given another two seconds of ticks to
    // be answered.
    on.load("Interstitial_Android", &load);
    for (int i = 0; i < 120; ++i) on.tick(1.0f / 60.0f);
    EXPECT_EQ(load.loaded, 1);
}
