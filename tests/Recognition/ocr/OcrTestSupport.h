#pragma once

// Support of the text-engine tests: Leptonica pictures of drawn text, and
// the capture of the text recogniser's log lines ("ov.ocr").

#include "Recognition/ocr/OVPix.h"

#include <QImage>

#include <string>
#include <vector>

namespace ov::test {

// An 8-bit Leptonica picture of the grey image, with its resolution.
OVPix PixOf(const QImage& grey);

// Keeps the "ov.ocr" lines logged while it lives (other lines go on to the
// handler before it).
class COcrLogCapture {
public:
    COcrLogCapture();
    ~COcrLogCapture();
    COcrLogCapture(const COcrLogCapture&) = delete;
    COcrLogCapture& operator=(const COcrLogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return m_lines; }
    // Lines holding the text.
    int Count(const std::string& text) const;

private:
    std::vector<std::string> m_lines;
};

} // namespace ov::test
