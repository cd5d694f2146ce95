// SetDeviceContext: copies the attributes the host marked changed into the
// requested attributes, and writes the last colour it copied.
#include "postscript/PostscriptDevice.h"

void PostscriptDevice::SetDeviceContext(DeviceContext* context) {
    if (!context) return;
    DeviceLineContext* line = context->GetLineContext();
    DeviceEdgeContext* edge = context->GetEdgeContext();
    DeviceFillContext* fill = context->GetFillContext();
    DeviceHatchContext* hatch = context->GetHatchContext();
    DeviceTextChar* character = context->GetCharContext();
    DeviceMarkerContext* marker = context->GetMarkerContext();

    const ColorValue* last = nullptr;
    if (line) {
        if (line->ColorChanged()) {
            lineColor = line->GetColor();
            last = &lineColor;
        }
        if (line->WidthChanged()) lineWidth = static_cast<float>(line->GetWidth());
        if (line->TypeChanged()) lineType = line->GetType();
        if (line->JoinChanged()) lineJoin = line->GetJoin();
    }
    if (edge) {
        if (edge->ColorChanged()) {
            edgeColor = edge->GetColor();
            last = &edgeColor;
        }
        if (edge->VisibilityChanged()) edgeVisible = edge->GetVisibility();
        if (edge->WidthChanged()) edgeWidth = static_cast<float>(edge->GetWidth());
        if (edge->TypeChanged()) edgeType = edge->GetType();
        if (edge->JoinChanged()) edgeJoin = edge->GetJoin();
    }
    if (fill) {
        if (fill->ColorChanged()) {
            fillColor = fill->GetColor();
            last = &fillColor;
        }
        if (fill->StyleChanged()) fillStyle = fill->GetStyle();
    }
    if (hatch && hatch->StyleChanged()) hatchStyle = hatch->GetStyle();
    if (character && character->ColorChanged()) {
        textColor = character->GetColor();
        last = &textColor;
    }
    if (marker && marker->ColorChanged()) {
        markerColor = marker->GetColor();
        last = &markerColor;
    }
    if (last && document.PageOpen()) UpdateColor(*last);
}
