#pragma once

// Conversions of page image records between kinds: to grey, to black and
// white at a threshold (with the threshold chosen from the grey histogram),
// inversion and the share of set bits. Targets are empty records; in-place
// forms build the new picture aside and then replace the record's block, so
// the caller's pointer stays valid. Status codes as in ImageRecord.h.

#include <array>

namespace ov {

struct ImageRecord;

// A new grey picture of the source's size, dots per inch, tag and transform:
// a set bit becomes 0 and a clear bit 255.
int BilevelToGrey(ImageRecord* target, const ImageRecord* source);
// Kind 2 and kind 6: (blue + green + red) / 3.
int RgbToGrey(ImageRecord* target, const ImageRecord* source);
int Rgb32ToGrey(ImageRecord* target, const ImageRecord* source);
// Kind 7: the grey byte of each pixel.
int GreyAlphaToGrey(ImageRecord* target, const ImageRecord* source);
// In place: kinds 0, 2, 6 and 7 become grey, kind 1 stays; others -1.
int ConvertToGrey(ImageRecord* record);
// A new heap grey record from a kind-2 record, or null; the source record and
// its block are freed in every case.
ImageRecord* RgbImageToGrey(ImageRecord* source);

// A new bilevel picture of a grey source: a bit set where the level is below
// the threshold.
int BinarizeGrey(ImageRecord* target, const ImageRecord* source, int threshold);
// In place: kind 0 stays, kind 1 is binarised, kinds 2, 6 and 7 are made
// grey first; others -1.
int BinarizeImage(ImageRecord* record, int threshold);
// How many pixels of a grey record's rectangle (left and top in, right and
// bottom out) hold each level, of every step'th row and column from its
// top left.
std::array<long long, 256> CountGreyLevels(const ImageRecord* record, int left, int top, int right, int bottom,
                                           int step);
// The threshold (20 to 254) whose two-level picture correlates best with the
// grey picture; -4 for a record that is not grey.
int ComputeGreyThreshold(const ImageRecord* record);

// Inverts a grey record's pixels or every byte of a bilevel record's rows;
// other kinds are reported and give -4.
int Invert(ImageRecord* record);
// Invert, always 0.
int InvertImage(ImageRecord* record);
// The share of set bits of a bilevel record over its whole bytes (a partial
// last byte of a row is left out); 0 for other kinds.
double GetSetBitRatio(const ImageRecord* record);

} // namespace ov
