#pragma once

// Helpers shared by the files that implement CString; not for other code.

#include "Mac/MacMFC/Collections/String.h"

#include <cstddef>
#include <stdexcept>

namespace ov::stringbuffer {

// Lengths are signed 32-bit byte counts.
constexpr int kMaxLength = 0x7FFFFFFF;

// The shared empty buffer.
CStringData* EmptyData();

// The zero-terminated length of a text; 0 for a null pointer.
int TextLength(const char* text);

// A length as a string length; std::length_error beyond kMaxLength.
int CheckedLength(std::size_t length);
int SumLength(int length1, int length2);

} // namespace ov::stringbuffer
