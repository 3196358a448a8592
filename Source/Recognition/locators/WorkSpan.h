#pragma once

// TWorkSpan: a borrowed buffer of 16-bit values with its capacity, as the
// shape tests of the signature and mark locators take their profile and row
// buffers: every write is checked against the capacity first.

#include <cstdint>

namespace ov {

struct TWorkSpan {
    std::int16_t* data = nullptr;
    int size = 0;

    // Whether n values fit.
    bool Holds(int n) const { return data != nullptr && n >= 0 && n <= size; }
    // The values from `offset` on; empty when the offset lies outside.
    TWorkSpan From(int offset) const
    {
        if (offset < 0 || offset > size || data == nullptr)
            return {};
        return {data + offset, size - offset};
    }
};

} // namespace ov
