// A car driven into the country road's stream, off the bridge: the water takes its drive and
// stops it before the far bank, and the driver can still get out.
#include "../ScenarioRun.h"

#include <gtest/gtest.h>

#include <algorithm>

using nlohmann::json;

namespace {

json set(double at, const std::string& path, json value) { return {{"at", at}, {"set", path}, {"value", value}}; }
json click(double at, const std::string& path) { return {{"at", at}, {"click", path}}; }
json key(double at, const char* k, bool down) { return {{"at", at}, {"key", k}, {"down", down}}; }

// The stream runs west to east across the map between z = 19 and z = 31; the bridge carries the
// road over it at x = 36. West of the bridge, at x = 8, the grass runs straight down to it.
constexpr double kStreamNear = 19.0, kStreamFar = 31.0;
const std::string kSeated = "/Sedan/Seat/Player";

} // namespace

TEST(CarWater, TheStreamStallsACarThatLeavesTheBridgeAndTheDriverCanGetOut) {
    ScenarioRun::Options o;
    o.level = "level5";
    o.seconds = 10.5;
    o.every = 6;
    o.watches = {"/Sedan.position", "/Sedan:VehicleController.speed", "/Sedan:VehicleController.stalled",
                 "/Sedan:VehicleController.waterDepth", "/Sedan:VehicleController.engineOn", "/Player.position", kSeated + ".position"};
    // The sedan faces north; its left door volume is 2.9 m to its west.
    o.events = {set(0.1, "/Sedan.position", json::array({8, 0.4, -14})), set(0.2, "/Player.position", json::array({5.1, 0, -14.2})),
                click(0.7, "/CarHUD/EnterButton"), key(1.2, "W", true), key(8.0, "W", false), click(9.0, "/CarHUD/ExitButton")};
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    ASSERT_FALSE(r.at(1.2, kSeated + ".position").is_null()) << "the player is not in the car";

    float top = 0.0f, fastestInWater = 0.0f, farthest = -1e9f;
    double stalledAt = -1;
    for (const json& frame : r.frames()) {
        const double t = frame["time"].get<double>();
        const json& f = frame["watch"];
        if (t > 8.0) break;
        const float speed = f["/Sedan:VehicleController.speed"].get<float>();
        top = std::max(top, speed);
        if (f["/Sedan:VehicleController.waterDepth"].get<float>() > 0.0f) fastestInWater = std::max(fastestInWater, speed);
        farthest = std::max(farthest, f["/Sedan.position"][2].get<float>());
        if (stalledAt < 0 && f["/Sedan:VehicleController.stalled"] == true) stalledAt = t;
    }
    // It reached the water at speed, drowned in it and came to rest in the stream, short of the
    // far bank (the car's nose is 4.5 m ahead of its centre), with the throttle still held.
    EXPECT_GT(top, 45.0f);
    EXPECT_GT(stalledAt, 0.0) << "the engine never stalled";
    EXPECT_GT(farthest + 4.5f, kStreamNear);
    EXPECT_LT(farthest + 4.5f, kStreamFar + 1.0f);
    EXPECT_LT(r.num(7.9, "/Sedan:VehicleController.speed"), 1.5f);
    EXPECT_EQ(r.at(7.9, "/Sedan:VehicleController.engineOn"), false);
    // The exit works in the water: the player is out beside the car.
    EXPECT_TRUE(r.at(10.0, kSeated + ".position").is_null());
    const json p = r.at(10.0, "/Player.position");
    ASSERT_TRUE(p.is_array());
    EXPECT_NEAR(p[2].get<float>(), r.at(10.0, "/Sedan.position")[2].get<float>(), 3.0f);
}
