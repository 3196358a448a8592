#pragma once

// Multi-page TIFF files as lists of page images, through libtiff. Every
// handle has its own libtiff error and warning handlers (forwarded to the
// image library's messages) and allocation limit, so loads on worker
// threads share nothing. Pages are read in order and written in order; a
// file being written goes to a temporary file in its folder that replaces
// the old file only when every scanline, directory and write succeeded.
// One thread at a time per handle.

#include <cstdint>
#include <limits>

typedef struct tiff TIFF;

namespace ov {

struct ImageRecord;
struct ImageShell;

// Save types (SaveImagePages, SaveImageShell).
constexpr int kSaveTiffNone = 1;
constexpr int kSaveTiffNoneFlagged = 40;
constexpr int kSaveTiffGroup4 = 4;
constexpr int kSaveTiffGroup4Flagged = 262184;
constexpr int kSaveTiffLzw = 5;
constexpr int kSaveTiffLzwFlagged = 524328;
constexpr int kSaveTiffPackBits = 32773;
constexpr int kSaveTiffPackBitsFlagged = 65576;
constexpr int kSaveBitmap = 1024;

// -5: the TIFF file cannot be created or written.
constexpr int kTiffWriteFailed = -5;

struct STiffHandle;

// A handle for reading the file (UTF-8 name), or null.
STiffHandle* OpenTiffRead(const char* name);
// A handle for writing the file, or null when the folder takes no new file.
STiffHandle* OpenTiffWrite(const char* name);
// Closes the handle and frees it. A write handle writes its last directory
// and replaces the named file with what was written: 0, or -5 (the old file
// kept) when anything of the file failed. A read handle gives 0.
int CloseTiff(STiffHandle* handle);
// The libtiff handle, for CompressTIFF.
TIFF* GetTiffFile(const STiffHandle* handle);

// The current page's Compression value.
void GetTiffCompression(const STiffHandle* handle, std::uint16_t* compression);
// Whether the current page can be read within the image caps, before
// anything is allocated for it: 0; -4 for sides past the caps, a
// compression this libtiff cannot decode or a strip outside the file; -1
// for pixels past the caps or uncompressed rows the file does not hold.
int CheckTiffPage(STiffHandle* handle);
// The current page into an empty record: 0; -4 for a kind the library does
// not hold (bits other than 1 or 8, more than 4 samples, several samples of
// 1 bit, tiles, separate planes of other than 8 bits) or a page that
// CheckTiffPage refuses; -1 when a scanline cannot be read.
int ReadTiffPage(STiffHandle* handle, ImageRecord* record);
// Makes the next page current: 1, or 0 when there is none; -4 on a write
// handle.
int NextTIFFImage(STiffHandle* handle);
// The pages of a TIFF file counted from its directories, none decoded,
// up to `limit` (a file of more gives limit); 0 for a file that is no TIFF
// or has no page, which libtiff is not asked to open.
int CountTiffPages(const char* name, int limit);
// Every page from the current one as stored, at most maxPages of them; null
// when a page fails.
ImageShell* ReadTiffPages(STiffHandle* handle, int maxPages = std::numeric_limits<int>::max());
// Every page made black and white: grey and colour pages at their computed
// threshold, which the user confirms in the threshold dialog when `ask` is
// set; null when a page fails or is of another kind.
ImageShell* ReadTiffPagesBilevel(STiffHandle* handle, bool ask);

// The pages of a bitmap file, else of a TIFF file, as stored. The
// compression value is the bitmap reader's (1024, 1025) or the first TIFF
// page's. Only the first maxPages pages are read; the count of pages the
// file holds goes to pageCount when it is given.
ImageShell* LoadImagePages(const char* name, std::uint16_t* compression,
                           int maxPages = std::numeric_limits<int>::max(), int* pageCount = nullptr);
// The page'th page (from 1) of a bitmap file, else of a TIFF file, as
// stored, alone in its list, the pages before it neither decoded nor held;
// the compression value is the page's. Null when that page fails or the
// file has no such page, with the reason noted.
ImageShell* LoadImagePage(const char* name, std::uint16_t* compression, int page);
// The same, every page black and white.
ImageShell* LoadImagePagesBilevel(const char* name, bool ask, std::uint16_t* compression);
// A TIFF file's pages, black and white.
ImageShell* LoadTiffPagesBilevel(const char* name, bool ask);

// Sets the current page's tags (the Compression given) and writes its
// scanlines, top row first; the directory is left open. -4 for a record
// other than bilevel or grey, or grey under CCITT group 4 (nothing
// written); -5 when a scanline cannot be written.
int CompressTIFF(TIFF* tiff, const ImageRecord* record, int compression);
// Writes the record as the next page of a write handle under the
// compression of a TIFF save type (as SaveImagePages): 0; -4 for another
// handle, save type or a record the compression does not take (nothing
// written); -5 when the page failed, after which the close keeps the old
// file.
int WriteTiffPage(STiffHandle* handle, const ImageRecord* record, int saveType);
// The close of the write handle then keeps the old file and removes what
// was written.
void AbandonTiffWrite(STiffHandle* handle);
// The records as one file by save type: TIFF pages (records other than
// bilevel and grey left out) or a bitmap of the first. 0; -4 for a null
// name or array, another save type, grey pages under CCITT group 4 or no
// page to write (nothing written); -5 (-2 for a bitmap) when the file
// cannot be written, the old file then kept. The records are not changed.
int SaveImagePages(const char* name, ImageRecord* const* records, int count, int saveType);
// The same for a list.
int SaveImageShell(const char* name, const ImageShell* list, int saveType);
// One page: save type 40 uncompressed, any other CCITT group 4.
int SaveImageTiff(const char* name, const ImageRecord* record, int saveType);

} // namespace ov
