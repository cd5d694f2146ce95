#include "fuzz/DeviceCalls.h"

#include <psdevice.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace devicecalls {
namespace {

// The buffers the decoder owns; every count it passes stays within them.
constexpr int kMaxPoints = 2048;
constexpr int kMaxText = 4096;
constexpr int kMaxImageSide = 64;
constexpr int kMaxTargetExtent = 256;
constexpr int kMaxCalls = 4096;

template <class T, size_t N>
T PickFrom(unsigned choice, const T (&values)[N]) {
    return values[choice % N];
}

// The input, read front to back. Past its end every read yields 0, so any
// input decodes to some sequence of calls.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Done() const { return at_ >= size_; }

    uint8_t U8() { return at_ < size_ ? data_[at_++] : 0; }
    uint16_t U16() {
        const unsigned high = U8();
        return static_cast<uint16_t>(high << 8 | U8());
    }
    uint32_t U32() {
        const uint32_t high = U16();
        return high << 16 | U16();
    }
    uint64_t U64() {
        const uint64_t high = U32();
        return high << 32 | U32();
    }
    // One of n choices.
    unsigned Pick(unsigned n) { return U8() % n; }

    // An int: mostly on or near a page, often small, sometimes at the ends
    // of the range.
    int Int() {
        static const int kEdges[] = {INT_MIN,   INT_MAX,    INT_MIN + 1, INT_MAX - 1,
                                     0,         -1,         1,           1 << 24,
                                     -(1 << 24), 46341,     -46341,      65536};
        switch (Pick(8)) {
        case 0:
        case 1: return static_cast<int8_t>(U8());
        case 2: return static_cast<int16_t>(U16());
        case 3: return static_cast<int32_t>(U32());
        case 4: return PickFrom(U8(), kEdges);
        default: return static_cast<int>(U16() % 2400) - 200;
        }
    }

    // A real: small, any bit pattern (NaN, infinities and subnormals
    // included), or one of the values that break formatting and geometry.
    double Real() {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        const double kEdges[] = {nan,    -nan,          inf,           -inf,
                                 -0.0,   DBL_MAX,       -DBL_MAX,      DBL_MIN,
                                 4.9e-324, 1e300,       -1e300,        2147483648.0,
                                 -2147483649.0, 1.5707963267948966, 3.141592654, 1e-7};
        switch (Pick(7)) {
        case 0: return static_cast<int8_t>(U8()) / 8.0;
        case 1: {
            const uint64_t bits = U64();
            double v;
            std::memcpy(&v, &bits, sizeof v);
            return v;
        }
        case 2: return PickFrom(U8(), kEdges);
        default: return static_cast<int16_t>(U16()) / 100.0;
        }
    }

    // An enumeration value: mostly within the tables, sometimes far outside.
    int Enum() {
        static const int kEdges[] = {99, 8, 100, -1, INT_MIN, INT_MAX, 255, 256};
        switch (Pick(6)) {
        case 0:
        case 1:
        case 2: return U8() % 20;
        case 3: return PickFrom(U8(), kEdges);
        default: return Int();
        }
    }

