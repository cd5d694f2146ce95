/*
 * Turns parsed scene commands into calls on a drawing device. Play sends attribute commands into a
 * held graphics context and drawing commands to the device, and ignores document commands. An
 * attribute change only sets pending_; the context reaches the device just before the next drawing
 * call that uses it, so a run of attribute commands costs one send. Levels opened by LevelStart
 * sit on a stack until LevelEnd, Finish or the destructor closes them.
 */
#include "psdraw/ScenePlayer.h"

#include <cmath>
#include <limits>

namespace {
// Degrees per radian with pi taken as 3.141592654, as the device takes it.
const double kDegreesPerRadian = 57.29577950560105;

ColorValue Color(const SceneColor& c) {
    return ColorValue(static_cast<unsigned char>(c.red), static_cast<unsigned char>(c.green),
                      static_cast<unsigned char>(c.blue));
}
} // namespace

// Returns a radian value whose product with kDegreesPerRadian truncates to exactly degrees. For
// example, if 90 degrees came back as 89.99999999999999, trunc would give 89 and the value is
// raised one unit in the last place. For -90, a product of -89.999… truncates toward zero to -89,
// which is above -90, so the value is lowered instead.
double TextAngleRadians(int degrees) {
    double radians = degrees / kDegreesPerRadian;
    // The quotient may land a hair below the whole degree and truncate to the
    // one before it; a few steps of one unit in the last place settle it.
    const double inf = std::numeric_limits<double>::infinity();
    // At most eight nudges are made; if the degree still does not come back, the last value is
    // returned as it stands.
    for (int step = 0; step < 8; ++step) {
        const double back = std::trunc(radians * kDegreesPerRadian);
        if (back < degrees)
            radians = std::nextafter(radians, inf);
        else if (back > degrees)
            radians = std::nextafter(radians, -inf);
        else
            break;
    }
    return radians;
}

// pending_ starts true so the first drawing command sends these starting joins and fill style even
// when the scene sets no attributes.
ScenePlayer::ScenePlayer() {
    gc_.GetLineContext()->SetJoin(static_cast<DrwLJT>(3));
    gc_.GetEdgeContext()->SetJoin(static_cast<DrwLJT>(3));
    gc_.GetFillContext()->SetStyle(static_cast<DrwFST>(1));
    pending_ = true;
}

// Closes any levels the scene left open.
ScenePlayer::~ScenePlayer() { Finish(); }

// Closes from the innermost level outward, popping before ending. Null entries, pushed when the
// device made no level, are only deleted. A second call finds the stack empty and does nothing.
void ScenePlayer::Finish() {
    while (!levels_.empty()) {
        IDeviceLevel* level = levels_.back();
        levels_.pop_back();
        if (level) level->EndDeviceLevel();
        delete level;
    }
}

// Each color is copied into a member before the context gets a pointer to it. The pointer
// therefore outlives the command, whose storage the caller reuses.
void ScenePlayer::SetAttribute(const SceneCommand& c) {
    DeviceLineContext* line = gc_.GetLineContext();
    DeviceEdgeContext* edge = gc_.GetEdgeContext();
    switch (c.op) {
    case SceneOp::LineColor:
        lineColor_ = Color(c.color);
        line->SetColor(&lineColor_);
        break;
    case SceneOp::LineWidth: line->SetWidth(c.value); break;
    case SceneOp::LineType: line->SetType(static_cast<DrwLST>(c.value)); break;
    case SceneOp::LineJoin: line->SetJoin(static_cast<DrwLJT>(c.value)); break;
    case SceneOp::EdgeColor:
        edgeColor_ = Color(c.color);
        edge->SetColor(&edgeColor_);
        break;
    case SceneOp::EdgeWidth: edge->SetWidth(c.value); break;
    case SceneOp::EdgeType: edge->SetType(static_cast<DrwLST>(c.value)); break;
    case SceneOp::EdgeJoin: edge->SetJoin(static_cast<DrwLJT>(c.value)); break;
    case SceneOp::EdgeVisible: edge->SetVisibility(static_cast<unsigned short>(c.value)); break;
    case SceneOp::FillColor:
        fillColor_ = Color(c.color);
        gc_.GetFillContext()->SetColor(&fillColor_);
        break;
    case SceneOp::FillStyle: gc_.GetFillContext()->SetStyle(static_cast<DrwFST>(c.value)); break;
    case SceneOp::HatchStyle:
        gc_.GetHatchContext()->SetStyle(static_cast<DrwHST>(c.value));
        break;
    case SceneOp::TextColor:
        textColor_ = Color(c.color);
        gc_.GetCharContext()->SetColor(&textColor_);
        break;
    case SceneOp::MarkerColor:
        markerColor_ = Color(c.color);
        gc_.GetMarkerContext()->SetColor(&markerColor_);
        break;
    // Ops that are not attributes leave pending_ as it was.
    default: return;
    }
    pending_ = true;
}

