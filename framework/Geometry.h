// Geometry records shared by the host and the device. Coordinates are device
// pixels unless stated otherwise.
#ifndef PSDEVICE_FRAMEWORK_GEOMETRY_H
#define PSDEVICE_FRAMEWORK_GEOMETRY_H

struct IntPtT {
    int x;
    int y;
};

struct RealPtT {
    double x;
    double y;
};

// Corners in cyclic order: 0 = (xa, ya), 1 = (xa, yb), 2 = (xb, yb), 3 = (xb, ya).
struct IntRectT {
    IntPtT corner[4];
};

// One text run. The device reads height, angle (radians) and text.
struct DevTxtT {
    int reserved1;
    int height;
    double angle;
    int reserved2;
    const unsigned short* text;
};

// Point record of SPolyline, which this device leaves at its default.
struct DevSPtT {
    int x;
    int y;
    int style;
};

// Real rectangle of the inset-image hooks; only its name appears in signatures.
struct RealRectT {
    RealPtT corner[4];
};

#endif
