#pragma once

// The SANE configuration of the scanning suites. SANE reads SANE_CONFIG_DIR
// once per process, so the first SaneTestConfig points it at a folder that
// lives as long as the process and whose dll.conf lists only the "test"
// back end (two devices, "test:0" and "test:1", scanning "Solid black"): no
// real scanner and no network are asked. Each SaneTestConfig rewrites the
// test back end's test.conf with its extra lines, which a back end made
// while it lives reads at initialisation. Scans leave their copy file in a
// data folder of the process's own.

#include "ImageEditor/Scanning/SaneFunctions.h"

#include <QtCore/QStringList>

namespace ov::test {

class SaneTestConfig {
public:
    explicit SaneTestConfig(const QStringList& extraLines = {});
    // Puts the plain test.conf back.
    ~SaneTestConfig();

    SaneTestConfig(const SaneTestConfig&) = delete;
    SaneTestConfig& operator=(const SaneTestConfig&) = delete;

    bool IsValid() const { return m_bValid; }
    // The data folder in which scans leave "ScanImage.tif".
    static QString DataFolder();

private:
    bool m_bValid = false;
};

// libsane's functions for the suites. The test back end reads each scan on
// a thread of its own, which sane_cancel kills wherever it is; killed inside
// the allocator or the C library's locale code it would leave their lock
// taken and the process hung. So sane_cancel first waits for the reader
// sane_start began to end: on a busy machine a fixed pause is not enough.
TSaneFunctions SaneTestFunctions();

// The size of a test page at 100 dpi: the test back end's default scan
// area, 80 x 100 mm.
constexpr int kTestPageWidth100 = 314;
constexpr int kTestPageHeight100 = 393;

} // namespace ov::test
