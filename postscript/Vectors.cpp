// Polylines and polygons.
#include "postscript/PostscriptDevice.h"

void PostscriptDevice::Polyline(IntPtT*, int) {}
void PostscriptDevice::FillPolygon(IntPtT*, int) {}
void PostscriptDevice::FilledPolygon(const IntPtT*, int) {}
