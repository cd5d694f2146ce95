/*
 * Supplies the default colour that every record shares, the resets that zero each record's change
 * flags and count, and the construction and teardown of DeviceContext, which allocates its seven
 * sub-contexts and frees them.
 */
#include "framework/DeviceContext.h"


ColorValue* DefaultContextColor() {
    // This is a function-local static, built on the first call and then shared: every colour
    // pointer that was never set refers to this one object.
    static ColorValue black;
    return &black;
}

void DeviceLineContext::ClearChanges() {
    // Only the flags and the count go back to zero. The stored values stay, so the getters still
    // answer what was last set.
    colorFlag = typeFlag = widthFlag = capFlag = dashCapFlag = joinFlag = contFlag = initialOffsetFlag = mitreLimitFlag = changes = 0;
}

void DeviceEdgeContext::ClearChanges() {
    colorFlag = typeFlag = widthFlag = visibilityFlag = capFlag = dashCapFlag = joinFlag = contFlag = initialOffsetFlag = mitreLimitFlag = changes = 0;
}

void DeviceFillContext::ClearChanges() {
    colorFlag = styleFlag = changes = 0;
}

void DeviceHatchContext::ClearChanges() {
    styleFlag = angleFlag = spacingFlag = changes = 0;
}

void DeviceTextChar::ClearChanges() {
    fontNameFlag = exFactorFlag = extraSpFlag = heightFlag = scoreFlag = restrictionFlag = colorFlag = changes = 0;
}

void DeviceTextString::ClearChanges() {
    baseVecFlag = upVecFlag = pathFlag = horAlignFlag = verAlignFlag = changes = 0;
}

void DeviceMarkerContext::ClearChanges() {
    colorFlag = typeFlag = sizeFlag = changes = 0;
}

DeviceContext::DeviceContext()
    : line(new DeviceLineContext),
      edge(new DeviceEdgeContext),
      fill(new DeviceFillContext),
      hatch(new DeviceHatchContext),
      character(new DeviceTextChar),
      string(new DeviceTextString),
      marker(new DeviceMarkerContext) {}

DeviceContext::~DeviceContext() {
    delete line;
    delete edge;
    delete fill;
    delete hatch;
    delete character;
    delete string;
    delete marker;
}

// Each sub-context is reset on its own, and none of the stored values change.
void DeviceContext::ClearChanges() {
    line->ClearChanges();
    edge->ClearChanges();
    fill->ClearChanges();
    hatch->ClearChanges();
    character->ClearChanges();
    string->ClearChanges();
    marker->ClearChanges();
}
