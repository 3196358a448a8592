#pragma once

// Page images for the tests and benchmarks of the page-image code, drawn in
// code (no scanned page is kept in the repository):
// - synthetic pages: staves of five lines at a given spacing and
//   resolution, with barlines and note heads, turned by a known skew, with
//   seeded noise, as grey or as black and white (the same page);
// - pages of the project's generated piano score, drawn by the printing
//   path at a resolution and cached per process.
// Records come from the heap; the caller frees them (FreeImageRecord).

#include "ImageEditor/Records/ImageRecord.h"
#include "ImageEditor/Records/ImageShell.h"

#include <QImage>
#include <QString>

#include <memory>
#include <vector>

namespace ov::test {

struct SRecordDeleter {
    void operator()(ImageRecord* record) const { FreeImageRecord(record); }
};
using RecordPtr = std::unique_ptr<ImageRecord, SRecordDeleter>;

struct SShellDeleter {
    void operator()(ImageShell* list) const { FreeImageShell(list); }
};
using ShellPtr = std::unique_ptr<ImageShell, SShellDeleter>;

struct STestPageLayout {
    int dpi = 300;
    // Pixels; 0 gives the side of an A4 page at the resolution.
    int width = 0;
    int height = 0;
    // Pixels from a staff line to the next; 0 gives dpi / 12.
    double lineSpacing = 0.0;
    int staves = 8;
    // Degrees, counter-clockwise on the screen.
    double skewDegrees = 0.0;
    // The share of pixels turned to the other colour, from the seed.
    double noise = 0.0;
    unsigned seed = 1;
};

// The page as an 8-bit grey image (ink 0, paper 255) with its resolution.
QImage DrawTestPage(const STestPageLayout& layout);
ImageRecord* NewTestPageGrey(const STestPageLayout& layout);
// Ink as set bits (the grey page binarised at 128).
ImageRecord* NewTestPageBilevel(const STestPageLayout& layout);

// The first page of the generated piano score at the resolution (300 and
// 100 are the ones the suites use), grey, drawn once per process.
const QImage& RenderedScorePage(int dpi);
ImageRecord* NewRenderedPageGrey(int dpi);
// That page as its layout draws it: the staves top to bottom (the y of the
// top line's middle and the distance of the lines as drawn, in whole
// pixels) and the measure columns of each system.
struct SRenderedStaff {
    int topY = 0;
    int spacing = 0;
};
struct SRenderedLayout {
    std::vector<SRenderedStaff> staves;
    std::vector<int> columns;
};
SRenderedLayout RenderedScoreLayout(int dpi);
// A PDF file of that page at 300 dpi, repeated on A4 pages.
void WriteScorePdf(const QString& path, int pages);
// The same page saved once per process as a one-page TIFF file (CCITT
// group 4 when bilevel, LZW when grey) in a folder of the process's own.
QString RenderedPageTiff(int dpi, bool bilevel);
ImageRecord* NewRenderedPageBilevel(int dpi);

// Small bilevel pictures: all clear, or a third of the pixels set at random
// from the seed (padding clear); single bits by (x, y) from the top left.
RecordPtr NewClearBilevel(int width, int height);
RecordPtr NewRandomBilevel(int width, int height, unsigned seed);
bool BitAt(const ImageRecord* record, int x, int y);
void SetBitAt(ImageRecord* record, int x, int y);

// Salts an 8-bit grey page: each pixel, row by row, turns to its opposite
// when a draw in [0, 1) from the seeded std::mt19937 falls under the share.
void FlipPixelsByChance(QImage& image, double share, unsigned seed);

// Records from 8-bit grey images (through ImageFromQImage, with the image's
// resolution) and back; for the tests' own checks.
ImageRecord* NewGreyRecord(const QImage& grey);
ImageRecord* NewBilevelRecord(const QImage& grey, int threshold);
QImage GreyImageOf(const ImageRecord* record);

} // namespace ov::test
