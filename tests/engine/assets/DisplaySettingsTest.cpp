#include "engine/assets/DisplaySettings.h"
#include "engine/camera/CameraBrain.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Log.h"
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace sl;

namespace {

struct DisplayFixture : ::testing::Test {
    void SetUp() override {
        Preferences::openInMemory();
        Log::clearRecent();
    }
    void TearDown() override {
        Preferences::openInMemory();
        DisplaySettings::load(); // defaults again for the other tests
    }
};

TEST_F(DisplayFixture, DamagedStoredValuesAreClampedLoggedAndMendedOnce) {
    Preferences::setFloat("FieldOfView", 400.0f);
    Preferences::setFloat("HudScale", std::numeric_limits<float>::quiet_NaN());
    Preferences::setInt("FrameCap", 7);
    Preferences::setInt("WindowMode", 9);
    DisplaySettings::load();
    const auto& v = DisplaySettings::values();
    EXPECT_EQ(v.fieldOfView, 110.0f);
    EXPECT_EQ(v.hudScale, 1.0f);
    EXPECT_EQ(v.frameCap, 30);
    EXPECT_EQ(v.windowMode, DisplaySettings::Borderless);
    EXPECT_EQ(Log::recent().size(), 4u);
    Log::clearRecent();
    DisplaySettings::load(); // written back: nothing more to say
    EXPECT_TRUE(Log::recent().empty());
    EXPECT_EQ(Preferences::getFloat("FieldOfView"), 110.0f);
}

TEST_F(DisplayFixture, TheFieldOfViewSettingWidensLensesAndKeepsAScopesZoom) {
    DisplaySettings::setFieldOfView(60.0f);
    EXPECT_EQ(CameraBrain::applyPlayerFieldOfView(40.0f), 40.0f);
    DisplaySettings::setFieldOfView(90.0f);
    EXPECT_NEAR(CameraBrain::applyPlayerFieldOfView(60.0f), 90.0f, 1e-3f);
    // The zoom of a lens against the standard view is the same as before the change.
    const auto zoom = [](float lens, float base) { return std::tan(base * 0.5f * 0.0174533f) / std::tan(lens * 0.5f * 0.0174533f); };
    EXPECT_NEAR(zoom(CameraBrain::applyPlayerFieldOfView(30.0f), 90.0f), zoom(30.0f, 60.0f), 1e-3f);
    EXPECT_EQ(Preferences::getFloat("FieldOfView"), 90.0f);
    DisplaySettings::setHudScale(5.0f);
    EXPECT_EQ(Canvas::userScale(), 2.0f);
}

} // namespace
