/*
 * Fills a table with the addresses of libsane's own functions, so that code calling through the
 * table reaches the library directly, while a caller may replace single entries in its copy.
 */
#include "ImageEditor/Scanning/SaneFunctions.h"

namespace ov {

TSaneFunctions LibSaneFunctions()
{
    TSaneFunctions functions;
    functions.init = &sane_init;
    functions.exit = &sane_exit;
    functions.getDevices = &sane_get_devices;
    functions.open = &sane_open;
    functions.close = &sane_close;
    functions.getOptionDescriptor = &sane_get_option_descriptor;
    functions.controlOption = &sane_control_option;
    functions.getParameters = &sane_get_parameters;
    functions.start = &sane_start;
    functions.read = &sane_read;
    functions.cancel = &sane_cancel;
    functions.strstatus = &sane_strstatus;
    return functions;
}

} // namespace ov
