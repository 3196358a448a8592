#pragma once

// CVoiceColorsStatic: the colour strip beside the Instrument Templates
// dialog's template list: one swatch per visible row of the list, filled
// with the row's item data as a colour. The swatches share the rows'
// heights and vertical places (the list's rows mapped into the strip), so
// a swatch lies beside its row. GUI thread only.

#include "Mac/MacMFC/Controls/Static.h"

namespace ov {

class CListBox;

class CVoiceColorsStatic : public CStatic {
public:
    // The list whose rows the strip shows (not owned; none shows nothing).
    void SetList(CListBox* list) { m_pList = list; }

    // From the list's top visible row on, while the row lies in the strip:
    // the rectangle from x = 4 to the width - 4 and from the row's top + 2
    // to its bottom, in the row's colour.
    void OnDraw(CDC* pDC) override;

    // The row of the swatch under the point (the strip's coordinates): rows
    // are a row height plus the gap between rows 0 and 1 apart, counted
    // from the list's top row; -1 outside the strip or below the last row.
    int RowAt(CPoint point) const;

    // The row's rectangle in the strip's coordinates; false for a row
    // outside the list.
    bool GetRowRect(int row, CRect& rect) const;

private:
    CListBox* m_pList = nullptr;
};

} // namespace ov
