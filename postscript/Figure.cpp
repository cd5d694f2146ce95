// Figures: the EPSF-3.0 header with its box lines reserved at a fixed width,
// the box of the ink stated there at close, and the ink that strokes add.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "host/NumericLocale.h"

#include "postscript/FigureProlog.h"
#include "postscript/PostscriptDevice.h"

void PostscriptDevice::WriteFigureHeader() {
    document.Text(psfigure::kVersionLine);
    // The window's box until the close states the ink's (a pipe keeps it).
    // The first header's lines are the ones readers take.
    if (!boxLinesReserved) {
        boxLinesOffset = document.Offset();
        boxLinesReserved = true;
    }
    char lines[psfigure::kBoxLinesLength + 1];
    psfigure::FormatBoxLines(WindowBox(), lines);
    document.Bytes(lines, psfigure::kBoxLinesLength);
    document.Text(psfigure::LanguageLevelLine(languageLevel));
}

void PostscriptDevice::StateFigureBox() {
    if (!boxLinesReserved) return;
    // The scale as the setup printed it (three decimals) is the one in force.
    double scale = pointsPerPixel;
    {
        NumericLocale guard(nullptr);
        char printed[64];
        std::snprintf(printed, sizeof printed, "%.3f", pointsPerPixel);
        scale = std::strtod(printed, nullptr);
    }
    const psink::StatedBox box = ink.Empty()
                                     ? psink::EmptyBoxAt(extentMinX * scale, extentMinY * scale)
                                     : psink::ToPoints(ink.Ink(), scale);
    char lines[psfigure::kBoxLinesLength + 64];
    psfigure::FormatBoxLines(box, lines);
    // The language level line follows the box lines, at a width of its own
    // that every level shares.
    const char* level = psfigure::LanguageLevelLine(languageLevel);
    std::size_t length = psfigure::kBoxLinesLength;
    for (const char* p = level; *p; ++p) lines[length++] = *p;
    document.Overwrite(boxLinesOffset, lines, length);
}

psink::Pen PostscriptDevice::CurrentPen() const {
    psink::Pen pen;
    pen.halfWidth = std::fabs(static_cast<double>(written.currentLineWidth)) / 2;
    switch (written.currentJoin) {
    case DrwLJT_Round: pen.join = psink::Join::Round; break;
    case DrwLJT_Bevel: pen.join = psink::Join::Bevel; break;
    default: pen.join = psink::Join::Mitre; break;
    }
    pen.miterLimit = psfigure::kMiterLimit;
    // The line types that write a dash, and those that keep whatever dash
    // is in force (which may be one).
    switch (static_cast<int>(written.currentLineType)) {
    case 1: case 2: case 3: case 5: case 6: case 7: case 9: case 10: case 11: case 13:
    case 15: case 17: case 8: case 99: pen.dashed = true; break;
    default: pen.dashed = false; break;
    }
    return pen;
}

void PostscriptDevice::AddStrokedPoints(const IntPtT* points, int count, bool closed) {
    if (!figure || !points || count < 1) return;
    if (count == 1 && !closed) return; // a lone move paints nothing
    const psink::Pen pen = CurrentPen();
    // The points' box widened by half the width is the stroke's box exactly
    // with round corners and caps; mitres reach at most the limit further.
    // Point lists are the hot path of large drawings: most lie inside the
    // ink already and are passed over here.
    psink::Box box = psink::Box::None();
    for (int i = 0; i < count; ++i) box.Add(points[i].x, points[i].y);
    const bool round = pen.join == psink::Join::Round || pen.dashed;
    const double reach = round ? pen.halfWidth : pen.halfWidth * std::max(1.0, pen.miterLimit);
    box.minX -= reach;
    box.minY -= reach;
    box.maxX += reach;
    box.maxY += reach;
    if (ink.Covers(box)) return;
    if (round) {
        ink.Add(box);
        return;
    }
    psink::StrokePath path(pen);
    path.MoveTo(points[0].x, points[0].y);
    for (int i = 1; i < count; ++i) path.LineTo(points[i].x, points[i].y);
    if (closed) path.Close();
    if (count == 1) path.LineTo(points[0].x, points[0].y); // closed on itself: a dot
    ink.Add(path.StrokeBox());
}
