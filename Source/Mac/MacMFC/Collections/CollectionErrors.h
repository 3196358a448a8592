#pragma once

// The errors of the framework's collections on misuse: an index or position
// that does not belong to the collection, or a negative size or count. They
// are raised as standard exceptions instead of reading or writing outside
// the collection's memory.

namespace ov::detail {

// std::out_of_range: "<what>: index <index> outside 0..<size - 1>".
[[noreturn]] void ThrowIndexError(const char* what, long long index, long long size);

// std::out_of_range: "<what>: <problem>" (a null or removed position, an
// empty collection).
[[noreturn]] void ThrowPositionError(const char* what, const char* problem);

// std::invalid_argument for a negative size or count; std::length_error for
// one beyond the 32-bit range.
[[noreturn]] void ThrowCountError(const char* what, long long count);

} // namespace ov::detail