    // A count for a buffer of most entries: never more than most, sometimes
    // zero or negative.
    int Count(int most) {
        static const int kEdges[] = {0, -1, INT_MIN, 1, 2};
        switch (Pick(6)) {
        case 0: return U8() % 8;
        case 1: return std::min<int>(U8(), most);
        case 2: return U16() % (most + 1);
        case 3: return U8() % 2 ? most : PickFrom(U8(), kEdges);
        default: return U8() % 32;
        }
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// An int from a 64-bit sum, wrapped as the host's own int arithmetic would.
int Wrap(long long v) { return static_cast<int>(static_cast<uint32_t>(v)); }

IntPtT Point(Bytes& in) {
    const int x = in.Int();
    return IntPtT{x, in.Int()};
}

// A target or clip rectangle: usually well formed with a small extent, which
// may be zero or negative; sometimes with corners 0 and 2 anywhere and
// corners 1 and 3 not matching them. A clip reads corners 0 and 2, an image
// target corner 0 and its extent to corners 3 (x) and 1 (y), which stays small
// or extreme.
IntRectT Rect(Bytes& in) {
    // Extents far beyond kMaxTargetExtent are extreme only: a target of
    // tens of thousands of pixels a side is a fair request, but drawing it
    // takes its time, which is not a fault to find.
    static const int kExtremeExtents[] = {INT_MAX, INT_MIN, 1 << 24, -(1 << 24), -3};
    auto extent = [&in]() -> long long {
        if (in.Pick(6) == 0) return PickFrom(in.U8(), kExtremeExtents);
        return static_cast<long long>(in.U16() % (kMaxTargetExtent + 3)) - 2;
    };
    const bool apart = in.Pick(5) == 0;
    const IntPtT first = Point(in);
    const int xb = Wrap(first.x + extent() - 1);
    const int yb = Wrap(first.y + extent() - 1);
    IntRectT rect;
    rect.corner[0] = first;
    rect.corner[1] = {first.x, yb};
    rect.corner[2] = apart ? Point(in) : IntPtT{xb, yb};
    rect.corner[3] = {xb, first.y};
    return rect;
}

// Fills points[0 .. count) (as much as the buffer holds) and returns the
// count to pass. Long lists come cheap as progressions.
int Points(Bytes& in, std::vector<IntPtT>& points) {
    const int count = in.Count(kMaxPoints);
    const int n = std::max(0, count);
    if (in.Pick(4) == 0) {
        uint32_t x = static_cast<uint32_t>(in.Int());
        uint32_t y = static_cast<uint32_t>(in.Int());
        const uint32_t dx = static_cast<uint32_t>(in.Int());
        const uint32_t dy = static_cast<uint32_t>(in.Int());
        for (int i = 0; i < n; ++i, x += dx, y += dy)
            points[i] = {static_cast<int32_t>(x), static_cast<int32_t>(y)};
    } else {
        for (int i = 0; i < n; ++i) points[i] = Point(in);
    }
    return count;
}

void EdgeFlags(Bytes& in, std::vector<DrwEdgeFT>& flags, int count) {
    for (int i = 0; i < count; ++i)
        flags[i] = static_cast<DrwEdgeFT>(in.Pick(8) < 6 ? static_cast<int>(in.Pick(4)) : in.Enum());
}

// A text run of any 16-bit characters: empty, short or long.
void TextRun(Bytes& in, std::vector<unsigned short>& text, DevTxtT& run) {
    static const unsigned short kAwkward[] = {'(',    ')',  '\\', '\n', '\r', 0x100, 0xFFFF,
                                              0x80,   'A',  ' ',  '%',  0x141, 0x7F,  0xFF};
    const int length = std::max(0, in.Count(kMaxText));
    const unsigned mode = in.Pick(4);
    const unsigned short repeated = in.U16();
    for (int i = 0; i < length; ++i) {
        switch (mode) {
        case 0: text[i] = in.U16(); break;
        case 1: text[i] = repeated; break;
        case 2: text[i] = PickFrom(in.U8(), kAwkward); break;
        default: text[i] = static_cast<unsigned short>('a' + (i + repeated) % 26); break;
        }
    }
    text[length] = 0;
    run.height = in.Int();
    run.angle = in.Real();
    run.text = text.data();
}

// An image of any depth and of a size within kMaxImageSide (zero and negative
// sizes included), its samples from the input or a pattern.
std::unique_ptr<CImgBase> Image(Bytes& in) {
    const int width = static_cast<int>(in.Pick(kMaxImageSide + 3)) - 2;
    const int height = static_cast<int>(in.Pick(kMaxImageSide + 3)) - 2;
    std::unique_ptr<CImgBase> image;
    switch (in.Pick(4)) {
    case 0: image.reset(new CImg1(width, height)); break;
    case 1: image.reset(new CImg8(width, height)); break;
    case 2: image.reset(new CImg32(width, height)); break;
    default: image.reset(new CImg1G4(width, height)); break;
    }
    unsigned char* data = image->peekData();
    const size_t bytes = static_cast<size_t>(image->GetBytesPerRow()) *
                         static_cast<size_t>(image->GetHeight());
    const unsigned mode = in.Pick(4);
    const uint8_t seed = in.U8();
    for (size_t i = 0; data && i < bytes; ++i) {
        switch (mode) {
        case 0: data[i] = in.U8(); break;
        case 1: data[i] = 0xFF; break;
        case 2: data[i] = 0; break;
        default: data[i] = static_cast<unsigned char>((i * 37) ^ seed); break;
        }
    }
    return image;
}

// A custom sheet's side: a sheet up to A0 or so, or a side that no sheet can
// have. Valid sheets many metres long are left out: the replay test renders
// every page, and a page of that size takes gigabytes.
double PaperUnits(Bytes& in) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double kNoSheet[] = {nan, inf, -inf, 0.0, -5.0, 1e300, 1e-300, 0.2};
    if (in.Pick(4) == 0) return PickFrom(in.U8(), kNoSheet);
    return static_cast<double>(in.U16() % 4100) / 10.0 - 10.0;
}

// Millimetres per paper unit: millimetres, centimetres and the like, or none.
const double kMmPerUnit[] = {1.0, 0.1, 2.5, 0.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity()};

// The host's side of the device: its records, buffers and what it was handed.
class Host {
public:
    Host(const std::string& outputStem, const OnClosed& onClosed)
        : onClosed_(onClosed),
          documents_{outputStem + ".0.eps", outputStem + ".1.eps"},
          points_(kMaxPoints),
          flags_(kMaxPoints),
          text_(kMaxText + 1) {
        paper_.paperType = 5;
        profile_.paper = &paper_;
        profile_.widthPixels = 800;
        profile_.heightPixels = 600;
        profile_.mmPerPixel = 0.25;
        device_.reset(PostscriptDeviceFactory::create());
        base()->profile = &profile_;
        base()->gc = &gc_;
        colors_[1] = ColorValue(255, 0, 0);
        colors_[2] = ColorValue(0, 128, 255);
        colors_[3] = ColorValue(255, 255, 255);
    }

