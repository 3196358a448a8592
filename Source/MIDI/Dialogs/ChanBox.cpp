#include "MIDI/Dialogs/ChanBox.h"

#include "Mac/MacMFC/GDI/GdiTypes.h"

#include <QtWidgets/QWidget>

namespace ov {

namespace {

constexpr int kDarkLimit = 384;
constexpr COLORREF kWhite = 0xFFFFFF;

// "rgb(r, g, b);" of a Windows colour value.
QString ColourText(COLORREF colour)
{
    return QStringLiteral("rgb(%1, %2, %3);").arg(GetRValue(colour)).arg(GetGValue(colour)).arg(GetBValue(colour));
}

} // namespace

void CChanBox::SetNumber(int n)
{
    m_nNumber = n;
    CString text;
    if (n >= 0)
        text.Format("%2d", n + 1);
    SetWindowText(text);
}

void CChanBox::SetColour(COLORREF colour)
{
    const int brightness = GetRValue(colour) + 2 * GetGValue(colour) + GetBValue(colour);
    m_textColour = brightness <= kDarkLimit ? kWhite : 0;
    QWidget* widget = GetSafeHwnd();
    if (widget == nullptr)
        return;
    const QString sheet = QStringLiteral("QPushButton { border: none; background: %1; color: %2; width: 30}\n")
                              .arg(ColourText(colour), ColourText(m_textColour));
    // A style sheet set again polishes the button again: the console's
    // refreshes set the same one over and over.
    if (widget->styleSheet() != sheet)
        widget->setStyleSheet(sheet);
}

int CChanBox::SetNumberAndColour(int n, COLORREF colour)
{
    SetNumber(n);
    SetColour(colour);
    return 0;
}

} // namespace ov
