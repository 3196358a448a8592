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

// libsane's functions for the suites. The test back end writes each frame
// into a pipe from a reader thread of its own, which both the sane_read
// that hands over the frame's last byte and sane_cancel kill wherever it
// is: killed while it runs (freeing its buffer, ending the thread) it can
// leave a lock of the allocator, the C library or the dynamic loader taken
// and the process hung. So these wait for the reader's thread to have
// exited, an event the kernel reports (a pidfd of the thread), before
// either call: the read of the last byte comes after all others, and a
// cancel first reads the frame down to what the pipe takes, so that the
// reader can end. (Binding symbols at load would spare the loader's lock
// alone.)
TSaneFunctions SaneTestFunctions();

// The size of a test page at 100 dpi: the test back end's default scan
// area, 80 x 100 mm.
constexpr int kTestPageWidth100 = 314;
constexpr int kTestPageHeight100 = 393;

} // namespace ov::test
