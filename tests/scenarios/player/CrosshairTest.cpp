// The sandbox's crosshair on the HUD: the guns' recoil kicks its arms out at each shot, and it
// goes with the gun when the gun is put away.
#include "../ScenarioRun.h"

#include <gtest/gtest.h>

using nlohmann::json;

TEST(Crosshair, ShotsKickItOpenAndHolsteringHidesIt) {
    const std::string up = "/HUD/Crosshair/Up:RectTransform.anchoredPosition";
    const std::string dot = "/HUD/Crosshair/Dot:RectTransform.anchoredPosition";
    const std::string fire = "/HUD/PlayerUI/FireButton:MyButton.buttonPressed";
    ScenarioRun::Options o;
    o.seconds = 4.2;
    o.every = 3;
    o.watches = {up, dot, "/HUD/Crosshair.active", "/Player:ActiveWeapon.activeWeaponIndex"};
    o.events = {json{{"at", 3.0}, {"set", fire}, {"value", true}},
                json{{"at", 3.3}, {"set", fire}, {"value", false}},
                json{{"at", 3.8}, {"call", "/Player:ActiveWeapon.changePrimarySecweapon"}, {"args", json::array()}}};
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    ASSERT_EQ(r.at(2.9, "/Player:ActiveWeapon.activeWeaponIndex"), 2) << "the sandbox's second gun is drawn";
    EXPECT_EQ(r.at(2.9, up), json::array({0, 13}));
    EXPECT_EQ(r.at(2.9, "/HUD/Crosshair.active"), true);
    // The shot opens the arms; the dot stays in the middle; the arms close within the kick.
    float widest = 0;
    for (const json& f : r.frames()) {
        const double t = f["time"].get<double>();
        if (t < 3.0 || t > 3.3) continue;
        widest = std::max(widest, f["watch"][up][1].get<float>());
        EXPECT_EQ(f["watch"][dot], json::array({0, 0}));
    }
    EXPECT_GT(widest, 18.0f);
    EXPECT_EQ(r.at(3.75, up), json::array({0, 13}));
    // Putting the drawn gun away hides the crosshair.
    EXPECT_EQ(r.at(4.1, "/HUD/Crosshair.active"), false);
}
