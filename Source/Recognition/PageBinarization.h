#pragma once

// The black-and-white copy that recognition reads of a grey page: at the one
// threshold the page's levels suggest, or, where the light is so uneven that
// part of the paper is darker than that threshold (a phone's picture, a
// book's gutter), at a threshold that follows the light over the page.
// Any thread, one page at a time.

namespace ov {

struct ImageRecord;

// True when the paper of every part of the grey page is brighter than the
// threshold: one threshold then serves the whole page.
bool OneThresholdServes(const ImageRecord* grey, int threshold);

enum class EPageBinarization { Failed, OneThreshold, FollowingLight };

// Makes the black-and-white copy of the 8-bit grey record in the empty
// record `bilevel` and says how; Failed, with `bilevel` left empty, when it
// is no grey page or memory runs out.
EPageBinarization BinarizeRecognitionPage(const ImageRecord* grey, ImageRecord* bilevel);

} // namespace ov
