#include "game/core/Angles.h"
#include "game/core/SmoothDamping.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

using game::Angles;
using game::SmoothDamping;

namespace {

// The formula written out once more in doubles, step by step, to compare against.
double reference(double c, double t, double& v, double T, double S, double dt) {
    T = std::max(0.0001, T);
    double w = 2 / T, x = w * dt, k = 1 / (1 + x + 0.48 * x * x + 0.235 * x * x * x);
    double change = std::clamp(c - t, -S * T, S * T);
    double tp = c - change;
    double temp = (v + w * change) * dt;
    v = (v - w * temp) * k;
    double r = tp + (change + temp) * k;
    if ((t - c > 0 && r > t) || (t - c <= 0 && r <= t)) {
        r = t;
        v = 0;
    }
    return r;
}

TEST(SmoothDamping, FollowsTheFormulaOverManyFrames) {
    struct Case {
        float c, t, T, S, dt;
    };
    for (Case k : {Case{0, 8, 0.1f, INFINITY, 1 / 60.f}, Case{8, 0, 0.1f, INFINITY, 1 / 60.f},
                   Case{0, 100, 0.25f, 20, 1 / 30.f}, Case{5, -5, 0.0f, INFINITY, 0.02f}}) {
        float c = k.c, v = 0;
        double rc = k.c, rv = 0;
        for (int i = 0; i < 120; ++i) {
            c = SmoothDamping::damp(c, k.t, v, k.T, k.dt, k.S);
            rc = reference(rc, k.t, rv, k.T, k.S, k.dt);
            ASSERT_NEAR(c, rc, 1e-3) << "frame " << i;
            ASSERT_NEAR(v, rv, 1e-2) << "frame " << i;
        }
    }
}

TEST(SmoothDamping, NeverOvershootsAndLimitsSpeed) {
    float v = 50; // moving fast toward the target already
    float r = SmoothDamping::damp(0, 1, v, 0.3f, 0.1f);
    EXPECT_EQ(r, 1.0f);
    EXPECT_EQ(v, 0.0f);
    // speed limit: change limited to S*T per the formula, so from 0 to 100 with S=10, T=0.5
    // the first step moves much less than without the limit
    float v1 = 0, v2 = 0;
    float limited = SmoothDamping::damp(0, 100, v1, 0.5f, 0.1f, 10);
    float free = SmoothDamping::damp(0, 100, v2, 0.5f, 0.1f);
    EXPECT_LT(limited, free);
    EXPECT_GT(limited, 0);
}

TEST(SmoothDamping, VectorFormClampsOnTheVector) {
    glm::vec2 v(0);
    glm::vec2 p(0);
    for (int i = 0; i < 300; ++i) p = SmoothDamping::damp(p, {3, 4}, v, 0.2f, 1 / 60.f);
    EXPECT_NEAR(p.x, 3, 1e-3);
    EXPECT_NEAR(p.y, 4, 1e-3);
    // overshoot: velocity already carries past the target along the vector
    glm::vec2 fast(100, 0);
    glm::vec2 r = SmoothDamping::damp({0, 0}, {1, 0}, fast, 0.3f, 0.1f);
    EXPECT_EQ(r, glm::vec2(1, 0));
    EXPECT_EQ(fast, glm::vec2(0, 0));
    // the speed limit applies to the change's length: (30, 40) limited to length 5
    glm::vec2 vl(0), vf(0);
    glm::vec2 a = SmoothDamping::damp({0, 0}, {30, 40}, vl, 0.5f, 0.1f, 10);
    glm::vec2 b = SmoothDamping::damp({0, 0}, {30, 40}, vf, 0.5f, 0.1f);
    EXPECT_NEAR(a.x / a.y, 0.75f, 1e-4); // direction kept
    EXPECT_LT(glm::length(a), glm::length(b));
}

TEST(Angles, DeltaWrapsIntoTheShortTurn) {
    EXPECT_FLOAT_EQ(Angles::delta(350, 10), 20);
    EXPECT_FLOAT_EQ(Angles::delta(10, 350), -20);
    EXPECT_FLOAT_EQ(Angles::delta(0, 180), 180);
    EXPECT_FLOAT_EQ(Angles::delta(0, 181), -179);
    EXPECT_FLOAT_EQ(Angles::wrap360(-90), 270);
    EXPECT_FLOAT_EQ(Angles::yawOf(1, 0), 90);
}

} // namespace
