// The host's description of the output: paper, destination, window and scale.
// The device also writes its capability declaration into it on Connect.
#ifndef PSDEVICE_FRAMEWORK_PROFILE_H
#define PSDEVICE_FRAMEWORK_PROFILE_H

#include "framework/Enums.h"
#include "framework/Export.h"

// The kinds of document a host asks for in DeviceProfile::documentKind.
enum DeviceDocumentKind { DeviceDocumentPage = 0, DeviceDocumentFigure = 1 };

class PSDEVICE_API DevicePaper {
public:
    DevicePaper() = default;
    DevicePaper& operator=(const DevicePaper&) = default;

    int paperType{};    // 0 to 9: a standard sheet; anything else: custom size
    double paperWidth{};  // custom width in paper units
    double paperHeight{}; // custom height in paper units
    double mmPerUnit{};   // millimetres per paper unit
};

class PSDEVICE_API DeviceColorMap {
public:
    DeviceColorMap() = default;
    DeviceColorMap& operator=(const DeviceColorMap&) = default;

    int entries{};
    unsigned char* rgb{};
};

class PSDEVICE_API DeviceProfile {
public:
    DeviceProfile() = default;
    DeviceProfile& operator=(const DeviceProfile&) = default;

    DevicePaper* GetPaper() const { return paper; }
    double GetMmWidth() const { return widthPixels * mmPerPixel; }
    double GetMmWidthReported() const { return widthPixels * mmPerPixelReported; }
    void SetOrigin(DevOrgT o) { origin = o; }

    DevicePaper* paper{};
    int outputKind{};   // 2: outputName is a marker character and a pipe command
    char* outputName{};
    DevOrgT origin{};
    int widthPixels{};
    int heightPixels{};
    int originX{};
    int originY{};
    double mmPerPixelReported{};
    double mmPerPixel{};
    int limitLow{};
    int limitHigh{};
    unsigned short capWord01{}, capWord02{}, capWord03{}, capWord04{}, capWord05{}, capWord06{};
    unsigned short capWord07{}, capWord08{}, capWord09{}, capWord10{}, capWord11{}, capWord12{};
    int colorDepth{}; // a host member between the flags, untouched by the device
    unsigned short capWord13{}, capWord14{}, capWord15{}, capWord16{}, capWord17{}, capWord18{};
    unsigned short capWord19{};
    unsigned char capByte1{}, capByte2{}, capByte3{};
    int resolutionDpi{}; // a host member between the flags, untouched by the device
    unsigned char capByte4{}, capByte5{};
    // DeviceDocumentPage (0): the page document; DeviceDocumentFigure (1): a
    // figure, an EPSF-3.0 document made to be embedded in others.
    int documentKind{};
};

#endif
