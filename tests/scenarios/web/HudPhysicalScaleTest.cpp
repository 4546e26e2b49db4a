// The web build's HUD scale for small screens: a desktop-sized page keeps the layout, a phone's
// screen grows the HUD until its smallest button is finger-sized, within a limit.
#include "app/HudPhysicalScale.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(HudPhysicalScale, GrowsTheHudOnlyWhereItsButtonsWouldBeTooSmall) {
    struct Case {
        double w, h;
        float expected;
    };
    const Case cases[] = {
        {1280, 720, 1.0f},                               // the layout's own size
        {1920, 1080, 1.0f},                              // larger screens keep it
        {1024, 768, 1.0f},                               // a tablet: buttons already 92 px
        {844, 390, 60.0f / float(100 * std::sqrt(844.0 / 1280 * 390.0 / 720))}, // a phone held sideways
        {568, 320, 60.0f / float(100 * std::sqrt(568.0 / 1280 * 320.0 / 720))},
        {200, 100, 1.6f},                                // tiny: held at the limit
        {0, 720, 1.0f},                                  // no size yet
        {NAN, 720, 1.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(HudPhysicalScale::forCssSize(c.w, c.h), c.expected, 1e-4) << c.w << "x" << c.h;
    // A phone's smallest button comes out at the least size.
    const double hud = std::sqrt(667.0 / 1280 * 375.0 / 720);
    EXPECT_NEAR(100.0 * hud * HudPhysicalScale::forCssSize(667, 375), HudPhysicalScale::kMinButtonCss, 1e-3);
}
