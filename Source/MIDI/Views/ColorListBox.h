#pragma once

// CColorListBox: a list box whose entries show a colour swatch before their
// text. Each entry's data is a record of its colour and text that the list
// box owns until its window is destroyed. It draws its entries in the
// current theme's colours (the highlight for a selected or focused entry).
// GUI thread only.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Controls/ListBox.h"

namespace ov {

class CColorListBox : public CListBox {
    DECLARE_DYNCREATE(CColorListBox)

public:
    // An entry's data.
    struct SColorItem {
        COLORREF color = 0;
        CString text;
    };

    CColorListBox();
    ~CColorListBox() override;

    // Appends an entry; its index, or LB_ERR without widget.
    int AddColor(COLORREF color, LPCSTR text);
    // The entry's record; none for an invalid index.
    const SColorItem* GetColorItem(int index) const;
    // Set: the texts are drawn in "Arial" as high as their rows.
    void SetOwnFont(bool ownFont) { m_bOwnFont = ownFont; }
    bool HasOwnFont() const { return m_bOwnFont; }

    // Whatever the caller asked for: fixed-height owner-drawn entries
    // without strings.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The entries are drawn by DrawItem from now on.
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    // The entry's height is the window font's; an entry with a record also
    // gets the swatch and its text's width. Without a window font the
    // request stays unanswered.
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    // The background in the theme's base or highlight colour, the swatch
    // in the entry's colour, the text beside it.
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    // The records go with the entries.
    void OnDestroy() override;

private:
    // Deletes every record and removes every entry.
    void DeleteRecords();

    bool m_bOwnFont = false;
};

} // namespace ov
