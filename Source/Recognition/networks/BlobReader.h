#pragma once

// Reading a network blob value by value. Reading at or past the end clears
// the good flag, stores nothing and does not advance, so a layer reads all
// its values and then checks once whether the blob held them.

#include <cstddef>

namespace ov::tarvix {

class BlobReader {
public:
    BlobReader(const float* begin, const float* end) : m_position(begin), m_end(end) {}

    void Read(float& value);
    // A header value: float in the blob, truncated toward zero. A value that
    // is not a number or lies outside the range of int clears the good flag
    // and stores nothing, as a missing one does.
    void Read(int& value);

    bool Good() const { return m_good; }
    // The values not read yet.
    std::size_t Remaining() const { return static_cast<std::size_t>(m_end - m_position); }

private:
    const float* m_position;
    const float* m_end;
    bool m_good = true;
};

} // namespace ov::tarvix
