// The house ad client's own switches: off, and the least time between two interstitials.
#include "engine/ads/AdSettings.h"
#include "engine/ads/HouseAdClient.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Counts both possible answers, so a test can tell no answer from one answer and one from a
// repeat.
struct InitProbe : sl::AdInitListener {
    int complete = 0, failed = 0;
    void onInitializationComplete() override { ++complete; }
    void onInitializationFailed(sl::AdInitError, const std::string&) override { ++failed; }
};

struct LoadProbe : sl::AdLoadListener {
    int loaded = 0, failed = 0;
    void onAdLoaded(const std::string&) override { ++loaded; }
    void onAdFailedToLoad(const std::string&, sl::AdLoadError, const std::string&) override { ++failed; }
};

} // namespace

TEST(HouseAdSettings, TheSwitchAndTheIntervalAreReadAndCheckedWithTheirDefaults) {
    sl::AdSettings s;
    std::string error;
    ASSERT_TRUE(sl::AdSettings::parse("{}", s, error)) << error;
    EXPECT_TRUE(s.enabled);
    EXPECT_EQ(s.interstitialSeconds, 1.0f);
    EXPECT_EQ(s.interstitialInterval, 180.0f);
    // Parses into the same object again, so the values in the text must replace the defaults left
    // by the first parse.
    ASSERT_TRUE(sl::AdSettings::parse(R"({"enabled":false,"interstitialInterval":30})", s, error)) << error;
    EXPECT_FALSE(s.enabled);
    EXPECT_EQ(s.interstitialInterval, 30.0f);
    struct Bad {
        const char* text;
        const char* names;
    } bad[] = {{R"({"enabled":"no"})", "\"enabled\""}, {R"({"interstitialInterval":-1})", "\"interstitialInterval\""}};
    // The first text has a wrong type and the second a negative interval; either way the message
    // must contain the field's name in its quotes.
    for (const Bad& b : bad) {
        EXPECT_FALSE(sl::AdSettings::parse(b.text, s, error)) << b.text;
        EXPECT_NE(error.find(b.names), std::string::npos) << error;
    }
}

TEST(HouseAdClient, SwitchedOffItNeverInitialisesSoNothingIsAnsweredOrShown) {
    sl::AdSettings s;
    s.enabled = false;
    s.ads.push_back({"ads/sandbox.png", "x"});
    sl::HouseAdClient c(s);
    InitProbe init;
    c.initialize("game", false, &init);
    // 120 ticks of 1/60 s give the client two seconds, the same time the switched-on client gets
    // below, so silence here is not just a matter of too few ticks.
    for (int i = 0; i < 120; ++i) c.tick(1.0f / 60.0f);
    EXPECT_FALSE(c.isInitialized());
    // A sum of 0 means that neither success nor failure was reported.
    EXPECT_EQ(init.complete + init.failed, 0);
    // switched on, the same client answers within its delays
    s.enabled = true;
    // A second client is built from the changed settings. It shares the init probe, which still
    // stands at 0, so the count of 1 below comes from this client.
    sl::HouseAdClient on(s);
    on.initialize("game", false, &init);
    for (int i = 0; i < 120; ++i) on.tick(1.0f / 60.0f);
    EXPECT_EQ(init.complete, 1);
    LoadProbe load;
    // The load is requested only after initialisation has been answered, and gets two seconds of
    // its own.
    on.load("Interstitial_Android", &load);
    for (int i = 0; i < 120; ++i) on.tick(1.0f / 60.0f);
    EXPECT_EQ(load.loaded, 1);
}
