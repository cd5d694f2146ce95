// libFuzzer target: the input is an image file as psdraw reads it (PNG, or
// PBM P1 / P4). The reader must take it or refuse it with a reason and no
// image; an image it takes is within the size limits, holds its pixels, has
// no bits set beyond a bitmap's width and no alpha left in a colour image,
// and a small one is drawn into a scratch document that must pass
// CheckDocument.
#include <psdevice.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz/DocumentCheck.h"
#include "psdraw/ImageFiles.h"
#include "psdraw/SceneDocument.h"
#include "psdraw/SceneParser.h"

namespace {

const std::string& DocumentPath() {
    static const std::string path = devicecalls::ScratchPath("image") + ".eps";
    return path;
}

void RemoveDocument() { std::remove(DocumentPath().c_str()); }

[[noreturn]] void Report(const std::string& what) {
    std::fprintf(stderr, "psdraw image: %s\n", what.c_str());
    std::abort();
}

// Pictures drawn into a document: larger ones would only slow the fuzzer.
const long long kMaxDrawnPixels = 4096;

void CheckImage(IImg* taken) {
    auto* image = dynamic_cast<CImgBase*>(taken);
    if (!image) Report("the image is not an in-memory image");
    const long long width = image->GetWidth(), height = image->GetHeight();
    if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide ||
        width * height > kMaxImagePixels)
        Report("the image is " + std::to_string(width) + " x " + std::to_string(height));
    const unsigned char* rows = image->peekData();
    if (!rows) Report("the image holds no pixels");
    const long long rowBytes = image->GetBytesPerRow();
    if (image->GetBitsPerPixel() == 1) {
        const int used = static_cast<int>(width % 8);
        if (used != 0)
            for (long long y = 0; y < height; ++y)
                if (rows[y * rowBytes + rowBytes - 1] & (0xFF >> used))
                    Report("a bitmap row has bits set beyond its width");
    } else if (image->GetBitsPerPixel() == 32) {
        for (long long i = 0; i < width * height; ++i)
            if (rows[i * 4 + 3] != 0) Report("a colour pixel keeps its alpha");
    } else {
        Report("the image has " + std::to_string(image->GetBitsPerPixel()) + " bits a pixel");
    }
}

void DrawImage(const std::shared_ptr<IImg>& image) {
    Scene scene;
    scene.profile.widthPixels = 200;
    scene.profile.heightPixels = 200;
    SceneCommand command;
    command.op = SceneOp::Image;
    command.kind = CommandKind::Drawing;
    command.at = IntPtT{10, 10};
    command.image = image;
    scene.commands.push_back(command);
    command.imageWidth = 37; // and resampled
    command.imageHeight = 23;
    scene.commands.push_back(command);
    std::string error;
    if (!DrawScene(scene, DocumentOutput(DocumentPath(), false), &error))
        Report("an image it took was not drawn: " + error);
    const std::string problem = devicecalls::CheckDocumentFile(DocumentPath());
    if (!problem.empty()) Report("document: " + problem);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool cleanup = (DocumentPath(), std::atexit(RemoveDocument) == 0);
    (void)cleanup;
    if (size == 0) return 0; // fmemopen takes no empty buffer
    FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!file) return 0;
    std::unique_ptr<IImg> image;
    std::string error;
    const ImageStatus status = ReadImageStream(file, &image, &error);
    std::fclose(file);
    if (status != ImageStatus::Ok) {
        if (image) Report("refused, yet an image was kept");
        if (error.empty()) Report("refused without a reason");
        return 0;
    }
    if (!image) Report("taken, yet no image");
    CheckImage(image.get());
    const long long pixels = static_cast<long long>(image->GetMaxX() + 1) * (image->GetMaxY() + 1);
    if (pixels <= kMaxDrawnPixels) DrawImage(std::shared_ptr<IImg>(std::move(image)));
    return 0;
}
