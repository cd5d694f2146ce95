// Circles, circular arcs and closed circular arcs.
#include "postscript/PostscriptDevice.h"

void PostscriptDevice::Circle(IntPtT*, int) {}
void PostscriptDevice::FilledCircle(const IntPtT&, int) {}
void PostscriptDevice::Arc(IntPtT*, int, double, double) {}
void PostscriptDevice::CircularArc(const IntPtT&, int, const IntPtT&, const IntPtT&) {}
void PostscriptDevice::ArcClose(const IntPtT&, int, const IntPtT&, const IntPtT&, DrwArcCT) {}
