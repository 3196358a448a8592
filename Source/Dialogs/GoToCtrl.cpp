/*
 * Draws one line whose left end depends on m_nKind.
 */
#include "Dialogs/GoToCtrl.h"

#include "Mac/MacMFC/GDI/DC.h"

namespace ov {

CGoToCtrl::CGoToCtrl() = default;

CGoToCtrl::~CGoToCtrl() = default;

void CGoToCtrl::OnDraw(CDC* pDC)
{
    if (pDC == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    pDC->MoveTo(client.right, (client.top + client.bottom) / 2);
    // With a client area from 0 to 60, kinds 0, 1 and 2 end at 0, 30 and 60.
    pDC->LineTo(client.left, (client.top + client.bottom) * m_nKind / 2);
}

} // namespace ov