    ~Host() {
        for (IDeviceLevel*& level : levels_) delete level;
        delete window_;
    }

    void StartAsFigures() { profile_.documentKind = 1; }

    void Open() {
        Connect(0);
        CreateWindow();
        device_->StartView(0);
    }

    void Call(Bytes& in) {
        IDevice* d = device_.get();
        switch (in.Pick(25)) {
        case 0: Connect(in.Pick(16)); break;
        case 1: CreateWindow(); break;
        case 2: d->StartView(in.U32()); break;
        case 3: CloseDevice(); break;
        case 4: d->EndView(); break;
        case 5: ChangeContext(in); break;
        case 6: ChangeProfile(in); break;
        case 7: {
            const int count = Points(in, points_);
            d->Polyline(points_.data(), count);
            break;
        }
        case 8: {
            const int count = Points(in, points_);
            d->FillPolygon(points_.data(), count);
            break;
        }
        case 9: {
            const int count = Points(in, points_);
            d->FilledPolygon(points_.data(), count);
            break;
        }
        case 10: {
            const int count = Points(in, points_);
            EdgeFlags(in, flags_, count);
            d->FilledPolygonSet(points_.data(), flags_.data(), count);
            break;
        }
        case 11: {
            IntPtT at = Point(in);
            DevTxtT run{};
            TextRun(in, text_, run);
            d->Text(&at, &run);
            break;
        }
        case 12: {
            IntPtT center = Point(in);
            d->Circle(&center, in.Int());
            break;
        }
        case 13: {
            const IntPtT center = Point(in);
            d->FilledCircle(center, in.Int());
            break;
        }
        case 14: {
            IntPtT center = Point(in);
            const int radius = in.Int();
            const double start = in.Real();
            d->Arc(&center, radius, start, in.Real());
            break;
        }
        case 15: {
            const IntPtT center = Point(in);
            const int radius = in.Int();
            const IntPtT start = Point(in);
            d->CircularArc(center, radius, start, Point(in));
            break;
        }
        case 16: {
            const IntPtT center = Point(in);
            const int radius = in.Int();
            const IntPtT start = Point(in);
            const IntPtT end = Point(in);
            d->ArcClose(center, radius, start, end, static_cast<DrwArcCT>(in.Enum()));
            break;
        }
        case 17: {
            IntPtT center = Point(in), u = Point(in), v = Point(in);
            d->Ellipse(&center, &u, &v);
            break;
        }
        case 18: {
            const IntPtT center = Point(in), u = Point(in), v = Point(in);
            const IntPtT start = Point(in);
            d->EllipticalArc(center, u, v, start, Point(in));
            break;
        }
        case 19: {
            const IntPtT center = Point(in), u = Point(in), v = Point(in);
            const IntPtT start = Point(in), end = Point(in);
            d->EllipticalArcClose(center, u, v, start, end, static_cast<DrwArcCT>(in.Enum()));
            break;
        }
        case 20: {
            const std::unique_ptr<CImgBase> image = Image(in);
            d->DisplayImage(image.get(), Rect(in));
            break;
        }
        case 21: {
            IntRectT rect = Rect(in);
            d->SetClipRect(&rect);
            break;
        }
        case 22: d->SetClipRect(nullptr); break;
        case 23: {
            const IntPtT a = Point(in), b = Point(in);
            d->EraseArea(a.x, a.y, b.x, b.y, in.U32());
            break;
        }
        default: LevelCall(in); break;
        }
    }

