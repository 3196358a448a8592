#pragma once

// The TIFF handle behind the functions of TiffPageFile.h: the libtiff file,
// its mode, and what its own error handler counted. Internal to the TIFF
// page files.

#include <cstdint>
#include <string>

typedef struct tiff TIFF;

namespace ov {

struct STiffHandle {
    TIFF* tiff = nullptr;
    bool writing = false;
    // Reading: the bytes of the file, which uncompressed pages must fit.
    std::int64_t fileSize = 0;
    // libtiff errors reported on this handle since it was opened.
    int errors = 0;
    // Writing: set when a page could not be written, so that the close
    // keeps the old file.
    bool failed = false;
    // Writing: the file to replace and the temporary file written instead.
    std::string target;
    std::string temporary;
    int descriptor = -1;
};

} // namespace ov
