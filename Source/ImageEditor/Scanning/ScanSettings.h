#pragma once

// The records the scanner service passes around: the settings of the next
// scan and the identity of one scanner. Plain values, copied freely.

#include "Mac/MacMFC/Collections/String.h"

#include <cstdint>

namespace ov {

// The settings of the next scan. The scan dialog fills it, the service
// keeps it and the back end writes it into the connected device.
struct TScanSettings {
    // 0 black and white (threshold), 1 grey, 2 colour.
    std::int32_t mode = 1;
    // Colour depth asked of the scanner; 0 leaves the device's own.
    std::int32_t bitsPerPixel = 0;
    float threshold = 200.0f;
    // -100..100 as the scan dialog keeps it.
    float brightness = 0.0f;
    float contrast = 0.0f;
    // Dots per inch.
    float xResolution = 100.0f;
    float yResolution = 100.0f;
};

// One scanner: the id connects it, the name is shown, the description is
// its tool tip. Absent values are empty.
struct TScannerDeviceInfo {
    CString id;
    CString name;
    CString description;
};

// The scanner chosen in the Select Source dialog, from the application's
// settings 8344, 8389 and 8390; empty texts without settings.
TScannerDeviceInfo LoadSelectedScanner();
// Stores the chosen scanner in those settings; nothing without settings.
void SaveSelectedScanner(const TScannerDeviceInfo& device);

} // namespace ov
