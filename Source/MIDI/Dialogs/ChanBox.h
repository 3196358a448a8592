#pragma once

// CChanBox: the MIDI console's channel number on a push button of the
// channel's colour, its text white on dark colours and black on light ones.
// Bound to a button of a form (SubclassDlgItem); it never makes its widget.
// GUI thread only.

#include "Mac/MacMFC/Controls/Button.h"
#include "Mac/MacMFC/GDI/Brush.h"

namespace ov {

class CChanBox : public CButton {
public:
    CChanBox() = default;

    // The text becomes "%2d" of n + 1; empty for n < 0.
    void SetNumber(int n);
    // The button's style sheet: the colour behind, white text when red +
    // 2 x green + blue is at most 384, else black.
    void SetColour(COLORREF colour);
    // Both, the number first; 0.
    int SetNumberAndColour(int n, COLORREF colour);

    int GetNumber() const { return m_nNumber; }
    COLORREF GetTextColour() const { return m_textColour; }

private:
    CBrush m_brush;
    int m_nNumber = -1;
    COLORREF m_textColour = 0;
};

} // namespace ov
