// Device contexts: construction and ending, the painters, the list of live
// contexts, and the operations that device contexts answer without effect.

#include "Mac/MacMFC/GDI/DC.h"

#include "Mac/MacMFC/GDI/Bitmap.h"
#include "Mac/MacMFC/GDI/Font.h"
#include "Mac/MacMFC/GDI/ImagePainter.h"
#include "Mac/MacMFC/GDI/WinApiGdi.h"

#include <QtGui/QPainter>

#include <algorithm>

namespace ov {

IMPLEMENT_DYNAMIC(CDC, CObject)

namespace {

// Every context in order of construction.
std::vector<CDC*>& LiveContexts()
{
    static std::vector<CDC*> contexts;
    return contexts;
}

// The font every context starts with, shared by all of them.
CFont& DefaultFont()
{
    static CFont font;
    // The handle test creates the font for the first context and skips creation once a handle
    // exists.
    if (!font.GetSafeHandle())
        font.CreateFont(10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Geneva");
    return font;
}

} // namespace

CDC::CDC() : m_pFont(&DefaultFont())
{
    JoinLiveList();
}

CDC::CDC(CWnd* window, QPainter* painter, QPaintEvent* paintEvent)
    : m_pOutputPainter(painter), m_pAttribPainter(painter), m_pPaintEvent(paintEvent), m_pWnd(window),
      m_pFont(&DefaultFont())
{
    if (painter) {
        // Keeps the brush's colour and drops only its alpha, so MakeBrushOpaque can bring the same
        // colour back.
        QColor transparent = painter->brush().color();
        transparent.setAlpha(0);
        painter->setBrush(QBrush(transparent, Qt::SolidPattern));
    }
    if (window) {
        // The region must be reset to the client rectangle before it is applied to the painter.
        ResetClipToWindow();
        ApplyClipRegion(m_clipRegion);
    }
    JoinLiveList();
}

CDC::~CDC()
{
    // The painter ends first, while the clip region and owned objects still exist.
    if (m_pOutputPainter)
        EndOutputPainter();
    for (CGdiObject* object : m_ownedObjects) {
        object->DeleteObject();
        delete object;
    }
    m_ownedObjects.clear();
    std::vector<CDC*>& contexts = LiveContexts();
    // Without this, FromPainter and EndPaintingInto would follow a pointer to a destroyed context.
    contexts.erase(std::remove(contexts.begin(), contexts.end(), this), contexts.end());
}

void CDC::JoinLiveList()
{
    LiveContexts().push_back(this);
}

CDC* CDC::FromPainter(const QPainter* painter)
{
    if (!painter)
        return nullptr;
    for (CDC* context : LiveContexts()) {
        if (context->m_pOutputPainter == painter)
            return context;
    }
    return nullptr;
}

void CDC::EndOutputPainter()
{
    // Read before Detach, which clears the flag.
    const bool bitmapPainter = m_bitmapPainter;
    QPainter* painter = Detach();
    // The painter must be ended in the way that fits how it was made. The ov:: prefix picks the
    // free function; plain DeleteDC would name the member, which calls back here.
    if (bitmapPainter)
        EndImagePainter(static_cast<ImagePainter*>(painter));
    else
        ov::DeleteDC(painter);
}

BOOL CDC::Attach(QPainter* painter)
{
    if (!painter || m_pOutputPainter)
        return FALSE;
    m_pOutputPainter = painter;
    SetAttribDC(painter);
    return TRUE;
}

QPainter* CDC::Detach()
{
    QPainter* painter = m_pOutputPainter;
    // Pops the state pushed for clipping while the painter is still at hand, so whoever receives
    // it gets it without this context's clip.
    if (painter && m_clipSaved) {
        painter->restore();
        m_clipSaved = false;
    }
    // During destruction this virtual call reaches CDC's own version, not an override.
    ReleaseAttribDC();
    m_pOutputPainter = nullptr;
    m_bitmapPainter = false;
    m_pPaintedBitmap = nullptr;
    return painter;
}

BOOL CDC::DeleteDC()
{
    if (!m_pOutputPainter)
        return FALSE;
    EndOutputPainter();
    return TRUE;
}

bool CDC::AttachBitmapPainter(CBitmap* bitmap)
{
    // The buffer is checked before the old painter ends, so a failed call leaves the context as it
    // was.
    uchar* pixels = bitmap ? bitmap->GetPixelBuffer() : nullptr;
    if (!pixels)
        return false;
    if (m_pOutputPainter)
        EndOutputPainter();
    const CSize size = bitmap->GetPixelBufferSize();
    m_pOutputPainter = new ImagePainter(pixels, size.cx, size.cy);
    m_bitmapPainter = true;
    // Remembered so that EndPaintingInto can find this context before the buffer goes away.
    m_pPaintedBitmap = bitmap;
    return true;
}

void CDC::EndPaintingInto(const CBitmap* bitmap)
{
    // Contexts not painting into a bitmap hold null here, so a null argument would match them all.
    if (!bitmap)
        return;
    // Ending a painter leaves the context in the list, so the loop may go on.
    for (CDC* context : LiveContexts()) {
        if (context->m_pPaintedBitmap == bitmap)
            context->EndOutputPainter();
    }
}

void CDC::SetAttribDC(QPainter* painter)
{
    m_pAttribPainter = painter;
}

// Swaps the pointer alone: the former painter is not ended, and the attribute painter stays
// unchanged.
void CDC::SetOutputDC(QPainter* painter)
{
    m_pOutputPainter = painter;
}

void CDC::ReleaseAttribDC()
{
    m_pAttribPainter = nullptr;
}

void CDC::ReleaseOutputDC()
{
    m_pOutputPainter = nullptr;
}

int CDC::SaveDC()
{
    return 0;
}

// Matches SaveDC, which keeps nothing: selections and colours set since then stay in force.
BOOL CDC::RestoreDC(int)
{
    return FALSE;
}

CGdiObject* CDC::SelectStockObject(int)
{
    return nullptr;
}

int CDC::SetMapMode(int)
{
    return 0;
}

CSize CDC::SetViewportExt(int, int)
{
    return CSize();
}

CSize CDC::ScaleViewportExt(int, int, int, int)
{
    return CSize();
}

CSize CDC::SetWindowExt(int, int)
{
    return CSize();
}

CSize CDC::ScaleWindowExt(int, int, int, int)
{
    return CSize();
}

BOOL CDC::PtVisible(int, int) const
{
    return FALSE;
}

BOOL CDC::RectVisible(LPCRECT) const
{
    return FALSE;
}

BOOL CDC::ExtTextOutChars(int, int, UINT, LPCRECT, LPCSTR, UINT, const int*)
{
    return FALSE;
}

CSize CDC::TabbedTextOut(int, int, LPCSTR, int, int, const int*, int)
{
    return CSize();
}

int CDC::DrawTextEx(LPSTR, int, LPRECT, UINT, void*)
{
    return 0;
}

BOOL CDC::GrayString(CBrush*, void*, LPARAM, int, int, int, int, int)
{
    return FALSE;
}

int CDC::Escape(int, int, LPCSTR, void*)
{
    return 0;
}

BOOL CDC::BitBlt(int, int, int, int, CDC*, int, int, DWORD)
{
    return FALSE;
}

// FALSE tells the caller that no painter was made; the context keeps whatever it had.
BOOL CDC::CreateCompatibleDC(CDC*)
{
    return FALSE;
}

} // namespace ov
