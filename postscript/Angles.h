// Angle constants of the document. Pi is taken as 3.141592654 throughout, so
// every angle the device writes agrees with the others to the printed digit.
#ifndef PSDEVICE_POSTSCRIPT_ANGLES_H
#define PSDEVICE_POSTSCRIPT_ANGLES_H

namespace psangles {
constexpr double kDegreesPerRadian = 57.29577950560105;   // 180 / 3.141592654
constexpr double kRadiansPerDegree = 0.017453292522222223; // 3.141592654 / 180
constexpr double kHalfPi = 1.570796327;
constexpr double kQuarterPi = 0.7853981635;
} // namespace psangles

#endif