    // Closes what is still connected; what the device did against its word.
    const std::string& Finish() {
        if (connected_) CloseDevice();
        return problems_;
    }

private:
    Device* base() { return static_cast<Device*>(device_.get()); }

    // Connect to one of the outputs: mostly the next document file, at times
    // a sink, a full disk or a path that cannot be opened. The device closes
    // a document still open first; the other file keeps it readable.
    void Connect(unsigned choice) {
        const bool wasConnected = connected_;
        const std::string previous = readable_ ? documents_[current_] : std::string();
        const unsigned short previousExpected = expected_;

        std::string name;
        bool opens = base()->profile != nullptr;
        bool readable = false;
        unsigned short expected = 1;
        if (choice <= 10) {
            current_ = 1 - current_;
            name = documents_[current_];
            readable = true;
        } else if (choice == 11) {
            name = "/dev/null";
        } else if (choice == 12) {
            name = "/dev/full";
            expected = 0;
        } else {
            name = PickFrom<const char*>(choice, {"/tmp", "/nonexistent-psdevice-folder/x.eps", ""});
            opens = false;
        }
        nameStorage_ = name;
        profile_.outputName = &nameStorage_[0];
        if (profile_.outputKind == 2) profile_.outputKind = 0; // never a command
        const unsigned short result = device_->Connect(nullptr);

        if (wasConnected) Closed(previous, false, 0, previousExpected);
        if (result != (opens ? 1 : 0))
            problems_ += "Connect to \"" + name + "\" returned " + std::to_string(result) + "\n";
        connected_ = result == 1;
        readable_ = connected_ && readable;
        expected_ = expected;
    }

    void CloseDevice() {
        const unsigned short result = device_->CloseDevice();
        if (connected_) {
            Closed(readable_ ? documents_[current_] : std::string(), true, result, expected_);
        } else if (result != 0) {
            problems_ += "CloseDevice on a closed device returned " + std::to_string(result) + "\n";
        }
        connected_ = false;
        readable_ = false;
    }

