#pragma once

// The stems of the page-image benchmarks' A4 page (the piano score at 300
// dpi): staff finding, each staff's parameters with its measured line ink,
// the measure areas' segmentation and both stem finders, every staff's
// stems and long lines taken, and page-wide work buffers attached to every
// staff.

#include "Recognition/PageRecognizer.h"
#include "Recognition/locators/LocPage.h"

#include <array>
#include <cstdint>
#include <vector>

namespace ov {

class CBenchmarkStems {
public:
    CBenchmarkStems() = default;
    CBenchmarkStems(const CBenchmarkStems&) = delete;
    CBenchmarkStems& operator=(const CBenchmarkStems&) = delete;

    // False when staff finding fails.
    bool Prepare();
    int GetStaveCount() const
    {
        return m_staves;
    }

    CPageRecognizer m_recognizer;
    CLocPage m_page{&m_recognizer};

private:
    std::array<std::vector<std::int16_t>, kStaveWorkBuffers> m_buffers;
    std::array<std::int16_t*, kStaveWorkBuffers> m_pointers{};
    int m_staves = 0;
};

} // namespace ov
