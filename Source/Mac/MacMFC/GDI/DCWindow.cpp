// Device contexts: the part tied to the window a context draws for.

#include "Mac/MacMFC/GDI/DC.h"

#include "Mac/MacMFC/Windows/Wnd.h"

namespace ov {

void CDC::ResetClipToWindow()
{
    CRect client;
    m_pWnd->GetClientRect(&client);
    m_clipRegion.DeleteObject();
    m_clipRegion.CreateRectRgn(client.left, client.top, client.right, client.bottom);
    m_clipRegion.SetNull(true);
}

} // namespace ov
