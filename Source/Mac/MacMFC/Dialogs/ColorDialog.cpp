#include "Mac/MacMFC/Dialogs/ColorDialog.h"

#include "Mac/MacMFC/App/GuiThread.h"
#include "Mac/MacMFC/GDI/ColorRef.h"

namespace ov {

CColorDialog::CColorDialog(COLORREF clrInit, DWORD, CWnd*)
{
    // The alpha channel is shown so that a translucent colour keeps its alpha.
    setOption(QColorDialog::ShowAlphaChannel, true);
    setCurrentColor(ColorRefToQColor(clrInit));
}

INT_PTR CColorDialog::DoModal()
{
    if (!AfxCheckGuiThread("The colour dialog"))
        return IDCANCEL;
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

COLORREF CColorDialog::GetColor() const
{
    return QColorToColorRef(currentColor());
}

} // namespace ov
