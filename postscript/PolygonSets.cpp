// Polygon sets with holes.
#include "postscript/PostscriptDevice.h"

void PostscriptDevice::FilledPolygonSet(const IntPtT*, const DrwEdgeFT*, int) {}
