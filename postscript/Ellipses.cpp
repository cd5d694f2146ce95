// Ellipses, elliptical arcs and closed elliptical arcs.
#include "postscript/PostscriptDevice.h"

void PostscriptDevice::Ellipse(IntPtT*, IntPtT*, IntPtT*) {}
void PostscriptDevice::EllipticalArc(const IntPtT&, const IntPtT&, const IntPtT&, const IntPtT&,
                                     const IntPtT&) {}
void PostscriptDevice::EllipticalArcClose(const IntPtT&, const IntPtT&, const IntPtT&,
                                          const IntPtT&, const IntPtT&, DrwArcCT) {}
