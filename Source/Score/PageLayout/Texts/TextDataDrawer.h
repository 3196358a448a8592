#pragma once

// CTextDataDrawer: lays out one text block in the font of its text style on
// a device context and draws it: lines one below the other from the block's
// top-left corner (top centre when centred), then the style's frame. It also
// measures lines and blocks, maps a point to a caret position, and draws the
// in-place editor's caret and selection.
//
// A drawer is made for one drawing, measuring or hit-testing task on the GUI
// thread and must not outlive the device context, block and style table it
// points to (none owned). Coordinates are device units; the scale is the
// number of device units per 100 layout units (100.0 at 100 % zoom).
//
// Line i of a block drawn at (x, y) has its bottom edge at
// y - (i + 1) * lineHeight; the usual styles have negative heights, so the
// lines run downward.

#include "Mac/MacMFC/GDI/Font.h"

#include <memory>

namespace ov {

class CDC;
class CETextStyleMgr;
class CFont;
class CTextData;
struct tagETextStyle;

class CTextDataDrawer {
public:
    // The style's font at the scale: its height becomes the line height,
    // style height * 127 * scale * 0.75 / 100, truncated. A style index
    // outside the table draws in style 0.
    CTextDataDrawer(CDC* dc, const CTextData* text, const CETextStyleMgr* styles, double scale, int centred);
    CTextDataDrawer(const CTextDataDrawer&) = delete;
    CTextDataDrawer& operator=(const CTextDataDrawer&) = delete;

    // Width of the first min(count, length) code points of the line.
    virtual int TextExtentUpTo(int line, int count);
    virtual ~CTextDataDrawer();
    // The line's text with its reference point at (x, y), in the font and
    // alignment Draw selected.
    virtual void DrawLine(int line, int x, int y);
    // The caret position nearest the point (relative to the block's top-left
    // corner): the line under it (not limited to the block) and the column
    // before the character under it, the line's end past its last, -1 for
    // dx <= 0.
    virtual void HitTest(int dx, int dy, int& column, int& line);

    // Bottom-left alignment (bottom-centre when centred), transparent
    // background, every line, then the frame when the style asks for one
    // (always placed from x as its left edge).
    void Draw(int x, int y);
    int GetLineWidth(int line);
    // The widest line; 0 without lines.
    int GetBlockWidth();
    // -(lines * line height).
    int GetBlockHeight() const;
    // The editor's caret of a block drawn at (x, y): two device units wide
    // and 1.2 line heights tall, reaching a tenth of a line below the line,
    // drawn in exclusive-or so that a second call takes it away again.
    void DrawCaret(int x, int y, int column, int line, bool visible);
    // One box per line from (fromColumn, fromLine) to (toColumn, toLine), in
    // order, with the context's current pen and brush.
    void DrawSelection(CDC* dc, int x, int y, int fromColumn, int fromLine, int toColumn, int toLine);

    int GetLineHeight() const { return m_lineHeight; }
    CFont& GetFont() { return m_font; }

protected:
    const CTextData* GetText() const { return m_pText; }

private:
    // Selects the drawer's font for the outermost of nested operations.
    class FontScope {
    public:
        explicit FontScope(CTextDataDrawer& drawer);
        ~FontScope();
        FontScope(const FontScope&) = delete;
        FontScope& operator=(const FontScope&) = delete;

    private:
        CTextDataDrawer& m_drawer;
    };

    const tagETextStyle& GetStyle() const;
    void DrawFrame(int x, int y);
    // Top edge of the caret and selection boxes of the line.
    int BoxTop(int y, int line) const;

    CDC* m_pDC;
    const CTextData* m_pText;
    const CETextStyleMgr* m_pStyles;
    LOGFONT m_logicalFont;
    int m_lineHeight = 0;
    double m_scale;
    int m_centred;
    CFont m_font;
    CFont* m_pPreviousFont = nullptr;
    int m_selectDepth = 0;
};

} // namespace ov
