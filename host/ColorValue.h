// The host's colour value: an index, a model byte and red, green, blue.
// The device reads only red, green and blue.
#ifndef PSDEVICE_HOST_COLORVALUE_H
#define PSDEVICE_HOST_COLORVALUE_H

#include "framework/Export.h"

class PSDEVICE_API ColorValue {
public:
    ColorValue() = default; // black
    ColorValue(unsigned char r, unsigned char g, unsigned char b) : red(r), green(g), blue(b) {}
    ColorValue(short idx, unsigned char mdl, unsigned char r, unsigned char g, unsigned char b)
        : index(idx), model(mdl), red(r), green(g), blue(b) {}
    ColorValue(const ColorValue&) = default;
    ColorValue& operator=(const ColorValue&) = default;

    void GetColorValue(short& idx, unsigned char& mdl, unsigned char& r, unsigned char& g,
                       unsigned char& b) const {
        idx = index;
        mdl = model;
        r = red;
        g = green;
        b = blue;
    }

private:
    short index = 0;
    unsigned char model = 0;
    unsigned char red = 0;
    unsigned char green = 0;
    unsigned char blue = 0;
};

#endif
