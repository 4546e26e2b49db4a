#include "engine/assets/DisplaySettings.h"
#include "engine/assets/EngineServices.h"
#include "engine/camera/CameraBrain.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/Log.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace sl;

namespace {

struct DisplayFixture : ::testing::Test {
    Runtime runtime;
    PrefStore* prefs = nullptr;
    DisplaySettings* display = nullptr;
    void SetUp() override {
        EngineServices::provide(runtime);
        prefs = &runtime.prefs();
        display = &runtime.display();
        Log::clearRecent();
    }
    void TearDown() override {
        // The lens and HUD scale it applied are the camera's and the canvases' own: back to
        // the defaults for the other tests.
        prefs->openInMemory();
        display->load();
    }
};

TEST_F(DisplayFixture, DamagedStoredValuesAreClampedLoggedAndMendedOnce) {
    prefs->setFloat("FieldOfView", 400.0f);
    prefs->setFloat("HudScale", std::numeric_limits<float>::quiet_NaN());
    prefs->setInt("FrameCap", 7);
    prefs->setInt("WindowMode", 9);
    display->load();
    const auto& v = display->values();
    EXPECT_EQ(v.fieldOfView, 110.0f);
    EXPECT_EQ(v.hudScale, 1.0f);
    EXPECT_EQ(v.frameCap, 30);
    EXPECT_EQ(v.windowMode, DisplaySettings::Borderless);
    EXPECT_EQ(Log::recent().size(), 4u);
    Log::clearRecent();
    display->load(); // written back: nothing more to say
    EXPECT_TRUE(Log::recent().empty());
    EXPECT_EQ(prefs->getFloat("FieldOfView"), 110.0f);
}

TEST_F(DisplayFixture, TheFieldOfViewSettingWidensLensesAndKeepsAScopesZoom) {
    display->setFieldOfView(60.0f);
    EXPECT_EQ(CameraBrain::applyPlayerFieldOfView(40.0f), 40.0f);
    display->setFieldOfView(90.0f);
    EXPECT_NEAR(CameraBrain::applyPlayerFieldOfView(60.0f), 90.0f, 1e-3f);
    // The zoom of a lens against the standard view is the same as before the change.
    const auto zoom = [](float lens, float base) { return std::tan(base * 0.5f * 0.0174533f) / std::tan(lens * 0.5f * 0.0174533f); };
    EXPECT_NEAR(zoom(CameraBrain::applyPlayerFieldOfView(30.0f), 90.0f), zoom(30.0f, 60.0f), 1e-3f);
    EXPECT_EQ(prefs->getFloat("FieldOfView"), 90.0f);
    display->setHudScale(5.0f);
    EXPECT_EQ(Canvas::userScale(), 2.0f);
}

} // namespace