    void Closed(const std::string& path, bool byCloseDevice, unsigned short result,
                unsigned short expected) {
        ClosedDocument document;
        document.path = path;
        document.byCloseDevice = byCloseDevice;
        document.result = result;
        document.expected = expected;
        if (byCloseDevice && result != expected)
            problems_ += "CloseDevice returned " + std::to_string(result) + ", not " +
                         std::to_string(expected) + "\n";
        onClosed_(document);
    }

    void CreateWindow() {
        delete window_;
        window_ = device_->CreateDeviceWindow(nullptr, nullptr);
    }

    void LevelCall(Bytes& in) {
        IDeviceLevel*& level = levels_[in.Pick(2)];
        switch (in.Pick(4)) {
        case 0:
            delete level;
            level = device_->CreateDeviceLevel(in.Int());
            break;
        case 1:
            if (level) level->StartDeviceLevel(static_cast<DevEraseT>(in.Enum()));
            break;
        case 2:
            if (level) level->EndDeviceLevel();
            break;
        default:
            if (level) level->SelectDeviceLevel();
            break;
        }
    }

    void ChangeProfile(Bytes& in) {
        switch (in.Pick(6)) {
        case 0: profile_.mmPerPixel = in.Real(); break;
        case 1:
            profile_.widthPixels = in.Int();
            profile_.heightPixels = in.Int();
            break;
        case 2:
            profile_.originX = in.Int();
            profile_.originY = in.Int();
            break;
        case 3:
            paper_.paperType = in.Enum();
            paper_.paperWidth = PaperUnits(in);
            paper_.paperHeight = PaperUnits(in);
            paper_.mmPerUnit = PickFrom(in.U8(), kMmPerUnit);
            break;
        case 4:
            profile_.paper = in.Pick(4) == 0 ? nullptr : &paper_;
            base()->profile = in.Pick(8) == 0 ? nullptr : &profile_;
            break;
        default:
            // Any kind but 2: the decoder never starts a command.
            profile_.outputKind = PickFrom(in.U8(), {0, 1, 3, -1, INT_MIN});
            // A page, a figure, or a kind no host should ask for.
            profile_.documentKind = PickFrom(in.U8(), {0, 1, 1, 2, -1});
            break;
        }
    }


