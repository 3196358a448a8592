#pragma once

// The libsane calls the SANE scanner back end makes, as a table of function
// objects: the program uses libsane's own, and tests wrap them to inject
// failures. Each entry has the signature of the libsane function it names.

#include <sane/sane.h>

#include <functional>

namespace ov {

struct TSaneFunctions {
    std::function<SANE_Status(SANE_Int* versionCode, SANE_Auth_Callback authorize)> init;
    std::function<void()> exit;
    std::function<SANE_Status(const SANE_Device*** deviceList, SANE_Bool localOnly)> getDevices;
    std::function<SANE_Status(SANE_String_Const name, SANE_Handle* handle)> open;
    std::function<void(SANE_Handle handle)> close;
    std::function<const SANE_Option_Descriptor*(SANE_Handle handle, SANE_Int option)> getOptionDescriptor;
    std::function<SANE_Status(SANE_Handle handle, SANE_Int option, SANE_Action action, void* value, SANE_Int* info)>
        controlOption;
    std::function<SANE_Status(SANE_Handle handle, SANE_Parameters* parameters)> getParameters;
    std::function<SANE_Status(SANE_Handle handle)> start;
    std::function<SANE_Status(SANE_Handle handle, SANE_Byte* data, SANE_Int maxLength, SANE_Int* length)> read;
    std::function<void(SANE_Handle handle)> cancel;
    std::function<SANE_String_Const(SANE_Status status)> strstatus;
};

// libsane's own functions.
TSaneFunctions LibSaneFunctions();

} // namespace ov
