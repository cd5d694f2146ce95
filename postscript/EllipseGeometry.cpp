// Axes, rotation and parametric angles of an ellipse given by conjugate
// semi-diameters: the operands of the prolog's ellipse procedure.
#include <cmath>

#include "postscript/Angles.h"
#include "postscript/PostscriptDevice.h"

namespace {
using psangles::kHalfPi;
using psangles::kQuarterPi;
constexpr double kRadiansToDegrees = psangles::kDegreesPerRadian;
constexpr double kDegreesToRadians = psangles::kRadiansPerDegree;

const double kVanishing = 1e-38;                       // det, eigenvalues, radii
const double kVerticalRay = 1.1920928955078125e-07;   // 2^-23
const double kOnRay = 1e-4;

// A difference of two ints, exact in 64 bits even at the ends of the range.
double Difference(int a, int b) {
    return static_cast<double>(static_cast<long long>(a) - static_cast<long long>(b));
}

// Truncation toward zero, held within the int range so the conversion is
// defined for any coordinate; a value that is not a number gives 0.
int TruncateToInt(double v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}

// Whether the quotient y / x lies within kOnRay of the slope m. A quotient
// that is not a number (0 / 0) counts as lying on the ray; y / 0 otherwise is
// infinite and does not. Decided without dividing by zero.
bool OnRay(double x, double y, double m) {
    if (x == 0) return !(std::fabs(y) > 0);
    return !(std::fabs(y / x - m) > kOnRay);
}
} // namespace

void PostscriptDevice::ConjugateEllipse(const IntPtT* center, const IntPtT* conjugate1,
                                        const IntPtT* conjugate2, double* yRadius,
                                        double* xRadius, double* rotation, IntPtT* startPoint,
                                        IntPtT* endPoint, double* startAngle, double* endAngle) {
    const double ux = Difference(conjugate1->x, center->x);
    const double uy = Difference(conjugate1->y, center->y);
    const double vx = Difference(conjugate2->x, center->x);
    const double vy = Difference(conjugate2->y, center->y);

    const double det = ux * vy - vx * uy;
    if (std::fabs(det) <= kVanishing) return; // collinear or zero semi-diameters

    // The ellipse as a centred conic, measured from the centre.
    drw_con_arc_t conic;
    conic.A = uy * uy + vy * vy;
    conic.B = -2 * (ux * uy + vx * vy);
    conic.C = ux * ux + vx * vx;
    conic.D = 0;
    conic.E = 0;
    conic.F = -(det * det);
    const double A = conic.A, B = conic.B, C = conic.C;

    // Eigenvalues of the quadratic form divided by det^2: the reciprocal
    // squares of the semi-axes.
    const double R = std::sqrt((C - A) * (C - A) + B * B);
    const double M = (A + C) * 0.5;
    const double inverseDet2 = 1 / (det * det);
    const double lambda1 = inverseDet2 * (M + R * 0.5);
    const double lambda2 = inverseDet2 * (M - R * 0.5);
    bool valid = !(lambda2 < 0 || lambda1 < kVanishing || lambda2 < kVanishing);

    if (B == 0 && A > C) {
        *yRadius = std::sqrt(lambda2);
        *xRadius = std::sqrt(lambda1);
    } else {
        *yRadius = std::sqrt(lambda1);
        *xRadius = std::sqrt(lambda2);
    }
    if (*yRadius > kVanishing)
        *yRadius = 1 / *yRadius;
    else
        valid = false;
    if (*xRadius > kVanishing)
        *xRadius = 1 / *xRadius;
    else
        valid = false;

    // The direction of the xRadius axis.
    double radians;
    if (B == 0)
        radians = 0;
    else if (A - C == 0)
        radians = B > 0 ? -kQuarterPi : kQuarterPi;
    else
        radians = 0.5 * std::atan2(B, A - C) + kHalfPi;
    *rotation = radians * kRadiansToDegrees;

    if (!valid) return;

    // Coefficients of the order of 1 before the root finding; the curve is the same.
    double s = std::fabs(conic.A);
    if (std::fabs(conic.B) > s) s = std::fabs(conic.B);
    if (std::fabs(conic.C) > s) s = std::fabs(conic.C);
    const double scale = s != 0 ? 1 / s : 1;
    conic.A *= scale;
    conic.B *= scale;
    conic.C *= scale;
    conic.F *= scale;

    if (!startPoint) return;

    IntPtT* points[2] = {startPoint, endPoint};
    double* angles[2] = {startAngle, endAngle};
    for (int i = 0; i < 2; ++i) {
        IntPtT* point = points[i];
        RealPtT meet;
        IntersectRayEllipse(Difference(point->x, center->x), Difference(point->y, center->y),
                            &conic, &meet);
        const double x = center->x + meet.x;
        const double y = center->y + meet.y;
        point->x = TruncateToInt(x);
        point->y = TruncateToInt(y);
        const double phi = std::atan2(y - center->y, x - center->x) * kRadiansToDegrees;

        // The polar angle relative to the xRadius axis, turned into the
        // parametric angle of the unit circle that the procedure scales.
        const double psi = (phi - *rotation) * kDegreesToRadians;
        *angles[i] =
            std::atan2(*xRadius * std::sin(psi), *yRadius * std::cos(psi)) * kRadiansToDegrees;
    }
}

void PostscriptDevice::IntersectRayEllipse(double dx, double dy, drw_con_arc_t* conic,
                                           RealPtT* result) {
    const double A = conic->A, B = conic->B, C = conic->C, F = conic->F;
    const bool vertical = std::fabs(dx) < kVerticalRay;

    double X = 0;
    double m = 0;
    if (!vertical) {
        m = dy / dx;
        const double h = m * (m * C + B) + A;
        const double q = -4 * F * h;
        if (q > 0) X = std::sqrt(q) / (2 * h);
        if (dx < 0) X = -X;
    }

    // The conic solved for y at x = X: the larger root first.
    const double P = B * X;
    const double disc = P * P - 4 * C * (A * X * X + F);
    const double Y = disc > 0 ? (std::sqrt(disc) - P) / (2 * C) : 0;

    result->x = X;
    if (vertical)
        result->y = dy < 0 ? -Y : Y;
    else if (OnRay(X, Y, m))
        result->y = Y;
    else
        result->y = disc > 0 ? (-P - std::sqrt(disc)) / (2 * C) : 0;
}
