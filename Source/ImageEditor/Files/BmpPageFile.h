#pragma once

// Windows bitmap (BMP) files as page images: one page a file, read whole
// and checked against its own length before any pixel is copied, and
// written through a temporary file that replaces the old one only when
// every byte is on disk. Any thread; one call at a time per record or list.

#include <cstddef>
#include <cstdint>

namespace ov {

struct ImageRecord;
struct ImageShell;

// The compression values the bitmap readers report.
constexpr std::uint16_t kBmpLooked = 1024; // every file the reader could read
constexpr std::uint16_t kBmpCompressed = 1025; // a bitmap with compressed pixels, refused

// The one page of a BMP file as stored (1, 4, 8, 16, 24 or 32 bits; rows
// stored top-down are turned bottom-up), or null. The compression value is
// set whenever the file could be read, left alone otherwise.
ImageShell* LoadBmpPages(const char* name, std::uint16_t* compression);
// The same page made black and white: grey pages binarised at their
// computed threshold; other kinds give null.
ImageShell* LoadBmpPagesBilevel(const char* name, std::uint16_t* compression);
// LoadBmpPages over the bytes of a file.
ImageShell* ParseBmpPages(const std::uint8_t* data, std::size_t size, std::uint16_t* compression);

// Writes the first page of the list as a BMP file with its true resolution:
// 0, -2 when the file cannot be written (the old file is then kept), -4 for
// a list without pages.
int SaveBmpFile(const char* name, const ImageShell* list);

} // namespace ov
