// psdevice: an Encapsulated PostScript output device for 2-D vector hosts.
// This one header brings every type a host uses.
#ifndef PSDEVICE_H
#define PSDEVICE_H

#include "framework/Device.h"
#include "framework/DeviceContext.h"
#include "framework/Enums.h"
#include "framework/Geometry.h"
#include "framework/Profile.h"
#include "host/ColorValue.h"
#include "host/NumericLocale.h"
#include "host/OshFile.h"
#include "image/Img.h"
#include "postscript/PostscriptDevice.h"

#define PSDEVICE_VERSION_MAJOR 1
#define PSDEVICE_VERSION_MINOR 0
#define PSDEVICE_VERSION_PATCH 0
#define PSDEVICE_VERSION_STRING "1.0.0"

#endif