    // Calls setters chosen by a mask, may scribble over the change flags and
    // counts, hands the context to the device and may clear it afterwards.
    void ChangeContext(Bytes& in) {
        const uint32_t mask = in.U32();
        auto on = [mask](int bit) { return (mask >> bit & 1u) != 0; };
        auto color = [&]() { return &colors_[in.Pick(4)]; };
        DeviceLineContext* line = gc_.GetLineContext();
        DeviceEdgeContext* edge = gc_.GetEdgeContext();
        DeviceFillContext* fill = gc_.GetFillContext();
        DeviceHatchContext* hatch = gc_.GetHatchContext();
        DeviceTextChar* character = gc_.GetCharContext();
        DeviceTextString* string = gc_.GetStringContext();
        DeviceMarkerContext* marker = gc_.GetMarkerContext();

        if (on(0)) line->SetColor(color());
        if (on(1)) line->SetType(static_cast<DrwLST>(in.Enum()));
        if (on(2)) line->SetWidth(in.Int());
        if (on(3)) line->SetJoin(static_cast<DrwLJT>(in.Enum()));
        if (on(4)) {
            line->SetCap(static_cast<DrwLCT>(in.Enum()));
            line->SetDashCap(static_cast<DrwDCT>(in.Enum()));
            line->SetContinue(static_cast<DrwLCnT>(in.Enum()));
            line->SetInitialOffset(in.Real());
            line->SetMitreLimit(in.Real());
        }
        if (on(5)) edge->SetColor(color());
        if (on(6)) edge->SetType(static_cast<DrwLST>(in.Enum()));
        if (on(7)) edge->SetWidth(in.Int());
        if (on(8)) edge->SetVisibility(in.U16() % 3 == 0 ? 0 : in.U16());
        if (on(9)) edge->SetJoin(static_cast<DrwLJT>(in.Enum()));
        if (on(10)) {
            edge->SetCap(static_cast<DrwLCT>(in.Enum()));
            edge->SetMitreLimit(in.Real());
        }
        if (on(11)) fill->SetColor(color());
        if (on(12)) fill->SetStyle(static_cast<DrwFST>(in.Enum()));
        if (on(13)) hatch->SetStyle(static_cast<DrwHST>(in.Enum()));
        if (on(14)) {
            hatch->SetAngle(in.Real());
            hatch->SetSpacing(in.Int());
        }
        if (on(15)) character->SetColor(color());
        if (on(16)) {
            static char font[] = "Helvetica";
            character->SetFontName(font);
            character->SetHeight(in.Int());
            character->SetExFactor(in.Real());
        }
        if (on(17)) {
            IntPtT vector = Point(in);
            string->SetBaseVec(vector);
            string->SetPath(static_cast<DrwTxtPthT>(in.Enum()));
        }
        if (on(18)) marker->SetColor(color());
        if (on(19)) marker->SetSize(in.Real());
        if (on(20)) {
            // Flags and counts as a careless host may leave them.
            unsigned char* bytes[] = {&line->colorFlag,  &line->typeFlag,   &line->widthFlag,
                                      &line->joinFlag,   &line->changes,    &edge->colorFlag,
                                      &edge->visibilityFlag, &edge->widthFlag, &edge->typeFlag,
                                      &edge->joinFlag,   &fill->colorFlag,  &fill->styleFlag,
                                      &hatch->styleFlag, &character->colorFlag,
                                      &marker->colorFlag, &marker->changes};
            for (unsigned n = in.Pick(6); n > 0; --n) *PickFrom(in.U8(), bytes) = in.U8();
        }
        if (on(21)) {
            // A colour the context refers to changes under it.
            const short index = static_cast<short>(in.U16());
            const unsigned char model = in.U8(), r = in.U8(), g = in.U8();
            *color() = ColorValue(index, model, r, g, in.U8());
        }
        device_->SetDeviceContext(on(22) && on(23) && on(25) ? nullptr : &gc_);
        if (!on(24)) gc_.ClearChanges();
    }

    const OnClosed& onClosed_;
    const std::string documents_[2];
    int current_ = 1;
    std::string nameStorage_;
    bool connected_ = false;
    bool readable_ = false;
    unsigned short expected_ = 0;
    std::string problems_;

    DevicePaper paper_;
    DeviceProfile profile_;
    DeviceContext gc_;
    ColorValue colors_[4];
    std::unique_ptr<IDevice> device_;
    IDeviceWindow* window_ = nullptr;
    IDeviceLevel* levels_[2] = {nullptr, nullptr};

    std::vector<IntPtT> points_;
    std::vector<DrwEdgeFT> flags_;
    std::vector<unsigned short> text_;
};

} // namespace

std::string Run(const uint8_t* data, size_t size, const std::string& outputStem,
                const OnClosed& onClosed, Documents documents) {
    Bytes in(data, size);
    Host host(outputStem, onClosed);
    // The first byte: when even, the run starts as a host usually does,
    // connected, windowed and on the page; its second bit asks for figures.
    const uint8_t first = in.U8();
    if (documents == Documents::Figures || (first & 2) != 0) host.StartAsFigures();
    if (first % 2 == 0) host.Open();
    for (int calls = 0; calls < kMaxCalls && !in.Done(); ++calls) host.Call(in);
    return host.Finish();
}

} // namespace devicecalls
