// The cameras round the sandbox's sedan: the player's camera beside the car does not come into
// his head, and the car's own camera stays outside the car whichever way it is turned.
#include "../ScenarioRun.h"

#include <gtest/gtest.h>

#include <cmath>

using nlohmann::json;

namespace {

json set(double at, const std::string& path, json value) { return {{"at", at}, {"set", path}, {"value", value}}; }

float dist(const json& a, const json& b) {
    float d2 = 0;
    for (int i = 0; i < 3; ++i) d2 += (a[i].get<float>() - b[i].get<float>()) * (a[i].get<float>() - b[i].get<float>());
    return std::sqrt(d2);
}

const std::string kCam = "/Main Camera.position";

} // namespace

TEST(CarCamera, BesideTheCarThePlayersCameraRisesOverItInsteadOfIntoHisHead) {
    ScenarioRun::Options o;
    o.seconds = 2.5;
    o.every = 6;
    const std::string head = "/Player/Hips/Spine/Chest/Neck/Head.position";
    o.watches = {kCam, head};
    // Right beside the sedan's right side (x = -35.1), the camera looking across the car at him.
    o.events = {set(0.1, "/Player.position", json::array({-33.2, 0, 5})), set(0.1, "/Player/TpsCam:OrbitCamera.xAxisValue", 90),
                set(1.5, "/Player/TpsCam:OrbitCamera.xAxisValue", 60)};
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    int checked = 0;
    for (const json& f : r.frames()) {
        if (f["time"].get<double>() < 0.4) continue;
        const json& w = f["watch"];
        EXPECT_GE(dist(w[kCam], w[head]), 2.5f) << "at " << f["time"];
        ++checked;
    }
    EXPECT_GT(checked, 10);
    // Looking across the car, the camera is above its roof (3.4 m).
    EXPECT_GT(r.at(1.2, kCam)[1].get<float>(), 3.4f);
}

TEST(CarCamera, TheCarsCameraNeverEntersTheCar) {
    ScenarioRun::Options o;
    o.seconds = 5;
    o.every = 6;
    o.watches = {kCam, "/Sedan.position", "/Sedan/Seat/Player:EnterExitCar.entered"};
    o.events = {set(0.2, "/Player.position", json::array({-39.9, 0, 4.8})), json{{"at", 0.7}, {"click", "/CarHUD/EnterButton"}}};
    // Round the car at every height of the orbit.
    double t = 1.4;
    for (int yaw = 0; yaw < 360; yaw += 45)
        for (double y : {0.0, 0.5, 1.0}) {
            o.events.push_back(set(t, "/Sedan/CarCam:OrbitCamera.xAxisValue", yaw));
            o.events.push_back(set(t, "/Sedan/CarCam:OrbitCamera.yAxisValue", y));
            t += 0.15;
        }
    ScenarioRun r(o);
    ASSERT_EQ(r.exitCode(), 0) << r.errors();
    ASSERT_EQ(r.at(1.3, "/Sedan/Seat/Player:EnterExitCar.entered"), true);
    int checked = 0;
    for (const json& f : r.frames()) {
        if (f["time"].get<double>() < 1.5) continue;
        const json& w = f["watch"];
        // The parked car faces +z: its body is 3.8 m wide, 9.2 m long and 3.4 m high.
        const float dx = std::abs(w[kCam][0].get<float>() - w["/Sedan.position"][0].get<float>());
        const float dy = w[kCam][1].get<float>() - w["/Sedan.position"][1].get<float>();
        const float dz = std::abs(w[kCam][2].get<float>() - w["/Sedan.position"][2].get<float>());
        EXPECT_TRUE(dx > 2.2f || dz > 4.9f || dy > 3.6f) << "the camera is inside the car at " << f["time"];
        ++checked;
    }
    EXPECT_GT(checked, 20);
}
