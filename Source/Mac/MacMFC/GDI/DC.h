#pragma once

// CDC: a device context drawing through one QPainter and carrying the state
// that Win32-style drawing code expects: the selected pen, brush and font,
// text and background colours, text alignment, a viewport origin, a current
// position and a clip region. Each drawing operation reads this state and
// turns itself into QPainter calls.
//
// Coordinates are device pixels; the only mapping is the viewport origin,
// which the drawing operations add to the coordinates they are given (not to
// regions, clip rectangles or DrawBitmap). Mapping modes, window origins and
// extents are accepted and have no effect.
//
// Ownership: a context owns its output painter and ends and deletes it when
// it ends (call Detach first to keep the painter); painters handed to a
// context must therefore be made with new. Selected drawing objects stay
// their owners'; objects handed over with AddOwnedObject are deleted with
// the context.
//
// Contexts are made, used and ended on the GUI thread only; the list of live
// contexts and the default font are process-wide and unguarded.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/GDI/GdiTypes.h"
#include "Mac/MacMFC/GDI/Rgn.h"
#include "Mac/MacMFC/Object.h"
#include "Mac/MacMFC/Point.h"
#include "Mac/MacMFC/Rect.h"
#include "Mac/MacMFC/Size.h"

#include <vector>

class QPaintEvent;
class QPainter;

namespace ov {

class CBitmap;
class CBrush;
class CFont;
class CGdiObject;
class CPen;
class CWnd;

class CDC : public CObject {
    DECLARE_DYNAMIC(CDC)

public:
    // A context without painter, window or paint event; the default font is
    // selected, nothing else.
    CDC();
    // A context over the painter (taken over) for the window and the paint
    // event (both may be none; the event is kept, not consulted). The
    // painter's brush becomes transparent, so shapes are not filled until a
    // brush is selected. With a window, the clip region is the window's
    // client rectangle with its null flag set: nothing is clipped.
    CDC(CWnd* window, QPainter* painter, QPaintEvent* paintEvent = nullptr);
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    ~CDC() override;