// Does nothing unless an attribute changed since the last send.
void ScenePlayer::SendContext(IDevice* device) {
    if (!pending_) return;
    device->SetDeviceContext(&gc_);
    gc_.ClearChanges();
    pending_ = false;
}

void ScenePlayer::Play(IDevice* device, const SceneCommand& command) {
    switch (command.kind) {
    case CommandKind::Attribute: SetAttribute(command); break;
    case CommandKind::Drawing: Draw(device, command); break;
    case CommandKind::Document: break; // shapes the profile, before the device opens
    }
}

// The first switch handles clipping, erasing and levels. These return before SendContext, so they
// never send the attributes.
void ScenePlayer::Draw(IDevice* device, const SceneCommand& c) {
    switch (c.op) {
    case SceneOp::Clip: {
        const SceneRect& r = c.rect;
        // Corners go in the order (x0,y0), (x0,y1), (x1,y1), (x1,y0), the same order used for an
        // image's target.
        IntRectT rect{{IntPtT{r.x0, r.y0}, IntPtT{r.x0, r.y1}, IntPtT{r.x1, r.y1},
                       IntPtT{r.x1, r.y0}}};
        device->SetClipRect(&rect);
        return;
    }
    case SceneOp::Unclip: device->SetClipRect(nullptr); return;
    case SceneOp::Erase: device->EraseArea(c.rect.x0, c.rect.y0, c.rect.x1, c.rect.y1, 0); return;
    case SceneOp::LevelStart: {
        IDeviceLevel* level = device->CreateDeviceLevel(c.level);
        if (level) level->StartDeviceLevel(static_cast<DevEraseT>(0));
        // The level is pushed even when null, so each LevelEnd still pairs with its LevelStart.
        levels_.push_back(level);
        return;
    }
    case SceneOp::LevelEnd:
        // A LevelEnd with no open level is ignored.
        if (levels_.empty()) return;
        if (levels_.back()) levels_.back()->EndDeviceLevel();
        delete levels_.back();
        levels_.pop_back();
        return;
    default: break;
    }

    // Everything below draws with the attributes: they reach the device now.
    SendContext(device);
    // The device takes points it does not change through non-const pointers.
    IntPtT* points = const_cast<IntPtT*>(c.points.data());
    const int count = static_cast<int>(c.points.size());
    // Local copies serve the calls that take non-const pointers; the calls taking values use the
    // command's fields directly.
    IntPtT center = c.center, axisU = c.axisU, axisV = c.axisV;
    switch (c.op) {
    case SceneOp::Polyline: device->Polyline(points, count); break;
    case SceneOp::FillPolygon: device->FillPolygon(points, count); break;
    case SceneOp::FilledPolygon: device->FilledPolygon(points, count); break;
    case SceneOp::PolygonSet:
        // One flag per point; the count comes from the points alone.
        device->FilledPolygonSet(points, c.flags.data(), count);
        break;
    case SceneOp::Circle: device->Circle(&center, c.radius); break;
    case SceneOp::FilledCircle: device->FilledCircle(c.center, c.radius); break;
    case SceneOp::Arc: device->Arc(&center, c.radius, c.startAngle, c.endAngle); break;
    case SceneOp::CircularArc: device->CircularArc(c.center, c.radius, c.from, c.to); break;
    case SceneOp::ArcClose:
        device->ArcClose(c.center, c.radius, c.from, c.to, static_cast<DrwArcCT>(c.closure));
        break;
    case SceneOp::Ellipse: device->Ellipse(&center, &axisU, &axisV); break;
    case SceneOp::EllipticalArc:
        device->EllipticalArc(c.center, c.axisU, c.axisV, c.from, c.to);
        break;
    case SceneOp::EllipticalArcClose:
        device->EllipticalArcClose(c.center, c.axisU, c.axisV, c.from, c.to,
                                   static_cast<DrwArcCT>(c.closure));
        break;
    case SceneOp::Text: {
        IntPtT position = c.at;
        DevTxtT run{};
        run.height = c.textHeight;
        run.angle = TextAngleRadians(c.textAngle);
        run.text = c.text.data();
        device->Text(&position, &run);
        break;
    }
    case SceneOp::Image: {
        // A missing image draws nothing, though the attributes have already been sent.
        if (!c.image) break;
        // Corner 0 is where the image's lower left corner goes; a width and
        // height of 0 leave the image its own size.
        const int x0 = c.at.x, y0 = c.at.y;
        // Corners are inclusive: at (10,20) with width 100 and height 50 the target runs to x1 =
        // 109 and y1 = 69.
        const int x1 = x0 + c.imageWidth - 1, y1 = y0 + c.imageHeight - 1;
        const IntRectT target{{IntPtT{x0, y0}, IntPtT{x0, y1}, IntPtT{x1, y1}, IntPtT{x1, y0}}};
        device->DisplayImage(c.image.get(), target);
        break;
    }
    default: break;
    }
}
