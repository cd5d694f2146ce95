// Every drawing call a host makes on the device, each with arguments that put
// something on the harness's page: for tests that hold a rule over all of
// them (nothing is written without an open page; a thread with a small stack
// writes the same document).
#ifndef PSDEVICE_TESTS_EVERYPRIMITIVE_H
#define PSDEVICE_TESTS_EVERYPRIMITIVE_H

#include <psdevice.h>

#include <functional>
#include <vector>

struct PrimitiveCall {
    const char* name;
    std::function<void(IDevice&)> draw;
};

// Long point lists, a long text run and an image of many samples are among
// them, so the document writer's buffer fills and empties more than once.
const std::vector<PrimitiveCall>& EveryPrimitive();

#endif
