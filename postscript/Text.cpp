// Text runs and the lazy font selection.
#include "postscript/PostscriptDevice.h"

void PostscriptDevice::Text(IntPtT*, DevTxtT*) {}
void PostscriptDevice::UpdateFont(char*, int) {}
