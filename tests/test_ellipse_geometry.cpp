// The ellipse given by a centre and two conjugate semi-diameters: its axes and
// rotation as the whole-ellipse line prints them, the arc's end points moved
// onto the ellipse along their rays, and the parametric angles of those points.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "support/Access.h"
#include "support/Harness.h"

using A = PostscriptDeviceTestAccess;

namespace {
class EllipseGeometry : public ::testing::Test {
protected:
    void SetUp() override { h.Open(); }
    PostscriptDevice& d() { return *h.ps; }

    // The outline-only ellipse (hollow fill, edge attributes already in force).
    std::string WholeEllipse(IntPtT center, IntPtT c1, IntPtT c2) {
        h.device->Ellipse(&center, &c1, &c2);
        return h.Take();
    }

    Harness h;
};

const IntPtT kOrigin{0, 0};
const IntPtT kAlongX{10, 0}; // with kAlongY: semi-axes 10 along x and 5 along y
const IntPtT kAlongY{0, 5};
} // namespace

TEST_F(EllipseGeometry, AxesAndRotationAsPrinted) {
    const struct {
        const char* what;
        IntPtT center, c1, c2;
        const char* line;
    } cases[] = {
        {"axes along x and y", {0, 0}, {10, 0}, {0, 5},
         "0.000000 0 0 10.000000 5.000000 0 360 ellipse\n"},
        {"semi-diameters swapped", {0, 0}, {0, 5}, {10, 0},
         "0.000000 0 0 10.000000 5.000000 0 360 ellipse\n"},
        {"longer axis along y: xRadius stays the one along x", {0, 0}, {0, 10}, {5, 0},
         "0.000000 0 0 5.000000 10.000000 0 360 ellipse\n"},
        {"equal diagonal terms, B < 0", {0, 0}, {10, 10}, {-2, 2},
         "45.000000 0 0 14.142136 2.828427 0 360 ellipse\n"},
        {"equal diagonal terms, B > 0", {0, 0}, {10, -10}, {2, 2},
         "-45.000000 0 0 14.142136 2.828427 0 360 ellipse\n"},
        {"skew semi-diameters: singular values", {100, 100}, {130, 100}, {110, 120},
         "16.845034 100 100 32.566165 18.424030 0 360 ellipse\n"},
        {"skew semi-diameters swapped", {100, 100}, {110, 120}, {130, 100},
         "16.845034 100 100 32.566165 18.424030 0 360 ellipse\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WholeEllipse(c.center, c.c1, c.c2), std::string(c.line) + "closepath\nS\n")
            << c.what;
    }
}

TEST_F(EllipseGeometry, ArcAnglesAsPrinted) {
    IntPtT start{3, 3}, end{0, -7};
    h.device->EllipticalArc(kOrigin, kAlongX, kAlongY, start, end);
    // The edge join (0) differs from the join the page starts with.
    EXPECT_EQ(h.Take(),
              "0 setlinejoin\n"
              "0.000000 0 0 10.000000 5.000000 63.434949 -90.000000 ellipse\n"
              "S\n");
}

TEST_F(EllipseGeometry, PointsMoveAlongTheirRaysOntoTheEllipse) {
    const struct {
        const char* what;
        IntPtT point, moved;
        double angle;
    } cases[] = {
        {"inside, first quadrant: 4.472136 truncated", {3, 3}, {4, 4}, 63.434949},
        {"vertical ray downward", {0, -7}, {0, -5}, -90},
        {"lower root of the conic", {3, -3}, {4, -4}, -63.434949},
        {"leftward ray", {-3, 3}, {-4, 4}, 116.565051},
        {"leftward and downward", {-3, -3}, {-4, -4}, -116.565051},
        {"outside, far along x", {1000, 0}, {10, 0}, 0},
        {"already on the ellipse", {10, 0}, {10, 0}, 0},
        {"the centre counts as a ray toward +y", {0, 0}, {0, 5}, 90},
    };
    for (const auto& c : cases) {
        IntPtT start = c.point, end = c.point;
        double yRadius = 0, xRadius = 0, rotation = 0, startAngle = 0, endAngle = 0;
        A::ConjugateEllipse(d(), &kOrigin, &kAlongX, &kAlongY, &yRadius, &xRadius, &rotation,
                            &start, &end, &startAngle, &endAngle);
        EXPECT_EQ(start.x, c.moved.x) << c.what;
        EXPECT_EQ(start.y, c.moved.y) << c.what;
        EXPECT_EQ(end.x, c.moved.x) << c.what;
        EXPECT_EQ(end.y, c.moved.y) << c.what;
        EXPECT_NEAR(startAngle, c.angle, 1e-6) << c.what;
        EXPECT_EQ(startAngle, endAngle) << c.what;
    }
}

TEST_F(EllipseGeometry, RotatedEllipseAnglesAreParametric) {
    // Parametric angles count from the xRadius axis, not from the device x
    // axis: rays along the rotated axes give 0 and 90.
    const IntPtT center{100, 100}, c1{130, 100}, c2{110, 120};
    double yRadius, xRadius, rotation;
    A::ConjugateEllipse(d(), &center, &c1, &c2, &yRadius, &xRadius, &rotation, nullptr, nullptr,
                        nullptr, nullptr);
    const double r = rotation * 3.141592654 / 180;
    // Far along the major axis, and far along the minor axis.
    IntPtT major{100 + int(1000 * std::cos(r)), 100 + int(1000 * std::sin(r))};
    IntPtT minor{100 - int(1000 * std::sin(r)), 100 + int(1000 * std::cos(r))};
    double a0 = 99, a1 = 99;
    A::ConjugateEllipse(d(), &center, &c1, &c2, &yRadius, &xRadius, &rotation, &major, &minor,
                        &a0, &a1);
    EXPECT_NEAR(a0, 0, 0.1);
    EXPECT_NEAR(a1, 90, 0.1);
    // The moved points lie on the ellipse, within the truncation.
    EXPECT_NEAR(std::hypot(major.x - 100, major.y - 100), xRadius, 1.5);
    EXPECT_NEAR(std::hypot(minor.x - 100, minor.y - 100), yRadius, 1.5);
}

TEST_F(EllipseGeometry, DegenerateInputLeavesEveryOutput) {
    const struct {
        const char* what;
        IntPtT c1, c2;
    } cases[] = {
        {"collinear", {10, 0}, {20, 0}},
        {"opposite", {10, 5}, {-20, -10}},
        {"one zero semi-diameter", {0, 0}, {0, 5}},
        {"both zero", {0, 0}, {0, 0}},
    };
    for (const auto& c : cases) {
        double yRadius = -1, xRadius = -2, rotation = -3, startAngle = -4, endAngle = -5;
        IntPtT start{3, 3}, end{0, -7};
        A::ConjugateEllipse(d(), &kOrigin, &c.c1, &c.c2, &yRadius, &xRadius, &rotation, &start,
                            &end, &startAngle, &endAngle);
        EXPECT_EQ(yRadius, -1) << c.what;
        EXPECT_EQ(xRadius, -2) << c.what;
        EXPECT_EQ(rotation, -3) << c.what;
        EXPECT_EQ(startAngle, -4) << c.what;
        EXPECT_EQ(endAngle, -5) << c.what;
        EXPECT_EQ(start.x, 3) << c.what;
        EXPECT_EQ(start.y, 3) << c.what;
        EXPECT_EQ(end.x, 0) << c.what;
        EXPECT_EQ(end.y, -7) << c.what;
    }
}

TEST_F(EllipseGeometry, InvalidResultKeepsTheRotationOnly) {
    // det is 1, but the eigenvalue of the minor axis cancels to 0 in double
    // precision: no usable radius, and the arc outputs stay as they were.
    const IntPtT c1{100000, 100001}, c2{100001, 100002};
    double yRadius = -1, xRadius = -2, rotation = -3, startAngle = -4, endAngle = -5;
    IntPtT start{3, 3}, end{0, -7};
    A::ConjugateEllipse(d(), &kOrigin, &c1, &c2, &yRadius, &xRadius, &rotation, &start, &end,
                        &startAngle, &endAngle);
    EXPECT_NEAR(rotation, 45, 0.01);
    EXPECT_FALSE(std::isfinite(xRadius) && xRadius > 0) << xRadius;
    EXPECT_EQ(startAngle, -4);
    EXPECT_EQ(endAngle, -5);
    EXPECT_EQ(start.x, 3);
    EXPECT_EQ(start.y, 3);
    EXPECT_EQ(end.x, 0);
    EXPECT_EQ(end.y, -7);
}

TEST_F(EllipseGeometry, CoordinatesAtTheEndsOfTheIntRange) {
    // Semi-diameters of 2^32 - 1 pixels: the differences do not fit an int.
    const IntPtT center{INT_MIN, INT_MIN}, c1{INT_MAX, INT_MIN}, c2{INT_MIN, INT_MAX};
    IntPtT start{INT_MIN, INT_MIN}, end{INT_MIN, INT_MAX};
    double yRadius = 0, xRadius = 0, rotation = 1, startAngle = 0, endAngle = 0;
    A::ConjugateEllipse(d(), &center, &c1, &c2, &yRadius, &xRadius, &rotation, &start, &end,
                        &startAngle, &endAngle);
    EXPECT_EQ(rotation, 0);
    EXPECT_NEAR(xRadius, 4294967295.0, 1e-3);
    EXPECT_NEAR(yRadius, 4294967295.0, 1e-3);
    EXPECT_EQ(end.x, INT_MIN);
    EXPECT_EQ(end.y, INT_MAX);
    EXPECT_NEAR(endAngle, 90, 1e-6);

    // A meeting point beyond the int range is held at its end.
    const IntPtT c3{INT_MAX, INT_MAX}, c4{-INT_MAX, INT_MAX};
    IntPtT right{1, 0}, left{-1, 0};
    A::ConjugateEllipse(d(), &kOrigin, &c3, &c4, &yRadius, &xRadius, &rotation, &right, &left,
                        &startAngle, &endAngle);
    EXPECT_NEAR(xRadius, INT_MAX * std::sqrt(2.0), 1);
    EXPECT_EQ(right.x, INT_MAX);
    EXPECT_EQ(right.y, 0);
    EXPECT_EQ(left.x, INT_MIN);
    EXPECT_EQ(left.y, 0);
    EXPECT_NEAR(startAngle, 0, 1e-6);
}

TEST_F(EllipseGeometry, RayIntersectionPicksTheRootOnTheRay) {
    // 0.25 x^2 + y^2 - 25 = 0: semi-axes 10 along x and 5 along y.
    PostscriptDevice::drw_con_arc_t conic{0.25, 0, 1, 0, 0, -25};
    const struct {
        double dx, dy, x, y;
    } cases[] = {
        {3, 3, 4.472136, 4.472136},  {3, -3, 4.472136, -4.472136},
        {-3, 3, -4.472136, 4.472136}, {0, -7, 0, -5}, {0, 7, 0, 5}, {0, 0, 0, 5},
        {1e-9, -1, 0, -5},            {5, 0, 10, 0},  {-5, 0, -10, 0},
    };
    for (const auto& c : cases) {
        RealPtT r{99, 99};
        A::IntersectRayEllipse(d(), c.dx, c.dy, &conic, &r);
        EXPECT_NEAR(r.x, c.x, 1e-6) << c.dx << " " << c.dy;
        EXPECT_NEAR(r.y, c.y, 1e-6) << c.dx << " " << c.dy;
    }
}
