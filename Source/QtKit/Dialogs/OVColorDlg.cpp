/*
 * Narrows the colour dialog to the low 24 bits of a colour, both going in and coming out, and
 * offers no alpha choice.
 */
#include "QtKit/Dialogs/OVColorDlg.h"

namespace ov {

namespace {

constexpr COLORREF kColorBits = 0x00FFFFFF;

} // namespace

COVColorDlg::COVColorDlg(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd)
    : CColorDialog(clrInit & kColorBits, dwFlags, pParentWnd)
{
    setOption(QColorDialog::ShowAlphaChannel, false);
}

COLORREF COVColorDlg::GetColor() const
{
    return CColorDialog::GetColor() & kColorBits;
}

} // namespace ov
