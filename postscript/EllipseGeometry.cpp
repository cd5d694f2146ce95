// Axes, rotation and parametric angles of an ellipse given by conjugate
// semi-diameters.
#include "postscript/PostscriptDevice.h"

void PostscriptDevice::ConjugateEllipse(const IntPtT*, const IntPtT*, const IntPtT*, double*,
                                        double*, double*, IntPtT*, IntPtT*, double*, double*) {}
void PostscriptDevice::IntersectRayEllipse(double, double, drw_con_arc_t*, RealPtT* result) {
    result->x = 0;
    result->y = 0;
}