    // ---- virtual operations ----
    virtual void SetAttribDC(QPainter* painter);
    virtual void SetOutputDC(QPainter* painter);
    virtual void ReleaseAttribDC();
    virtual void ReleaseOutputDC();
    // No saved-state stack: both return 0.
    virtual int SaveDC();
    virtual BOOL RestoreDC(int savedDC);
    // No stock objects: returns none.
    virtual CGdiObject* SelectStockObject(int index);
    // Selects the font (none allowed); returns the previous one.
    virtual CFont* SelectFont(CFont* font);
    // Store the colour; return the previous one.
    virtual COLORREF SetBkColor(COLORREF color);
    virtual COLORREF SetTextColor(COLORREF color);
    // No mapping modes: returns 0.
    virtual int SetMapMode(int mapMode);
    // Set or move the viewport origin; return the previous one.
    virtual CPoint SetViewportOrg(int x, int y);
    virtual CPoint OffsetViewportOrg(int dx, int dy);
    // Extents have no effect: all return a zero size.
    virtual CSize SetViewportExt(int cx, int cy);
    virtual CSize ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom);
    virtual CSize SetWindowExt(int cx, int cy);
    virtual CSize ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom);
    // The bounding box of the clip region and its type (NULLREGION while the
    // context does not clip, SIMPLEREGION, COMPLEXREGION).
    virtual int GetClipBox(LPRECT rect) const;
    // Not answered: both return FALSE.
    virtual BOOL PtVisible(int x, int y) const;
    virtual BOOL RectVisible(LPCRECT rect) const;
    // The first count bytes of the text with their reference point at (x, y)
    // as the text alignment says (TA_ flags; TA_BASELINE: the baseline
    // origin). Symbol fonts draw byte b as the character U+F000 + b, other
    // fonts read UTF-8, and without a font the bytes are Latin-1. A font of
    // non-zero width stretches the text to that average character width; a
    // font of orientation 900 draws upwards, other non-zero orientations
    // draw nothing. Never draws a background box. Returns TRUE.
    virtual BOOL TextOut(int x, int y, LPCSTR text, int count);
    // Not provided (the string form ExtTextOut draws): returns 0.
    virtual BOOL ExtTextOutChars(int x, int y, UINT options, LPCRECT rect, LPCSTR text, UINT count,
                                 const int* widths);
    // Not provided: returns a zero size.
    virtual CSize TabbedTextOut(int x, int y, LPCSTR text, int count, int tabPositions, const int* tabStops,
                                int tabOrigin);
    // One line of text (UTF-8) in the rectangle, placed by the DT_ flags
    // (DT_CENTER before DT_RIGHT; DT_VCENTER before DT_BOTTOM; else left and
    // top), clipped to the rectangle (within the context's clip region)
    // unless DT_NOCLIP, and shortened with
    // "..." under DT_END_ELLIPSIS when too wide. Other flags are ignored.
    // Count -1 reads up to the terminating zero; otherwise at most count
    // bytes. Needs a selected font. Returns 0.
    virtual int DrawText(LPCSTR text, int count, LPRECT rect, UINT format);
    // Not provided: each returns 0.
    virtual int DrawTextEx(LPSTR text, int count, LPRECT rect, UINT format, void* params);
    virtual BOOL GrayString(CBrush* brush, void* outputFunction, LPARAM data, int count, int x, int y,
                            int width, int height);
    virtual int Escape(int escape, int count, LPCSTR input, void* output);

    // ---- painters ----
    // Makes the painter the output painter (and the attribute painter);
    // FALSE for none or when the context has an output painter already.
    BOOL Attach(QPainter* painter);
    // Lets go of the output painter without ending it and returns it; a
    // clip state the context pushed onto it is popped first. A painter made
    // by AttachBitmapPainter is an ImagePainter: end it with EndImagePainter.
    QPainter* Detach();
    // Ends and deletes the output painter: TRUE; FALSE without one.
    BOOL DeleteDC();
    // Paints from now on into the bitmap's pixel buffer (ending an output
    // painter the context had). False when the bitmap has no pixel buffer.
    // A bitmap whose buffer is replaced or dropped, or which is destroyed,
    // ends the painting first (EndPaintingInto).
    bool AttachBitmapPainter(CBitmap* bitmap);
    // Ends the output painter of every live context that paints into the
    // bitmap's pixel buffer; the contexts stay, without painter.
    static void EndPaintingInto(const CBitmap* bitmap);
    // The first live context (in order of construction) whose output
    // painter is the painter; none when no context holds it.
    static CDC* FromPainter(const QPainter* painter);

    QPainter* GetPainter() const { return m_pOutputPainter; }
    CWnd* GetWindow() const { return m_pWnd; }
    QPaintEvent* GetPaintEvent() const { return m_pPaintEvent; }

    // ---- selection (none of these takes ownership) ----
    CPen* SelectPen(CPen* pen);
    CBrush* SelectBrush(CBrush* brush);
    CPen* GetCurrentPen() const { return m_pPen; }
    CBrush* GetCurrentBrush() const { return m_pBrush; }
    CFont* GetCurrentFont() const { return m_pFont; }
    // Selects a pen, brush or font by its handle (SelectObject); returns the
    // previously selected object. Regions, bitmaps and objects without a
    // handle select nothing and give none.
    CGdiObject* SelectGdiObject(CGdiObject* object);
    // Hands the object to the context, which deletes it when it ends.
    void AddOwnedObject(CGdiObject* object);

    // ---- colours and modes ----
    COLORREF GetTextColor() const { return m_textColor; }
    COLORREF GetBkColor() const { return m_bkColor; }
    // Stored and returned by the next call; text never draws a background.
    int SetBkMode(int mode);
    UINT SetTextAlign(UINT flags);
    UINT GetTextAlign() const { return m_textAlign; }
    // R2_NOT makes the painter draw with the inverse of the source colour,
    // R2_XORPEN with the exclusive-or of source and destination (drawing the
    // same figure twice takes it away), R2_COPYPEN draws normally again;
    // other modes are not carried out
    // (not-implemented warning) and leave the mode as it is. Returns the
    // previous mode.
    int SetROP2(int drawMode);
    COLORREF GetNearestColor(COLORREF color) const { return color; }
    BOOL IsPrinting() const { return m_bPrinting; }
    // LOGPIXELSX and LOGPIXELSY: the painter device's logical resolution;
    // 0 for other indexes or without a painter.
    int GetDeviceCaps(int index) const;

    // ---- coordinates ----
    CPoint SetViewportOrgPoint(POINT origin);
    CPoint GetViewportOrg() const { return m_viewportOrg; }
    CSize SetViewportExtSize(SIZE size);
    CSize SetWindowExtSize(SIZE size);
    // The current position becomes the point plus the viewport origin;
    // returns the previous current position (device coordinates).
    CPoint MoveTo(int x, int y);
    CPoint MoveToPoint(POINT point);

    // ---- clipping (device coordinates: the viewport origin never applies) ----
    // Clips to a copy of the region; none stops clipping (and, with a
    // window, resets the region to the client rectangle). Returns 1.
    int SelectClipRgn(const CRgn* region);
    // Narrows the clip region to the rectangle. A context that does not
    // clip and has no area of its own (no window) starts from the
    // rectangle itself. Returns 1.
    int IntersectClipRect(int left, int top, int right, int bottom);
    int IntersectClipRect(LPCRECT rect);

    // ---- lines and shapes (DCShapes.cpp) ----
    // A line from the current position to the point, which becomes the
    // current position; draws with the selected pen. Returns TRUE.
    BOOL LineTo(int x, int y);
    BOOL LineToPoint(POINT point);
    // Fills the rectangle less its right and bottom edges with the brush
    // (the selected one, else the painter's) and outlines it with the
    // selected pen (a thin black one without), unless the pen is PS_NULL:
    // the outline covers the right and bottom edges' inner pixels, so the
    // shape covers left <= x < right, top <= y < bottom. Returns TRUE.
    BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL RectangleRect(LPCRECT rect);
    BOOL Ellipse(int left, int top, int right, int bottom);
    BOOL EllipseRect(LPCRECT rect);
    // Odd-even filled polygon; FALSE (nothing drawn) for fewer than 1 point.
    BOOL Polygon(const POINT* points, int count);
    // One cubic curve through the first four points (start, two control
    // points, end), not filled; FALSE (nothing drawn) for fewer than 4.
    BOOL PolyBezier(const POINT* points, int count);

    // ---- fills and frames (DCShapes.cpp) ----
    // Fills the rectangle with the brush, which stays the painter's brush
    // (none: the painter's current brush).
    void FillRect(LPCRECT rect, CBrush* brush);
    // Fills (x, y, x + width, y + height) with the selected brush; the raster
    // operation is ignored. Returns TRUE.
    BOOL PatBlt(int x, int y, int width, int height, DWORD rop);
    // Fills the pixels x <= column < x + cx, y <= row < y + cy with the
    // colour, whose solid brush stays the painter's brush.
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    void FillSolidRect(LPCRECT rect, COLORREF color);
    // A one-pixel outline inside the rectangle in the brush's colour.
    void FrameRect(LPCRECT rect, CBrush* brush);
    // A translucent blue box with a two-pixel outline.
    void DrawFocusRect(LPCRECT rect);
    // Draws the bitmap's pixmap, or its source rectangle (none or all zero:
    // the whole pixmap), scaled into the destination rectangle; the
    // viewport origin is not added. Nothing without a pixmap.
    void DrawBitmap(LPCRECT destination, const CBitmap* bitmap, LPCRECT source);
    // The painter's brush becomes solid with alpha 255 or 0.
    void MakeBrushOpaque();
    void MakeBrushTransparent();
    // Not provided (memory contexts paint through AttachBitmapPainter):
    // both return 0 and change nothing.
    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, DWORD rop);
    BOOL CreateCompatibleDC(CDC* dc);

    // ---- text (DCText.cpp) ----
    BOOL TextOutString(int x, int y, const CString& text);
    int DrawTextString(const CString& text, LPRECT rect, UINT format);
    // The string (UTF-8) with its baseline |font height| below the
    // rectangle's top (without a rectangle, below y), starting at x;
    // ETO_CLIPPED clips to the rectangle within the context's clip region.
    // Other options and the widths are not used. Needs a selected font.
    // Returns 0.
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text, const int* widths);
    // (text width, the font's height as stored, possibly negative); (0, 0)
    // without a font.
    CSize GetTextExtent(const CString& text) const;
    // (width of count bytes, the font's height as a positive value); (0, 0)
    // without a font.
    CSize GetTextExtentChars(LPCSTR text, int count) const;
    // The selected font's metrics; FALSE without a record or a font, or for
    // a font without a face name.
    BOOL GetTextMetrics(TEXTMETRIC* metrics) const;

    // Set by the printing loop for the contexts it prints pages with.
    BOOL m_bPrinting = FALSE;

