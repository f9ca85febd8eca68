// The segment math of cam tables: the LU solver with its pivot choice, the quintic of a segment and
// the curves of legacy tables.
#include "quorvance/merrix/programming/ZRCamMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace unit_ZRCamMathTest {

TEST(ZRCamMath, AStraightSegmentIsItsLine) {
    ZRCamMath math;
    ZRQuintic q;
    ASSERT_TRUE(math.SolveQuintic(0, 1000, 0, 1000, 1, 1, 0, 0, q));
    EXPECT_NEAR(q.c1, 1.0, 1e-9);
    EXPECT_NEAR(q.c0, 0.0, 1e-6);
    for (double c : {q.c5, q.c4, q.c3, q.c2})
        EXPECT_NEAR(c, 0.0, 1e-12);
    for (double x : {0.0, 250.0, 999.0}) {
        EXPECT_NEAR(q.Velocity(x), 1.0, 1e-9);
        EXPECT_NEAR(q.Acceleration(x), 0.0, 1e-9);
    }
}

TEST(ZRCamMath, ARestToRestSegmentIsTheSymmetricQuintic) {
    ZRCamMath math;
    // Away from the origin too: the solver works on absolute inputs.
    for (double start : {0.0, 3000.0}) {
        ZRQuintic q;
        ASSERT_TRUE(math.SolveQuintic(start, start + 1000, 0, 1000, 0, 0, 0, 0, q));
        for (double h : {0.0, 0.1, 0.25, 0.5, 0.8, 1.0}) {
            const double expected = 1000 * (10 * std::pow(h, 3) - 15 * std::pow(h, 4) + 6 * std::pow(h, 5));
            EXPECT_NEAR(q.Position(start + 1000 * h), expected, 1e-4) << start << " " << h;
        }
        EXPECT_NEAR(q.Acceleration(start), 0.0, 1e-7);
        EXPECT_NEAR(q.Acceleration(start + 1000), 0.0, 1e-7);
        EXPECT_NEAR(q.Velocity(start + 500), 1.875, 1e-7);
    }
}

TEST(ZRCamMath, ASegmentWithoutWidthIsSingular) {
    ZRCamMath math;
    double c[6] = {9, 9, 9, 9, 9, 9};
    EXPECT_FALSE(math.SolveQuintic(500, 500, 0, 10, 0, 0, 0, 0, c[0], c[1], c[2], c[3], c[4], c[5]));
}

TEST(ZRCamMath, ThePivotIsTheFirstOfTheLargestAndTheSystemIsSolved) {
    // Column 1 holds 2 and -2: the first row stays the pivot. Column 2 then picks row 3 (strictly larger).
    ZRCamMatrix a(3);
    const double rows[3][3] = {{2, 1, 1}, {-2, 1, 0}, {1, 5, 2}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            a(r + 1, c + 1) = rows[r][c];
    ZRCamPivots pivots;
    ASSERT_EQ(LUFactor(a, pivots), 0);
    EXPECT_EQ(pivots[1], 1);
    EXPECT_EQ(pivots[2], 3);
    // x = (1, 2, 3): b = A x.
    ZRCamVector b = {0, 7, 0, 17};
    LUSolve(a, pivots, b);
    EXPECT_NEAR(b[1], 1, 1e-12);
    EXPECT_NEAR(b[2], 2, 1e-12);
    EXPECT_NEAR(b[3], 3, 1e-12);

    ZRCamMatrix zero(2);
    zero(1, 2) = 1;
    zero(2, 2) = 1;
    EXPECT_EQ(LUFactor(zero, pivots), 1);
}

TEST(ZRCamMath, LegacyValuesAreTheDerivativesAtTheStart) {
    double d[ZRCamMath::kLegacyValues] = {5, 2, 0.5, 6, 0, 0, 0, 0, 0, 720};
    const double h = 2;
    EXPECT_NEAR(ZRCamMath::LegacyPosition(d, h), 5 + 2 * h + 0.25 * h * h + h * h * h + std::pow(h, 9) / 504,
                1e-9);
    EXPECT_NEAR(ZRCamMath::LegacyVelocity(d, h), 2 + 0.5 * h + 3 * h * h + std::pow(h, 8) / 56, 1e-9);
    EXPECT_NEAR(ZRCamMath::LegacyAcceleration(d, h), 0.5 + 6 * h + std::pow(h, 7) / 7, 1e-9);
}

} // namespace unit_ZRCamMathTest
