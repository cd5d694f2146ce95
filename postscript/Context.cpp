// SetDeviceContext: copies the attributes the host marked changed into the
// requested attributes, and writes the last colour it copied.
#include "postscript/PostscriptDevice.h"

namespace {
// The requested attributes of lines or of edges: both sub-contexts carry a
// colour, width, type and join.
struct StrokeRequest {
    ColorValue& color;
    float& width;
    DrwLST& type;
    DrwLJT& join;
};

// Copies what changed in a line or edge sub-context; `last` points at the
// colour when it changed.
template <class Stroke>
void CopyStroke(Stroke& from, const StrokeRequest& to, const ColorValue*& last) {
    if (from.ColorChanged()) {
        to.color = from.GetColor();
        last = &to.color;
    }
    if (from.WidthChanged()) to.width = static_cast<float>(from.GetWidth());
    if (from.TypeChanged()) to.type = from.GetType();
    if (from.JoinChanged()) to.join = from.GetJoin();
}
} // namespace

void PostscriptDevice::SetDeviceContext(DeviceContext* context) {
    if (!context) return;
    DeviceLineContext* line = context->GetLineContext();
    DeviceEdgeContext* edge = context->GetEdgeContext();
    DeviceFillContext* fill = context->GetFillContext();
    DeviceHatchContext* hatch = context->GetHatchContext();
    DeviceTextChar* character = context->GetCharContext();
    DeviceMarkerContext* marker = context->GetMarkerContext();

    const ColorValue* last = nullptr;
    if (line) CopyStroke(*line, StrokeRequest{lineColor, lineWidth, lineType, lineJoin}, last);
    if (edge) {
        CopyStroke(*edge, StrokeRequest{edgeColor, edgeWidth, edgeType, edgeJoin}, last);
        if (edge->VisibilityChanged()) edgeVisible = edge->GetVisibility();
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