private:
    void JoinLiveList();
    // Ends the output painter: pops the clip state, releases the painters
    // and deletes the output painter.
    void EndOutputPainter();
    // Makes the context's region clip the painter (or stop clipping), keeping
    // every other painter setting.
    void ApplyClipRegion(const CRgn& region);
    // Resets the clip region to the window's client rectangle.
    void ResetClipToWindow();
    QPoint ToDevice(int x, int y) const;
    // The normalised rectangle moved by the viewport origin.
    CRect ToDeviceRect(int left, int top, int right, int bottom) const;
    // Clips text to the rectangle, within the context's own clip region.
    void ApplyTextClip(const CRect& box);
    void ApplyTextPen();

    QPainter* m_pOutputPainter = nullptr;
    QPainter* m_pAttribPainter = nullptr;
    QPaintEvent* m_pPaintEvent = nullptr;
    CWnd* m_pWnd = nullptr;
    CPen* m_pPen = nullptr;
    CBrush* m_pBrush = nullptr;
    CFont* m_pFont = nullptr;
    CRgn m_clipRegion;
    bool m_clipSaved = false;
    int m_bkMode = OPAQUE;
    int m_drawMode = R2_COPYPEN;
    COLORREF m_textColor = 0;
    COLORREF m_bkColor = 0xFFFFFF;
    UINT m_textAlign = 0;
    CPoint m_currentPosition;
    CPoint m_viewportOrg;
    bool m_bitmapPainter = false;
    // The bitmap whose pixel buffer the output painter paints into; not owned.
    const CBitmap* m_pPaintedBitmap = nullptr;
    std::vector<CGdiObject*> m_ownedObjects;
};

} // namespace ov
