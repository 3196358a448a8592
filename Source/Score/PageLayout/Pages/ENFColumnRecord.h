#pragma once

// CENFColumnRecord: what a system line keeps of one of its measure columns:
// the column and the horizontal room before and after the measure content,
// shared by every staff row of the line. Layout units, from the measure's
// left edge (gap to left inset) or towards its right edge (the courtesy ends
// and the right inset). The start clef stands at the gap, the key signature
// at the clef end, the time signature at the key-signature end.

namespace ov {

class CSystem;

struct CENFColumnRecord {
    CSystem* pColumn = nullptr;
    int gap = 0; // half the line's largest line spacing
    int clefEnd = 0;
    int keySignatureEnd = 0;
    int timeSignatureEnd = 0;
    int leftInset = 0;
    int courtesyTimeEnd = 0;
    int courtesyKeyEnd = 0;
    int rightInset = 0;
};

} // namespace ov
