#include "psdraw/ScenePlayer.h"

#include <cmath>
#include <limits>

namespace {
// Degrees per radian with pi taken as 3.141592654, as the device takes it.
const double kDegreesPerRadian = 57.29577950560105;

IntPtT Point(const std::vector<int>& v, size_t i) { return IntPtT{v[i], v[i + 1]}; }

std::vector<IntPtT> Points(const std::vector<int>& v) {
    std::vector<IntPtT> points;
    for (size_t i = 0; i + 1 < v.size(); i += 2) points.push_back(Point(v, i));
    return points;
}

ColorValue Color(const std::vector<int>& v) {
    return ColorValue(static_cast<unsigned char>(v[0]), static_cast<unsigned char>(v[1]),
                      static_cast<unsigned char>(v[2]));
}
} // namespace

double TextAngleRadians(int degrees) {
    double radians = degrees / kDegreesPerRadian;
    // The quotient may land a hair below the whole degree and truncate to the
    // one before it; a few steps of one unit in the last place settle it.
    const double inf = std::numeric_limits<double>::infinity();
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

ScenePlayer::ScenePlayer() {
    gc_.GetLineContext()->SetJoin(static_cast<DrwLJT>(3));
    gc_.GetEdgeContext()->SetJoin(static_cast<DrwLJT>(3));
    gc_.GetFillContext()->SetStyle(static_cast<DrwFST>(1));
    pending_ = true;
}

ScenePlayer::~ScenePlayer() { Finish(); }

void ScenePlayer::Finish() {
    while (!levels_.empty()) {
        IDeviceLevel* level = levels_.back();
        levels_.pop_back();
        if (level) level->EndDeviceLevel();
        delete level;
    }
}

void ScenePlayer::SetAttribute(const SceneCommand& c) {
    DeviceLineContext* line = gc_.GetLineContext();
    DeviceEdgeContext* edge = gc_.GetEdgeContext();
    const int v = c.values.empty() ? 0 : c.values[0];
    switch (c.op) {
    case SceneOp::LineColor:
        lineColor_ = Color(c.values);
        line->SetColor(&lineColor_);
        break;
    case SceneOp::LineWidth: line->SetWidth(v); break;
    case SceneOp::LineType: line->SetType(static_cast<DrwLST>(v)); break;
    case SceneOp::LineJoin: line->SetJoin(static_cast<DrwLJT>(v)); break;
    case SceneOp::EdgeColor:
        edgeColor_ = Color(c.values);
        edge->SetColor(&edgeColor_);
        break;
    case SceneOp::EdgeWidth: edge->SetWidth(v); break;
    case SceneOp::EdgeType: edge->SetType(static_cast<DrwLST>(v)); break;
    case SceneOp::EdgeJoin: edge->SetJoin(static_cast<DrwLJT>(v)); break;
    case SceneOp::EdgeVisible: edge->SetVisibility(static_cast<unsigned short>(v)); break;
    case SceneOp::FillColor:
        fillColor_ = Color(c.values);
        gc_.GetFillContext()->SetColor(&fillColor_);
        break;
    case SceneOp::FillStyle: gc_.GetFillContext()->SetStyle(static_cast<DrwFST>(v)); break;
    case SceneOp::HatchStyle: gc_.GetHatchContext()->SetStyle(static_cast<DrwHST>(v)); break;
    case SceneOp::TextColor:
        textColor_ = Color(c.values);
        gc_.GetCharContext()->SetColor(&textColor_);
        break;
    case SceneOp::MarkerColor:
        markerColor_ = Color(c.values);
        gc_.GetMarkerContext()->SetColor(&markerColor_);
        break;
    default: return;
    }
    pending_ = true;
}

void ScenePlayer::SendContext(IDevice* device) {
    if (!pending_) return;
    device->SetDeviceContext(&gc_);
    gc_.ClearChanges();
    pending_ = false;
}

void ScenePlayer::Play(IDevice* device, const SceneCommand& command) {
    if (command.op < SceneOp::Polyline) {
        SetAttribute(command);
        return;
    }
    Draw(device, command);
}

void ScenePlayer::Draw(IDevice* device, const SceneCommand& c) {
    const std::vector<int>& v = c.values;
    switch (c.op) {
    case SceneOp::Clip: {
        IntRectT rect{{Point(v, 0), IntPtT{v[0], v[3]}, Point(v, 2), IntPtT{v[2], v[1]}}};
        device->SetClipRect(&rect);
        return;
    }
    case SceneOp::Unclip: device->SetClipRect(nullptr); return;
    case SceneOp::Erase: device->EraseArea(v[0], v[1], v[2], v[3], 0); return;
    case SceneOp::LevelStart: {
        IDeviceLevel* level = device->CreateDeviceLevel(v.empty() ? 0 : v[0]);
        if (level) level->StartDeviceLevel(static_cast<DevEraseT>(0));
        levels_.push_back(level);
        return;
    }
    case SceneOp::LevelEnd:
        if (levels_.empty()) return;
        if (levels_.back()) levels_.back()->EndDeviceLevel();
        delete levels_.back();
        levels_.pop_back();
        return;
    default: break;
    }

    // Everything below draws with the attributes: they reach the device now.
    SendContext(device);
    switch (c.op) {
    case SceneOp::Polyline: {
        std::vector<IntPtT> points = Points(v);
        device->Polyline(points.data(), static_cast<int>(points.size()));
        break;
    }
    case SceneOp::FillPolygon: {
        std::vector<IntPtT> points = Points(v);
        device->FillPolygon(points.data(), static_cast<int>(points.size()));
        break;
    }
    case SceneOp::FilledPolygon: {
        const std::vector<IntPtT> points = Points(v);
        device->FilledPolygon(points.data(), static_cast<int>(points.size()));
        break;
    }
    case SceneOp::PolygonSet: {
        std::vector<IntPtT> points;
        std::vector<DrwEdgeFT> flags;
        for (size_t i = 0; i + 2 < v.size(); i += 3) {
            points.push_back(Point(v, i));
            flags.push_back(static_cast<DrwEdgeFT>(v[i + 2]));
        }
        device->FilledPolygonSet(points.data(), flags.data(), static_cast<int>(points.size()));
        break;
    }
    case SceneOp::Circle: {
        IntPtT center = Point(v, 0);
        device->Circle(&center, v[2]);
        break;
    }
    case SceneOp::FilledCircle: device->FilledCircle(Point(v, 0), v[2]); break;
    case SceneOp::Arc: {
        IntPtT center = Point(v, 0);
        device->Arc(&center, v[2], c.startAngle, c.endAngle);
        break;
    }
    case SceneOp::CircularArc:
        device->CircularArc(Point(v, 0), v[2], Point(v, 3), Point(v, 5));
        break;
    case SceneOp::ArcClose:
        device->ArcClose(Point(v, 0), v[2], Point(v, 3), Point(v, 5), static_cast<DrwArcCT>(v[7]));
        break;
    case SceneOp::Ellipse: {
        IntPtT center = Point(v, 0), u = Point(v, 2), w = Point(v, 4);
        device->Ellipse(&center, &u, &w);
        break;
    }
    case SceneOp::EllipticalArc:
        device->EllipticalArc(Point(v, 0), Point(v, 2), Point(v, 4), Point(v, 6), Point(v, 8));
        break;
    case SceneOp::EllipticalArcClose:
        device->EllipticalArcClose(Point(v, 0), Point(v, 2), Point(v, 4), Point(v, 6), Point(v, 8),
                                   static_cast<DrwArcCT>(v[10]));
        break;
    case SceneOp::Text: {
        IntPtT position = Point(v, 0);
        DevTxtT run{};
        run.height = v[2];
        run.angle = TextAngleRadians(v[3]);
        run.text = c.text.data();
        device->Text(&position, &run);
        break;
    }
    case SceneOp::Image: {
        if (!c.image) break;
        // Corner 0 is where the image's lower left corner goes; a width and
        // height of 0 leave the image its own size.
        const int x1 = v[0] + v[2] - 1, y1 = v[1] + v[3] - 1;
        const IntRectT target{{Point(v, 0), IntPtT{v[0], y1}, IntPtT{x1, y1}, IntPtT{x1, v[1]}}};
        device->DisplayImage(c.image.get(), target);
        break;
    }
    default: break;
    }
}
