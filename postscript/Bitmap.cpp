// 1-bit images as trimmed image-mask tiles: the bitmap is cut into tiles of
// at most 64 rows by 8 bytes, each trimmed to the box of its set bits, and
// blank tiles cost nothing.
#include <algorithm>
#include <cstddef>
#include <cstdio>

#include "host/NumericLocale.h"
#include "image/Img.h"
#include "postscript/FigureImages.h"
#include "postscript/PostscriptDevice.h"
#include "postscript/RasterCommon.h"
#include "postscript/SampleEncoder.h"
#include "postscript/Saturate.h"

namespace {
// Device units that 64 bitmap pixels cover (the document's tileSize): one
// pixel is one unit, a tile of 8 bytes and a band of 64 rows are 64 units.
constexpr double kTileSize = 64.0;
constexpr int kBandRows = 64;
constexpr int kTileBytes = 8;
} // namespace

unsigned short PostscriptDevice::ImageOut(CImg1* image, const IntRectT& target) {
    if (!document.PageOpen() || !image || !image->peekData() || !IsDrawableTarget(target)) return 0;
    // Set bits are painted in the line colour.
    UpdateColor(lineColor);
    IntRectT source;
    GetSourceRectangle(image, source);
    unsigned width = 0, height = 0;
    ComputeImageScale(&source, &target, width, height);
    int bits = image->GetBitsPerPixel();
    CImg1* bitmap = image->AsBitmap(image->Resample(width, height, &bits));
    if (!bitmap || !bitmap->peekData()) return 0;

    NumericLocale guard(nullptr); // one locale switch for all the image's lines
    document.Format("/tileSize %f store\n", kTileSize);
    if (CompressesImages()) {
        // The same tiles, their text compressed and run as one program.
        CompressedTiles tiles(document);
        pspx_output_ras(tiles, target.corner[0].x, target.corner[0].y, bitmap->GetBytesPerRow(),
                        bitmap->GetHeight(), bitmap->peekData());
        if (tiles.Finish()) languageLevel = 3;
        return 1;
    }
    pspx_output_ras(target.corner[0].x, target.corner[0].y, bitmap->GetBytesPerRow(),
                    bitmap->GetHeight(), bitmap->peekData());
    return 1;
}

void PostscriptDevice::pspx_output_ras(int x, int y, int rowBytes, int height,
                                       const unsigned char* bytes) {
    HexSampleEncoder hex(document, 0);
    pspx_output_ras(hex, x, y, rowBytes, height, bytes);
}

void PostscriptDevice::pspx_output_ras(SampleEncoder& encoder, int x, int y, int rowBytes,
                                       int height, const unsigned char* bytes) {
    if (!document.PageOpen() || !bytes || height < 1 || rowBytes < 1) return;
    const long long step = static_cast<long long>(kTileSize);
    // The lower edge of the first row, which is the top of the picture.
    const long long top = y + static_cast<long long>((height - 1) * kTileSize * 0.015625);
    const int tiles = (rowBytes - 1) / kTileBytes + 1;
    for (long long band = 0; band * kBandRows < height; ++band) {
        const int rows = static_cast<int>(std::min<long long>(kBandRows, height - band * kBandRows));
        const unsigned char* first =
            bytes + static_cast<std::size_t>(band * kBandRows) * static_cast<std::size_t>(rowBytes);
        const int bandY = saturate::ToInt(top - band * step);
        for (int t = 0; t < tiles; ++t) {
            pspx_output_tile(encoder, first + static_cast<std::size_t>(t) * kTileBytes,
                             saturate::ToInt(x + t * step), bandY,
                             std::min(kTileBytes, rowBytes - t * kTileBytes), rows, rowBytes);
        }
    }
}

void PostscriptDevice::pspx_output_tile(const unsigned char* bytes, int x, int y, int widthBytes,
                                        int rows, int rowBytes) {
    HexSampleEncoder hex(document, 0);
    pspx_output_tile(hex, bytes, x, y, widthBytes, rows, rowBytes);
}

void PostscriptDevice::pspx_output_tile(SampleEncoder& encoder, const unsigned char* bytes, int x,
                                        int y, int widthBytes, int rows, int rowBytes) {
    if (!document.PageOpen() || !bytes || widthBytes < 1 || rows < 1 || rowBytes < widthBytes) return;
    auto row = [&](int r) { return bytes + static_cast<std::size_t>(r) * rowBytes; };
    auto rowInked = [&](int r) {
        const unsigned char* p = row(r);
        return std::any_of(p, p + widthBytes, [](unsigned char b) { return b != 0; });
    };

    int top = 0;
    while (top < rows && !rowInked(top)) ++top;
    if (top == rows) return; // blank tile
    int bottom = rows - 1;
    while (bottom > top && !rowInked(bottom)) --bottom;
    auto columnInked = [&](int c) {
        for (int r = top; r <= bottom; ++r)
            if (row(r)[c] != 0) return true;
        return false;
    };
    int left = 0;
    while (left < widthBytes - 1 && !columnInked(left)) ++left;
    int right = widthBytes - 1;
    while (right > left && !columnInked(right)) --right;

    // y is the lower edge of the tile's first row; the box starts at its last inked row.
    const int tileX = saturate::ToInt(x + static_cast<long long>(left * kTileSize * 0.125));
    const int tileY = saturate::ToInt(y + static_cast<long long>(bottom * kTileSize * -0.015625));
    const int tileWidth = saturate::ToInt((static_cast<long long>(right) - left + 1) * 8);
    // The line goes through the encoder, which may compress it with the rows.
    char line[64];
    const int n = std::snprintf(line, sizeof line, "%d %d %d %d T\n", tileX, tileY, tileWidth,
                                bottom - top + 1);
    if (n > 0) encoder.Program(line, static_cast<std::size_t>(n));
    if (figure) {
        psink::Box box = psink::Box::None();
        box.Add(tileX, tileY);
        box.Add(static_cast<double>(tileX) + tileWidth, static_cast<double>(tileY) + (bottom - top + 1));
        ink.Add(box);
    }
    for (int r = top; r <= bottom; ++r) {
        encoder.Bytes(row(r) + left, static_cast<std::size_t>(right - left + 1));
        encoder.EndRow();
    }
}
