#pragma once

// Measuring a black-and-white page before it is scanned in earnest or
// recognised: how far its staff lines are tilted and how many pixels lie
// between neighbouring staff lines, from narrow vertical strips across the
// middle half of the page. Pages are in the holder convention (ink in clear
// bits). Fixed tables on the stack: nothing is allocated. Any thread.

namespace ov {

struct ImageRecord;

// The skew in degrees (a staff falling to the right gives a negative angle;
// 0 when the page gives too little evidence). With `wantSpacing` the line
// spacing in pixels goes to `spacing` (set to 0 first; 0 when none was
// found). No record gives 0 and writes nothing.
double MeasureSkewAndSpacing(const ImageRecord* record, bool wantSpacing, int* spacing);

// The resolution, from 150 to 600 dots per inch in steps of 10, at which the
// page's staff lines would lie 23 pixels apart; the page's own horizontal
// resolution when its spacing is unknown or already within 4 of 23.
int SuggestResolution(const ImageRecord* record);

} // namespace ov
