#pragma once

// Numeric time signatures read from a box on a five-line staff: the upper
// number between the first and third lines, the lower one between the
// third and fifth, each one digit or a leading 1 and a digit, every digit
// told by fixed rules on row and column profiles and runs of the page. No
// network takes part. Worker thread of the page recogniser; every profile
// goes into the caller's buffer, checked against its capacity; traces keep
// at most 128 rows in fixed arrays.

#include "Recognition/ShortRect.h"
#include "Recognition/staves/StaveTable.h"
#include "Recognition/locators/ProfileView.h"
#include "Recognition/locators/WorkSpan.h"

namespace ov {

class CPageRecognizer;
class CRlePage;

// The rows any trace of a digit follows.
constexpr int kDigitTraceRows = 128;

// 1 when both numbers were read and are allowed (numerators 1 to 6, 8, 9,
// 12; denominators 2, 4, 8, 16), else 0. The outputs hold the numbers
// read, 0 for one not read or not allowed; a lower 3, 6 or 9 is reported
// as 8.
int ReadTimeSignature(const CPageRecognizer& page, const TStaveRecord& staff, const TRect16& box, int& numerator,
                      int& denominator, TWorkSpan profile);

// One number of the box between the lines at rows upper, middle and
// lower: a digit, or 10 + d for a leading 1 and a digit d; 0 for none.
int ReadTimeSignatureNumber(const CRlePage& page, TRect16 box, TWorkSpan profile, int upper, int middle, int lower);
// One digit: 1, 2, 3, 4, 5, 6, 8, 9, or 0 for none (a 7 is never read).
int ReadTimeSignatureDigit(const CRlePage& page, const TRect16& box, TWorkSpan profile, int upper, int middle,
                           int lower);

// The box's edges moved onto the digit's columns, and its top and bottom
// past the staff lines and paper rows above and below it.
void FitDigitColumns(const CRlePage& page, TRect16& box);
void FitDigitRows(const CRlePage& page, TRect16& box);

// The measures of a digit box that the profile tests read: its height and
// width, half the width and the middle line's row from the box's top.
struct TDigitMeasures {
    int h = 0;
    int w = 0;
    int hw = 0;
    int m = 0;
};
TDigitMeasures DigitMeasures(const TRect16& box, int middle);

// Profile tests; `rows` is a row profile of the right half (2, the right
// side), of the left half (5) or of the whole box (4, 1), `columns` the
// whole box's column profile.
bool IsDigit2Profile(const TProfileView& rows, const TDigitMeasures& d);
bool HasTwoSides(const TProfileView& columns, const TDigitMeasures& d);
bool IsRightSideClosed(const TProfileView& rows, const TDigitMeasures& d);
bool IsDigit5Profile(const TProfileView& rows, const TDigitMeasures& d);
bool IsDigit4Profile(const TProfileView& rows, const TDigitMeasures& d);
bool IsDigit1Profile(const TProfileView& rows, const TDigitMeasures& d, int unit);

// 4 when the box's right contour runs down-left to the crossbar above the
// middle line's row, else 0.
int IsDigit4Strokes(const CRlePage& page, const TRect16& box, int middle);
// The counter of half a digit traced from row `start` (mode 1 the upper
// half, 0 the lower): 0x300 when it opens to the left, 3 to the right, 0x200
// or 2 when its left or right stroke is the thinner, 0 when alike, -1 when
// no counter could be measured.
int AnalyseCounter(const CRlePage& page, const TRect16& half, int start, int mode);
// 3, 6, 8, 9 or 0 from the counters of the two halves; `doubt` set where
// the halves' codes leave the answer open.
int ClassifyCounters(const CRlePage& page, const TRect16& box, bool& doubt);
// The digit of two counter codes (the rule table of ClassifyCounters).
int DigitOfCounters(int upper, int lower, bool& doubt);

} // namespace ov
