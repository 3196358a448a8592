#pragma once

// CTextEditor: edits a text block in place on the score page. The block is
// drawn where it will stand, in its style's font, with a grey selection and
// a blinking caret; keys (Windows virtual-key codes), characters, the mouse
// and the clipboard act on it. The editor never changes the score: its
// owner (the score view's editing controller) reads the block when editing
// ends and records the change.
//
// The editor owns its block and keeps timer 3 of its view (500 ms, the
// caret's blink) running from construction to destruction. The view and the
// style table are not owned and must outlive it. GUI thread only.
//
// Positions: columns and lines of the block; rect is in device units, its
// left and top are where the block is drawn.

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Point.h"
#include "Mac/MacMFC/Rect.h"
#include "Score/PageLayout/Texts/TextData.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace ov {

class CDC;
class CETextStyleMgr;
class CTextDataDrawer;
class CWnd;

class CTextEditor {
public:
    // Nanoseconds of a monotonic clock.
    using Clock = std::function<std::int64_t()>;

    static constexpr int kCaretTimer = 3;
    static constexpr unsigned kCaretInterval = 500; // ms

    // Opened at device point (x, y) of the view (none: no timer, and hit
    // tests measure on a context of their own) with the view's scale: an
    // empty block of style 0 in rect (x, y, x + 100, y + 100), caret and
    // selection at (0, 0). The clock (by default a QElapsedTimer-based one)
    // times the caret's blink.
    CTextEditor(int x, int y, double scale, CWnd* view, const CETextStyleMgr* styles, Clock clock = Clock());
    CTextEditor(const CTextEditor&) = delete;
    CTextEditor& operator=(const CTextEditor&) = delete;

    // ---- virtual operations ----
    // The caret column plus or minus one, unclamped; returns it.
    virtual int MoveCaretRight();
    virtual int MoveCaretLeft();
    // Negative column or line to 0, a line beyond the last to the last, a
    // column beyond the line to its length.
    virtual void ClampCaret();
    // The column the caret takes after a vertical move: the old column.
    virtual int ColumnForLine(int oldColumn, int oldLine, int newLine);
    // Sets modified. Forced, or with an empty selection: erases the code
    // point before the caret, or at column 0 joins the line to the previous
    // one; at (0, 0) nothing. Not forced with a selection: deletes the
    // selection. Then clamps the caret.
    virtual void Backspace(bool force);
    // A drawer for the block that the caller deletes.
    virtual std::unique_ptr<CTextDataDrawer> CreateDrawer(CDC* dc, const CTextData* text,
                                                          const CETextStyleMgr* styles, double scale, int centred);
    // Stops timer 3.
    virtual ~CTextEditor();

    // Fits rect to the text (unless fixed; a lyric block is centred on the
    // point it was opened at), draws the selection in grey, the block, and
    // with showCaret the caret during the first half of every second since
    // the last key.
    void Draw(CDC* dc, bool showCaret);
    // Moves the caret and edits by the key's table (Shift extends the
    // selection); restarts the caret's blink. Always true.
    bool OnKeyDown(UINT virtualKey, bool shift);
    // Without force, control codes (0-31, 127) are refused (false).
    // Otherwise the selection goes, the code point is inserted at the caret
    // and the caret moves past it; true.
    bool OnChar(char32_t code, bool force);
    void Delete();
    void NewLine();
    void DeleteSelection();

    // The clipboard carries Unicode text; lines are separated by line feeds.
    void Paste();
    void Copy();
    void Cut();
    // The selection as UTF-8, lines separated by line feeds.
    CString GetSelectedText() const;

    // False when the point lies outside rect; otherwise the caret goes to
    // the position under the point (and the selection's anchor with
    // startSelection); true.
    bool OnMouseDown(CPoint point, bool startSelection);
    // With the left button (flag 1) held inside rect: the caret and the
    // selection's active end follow the point.
    void OnMouseMove(CPoint point, UINT flags);

    bool IsAtStart() const;
    bool IsAtEnd() const;
    bool HasSelection() const;

    // The owner sets the block (or its style) after opening and clamps the
    // caret; a block without lines gets an empty one.
    void SetText(const CTextData& text);
    CTextData& GetText() { return m_text; }
    const CTextData& GetText() const { return m_text; }
    int GetCaretColumn() const { return m_caretColumn; }
    int GetCaretLine() const { return m_caretLine; }
    // Places the caret (the owner clamps it afterwards).
    void SetCaret(int column, int line);
    void GetSelection(int& anchorColumn, int& anchorLine, int& activeColumn, int& activeLine) const;
    const CRect& GetRect() const { return m_rect; }
    void SetRect(const CRect& rect) { m_rect = rect; }
    bool IsRectFixed() const { return m_rectFixed != 0; }
    void SetRectFixed(bool fixed) { m_rectFixed = fixed ? 1 : 0; }
    bool IsModified() const { return m_modified != 0; }
    // The owner marks a block it changed itself (a lyric syllable ended by
    // a separator) as modified.
    void SetModified(bool modified) { m_modified = modified ? 1 : 0; }
    char GetSeparator() const { return m_separator; }
    void SetSeparator(char separator) { m_separator = separator; }
    CPoint GetAnchorPoint() const { return m_anchorPoint; }
    double GetScale() const { return m_scale; }

private:
    // The selection's ends in text order.
    void OrderedSelection(int& fromColumn, int& fromLine, int& toColumn, int& toLine) const;
    void ClearSelection();
    void ClampPosition(int& column, int& line) const;
    // Caret to the line (clamped), at the column ColumnForLine gives.
    void MoveCaretToLine(int line);
    // The caret after a key: shown at once, blinking from now.
    void RestartBlink();
    // Caret and active end to the position under the point.
    void TrackPoint(CPoint point);

    Clock m_clock;
    std::int64_t m_blinkStart = 0;
    BYTE m_modified = 0;
    CPoint m_anchorPoint;
    CRect m_rect;
    CTextData m_text;
    const CETextStyleMgr* m_pStyles;
    int m_caretColumn = 0;
    int m_caretLine = 0;
    int m_anchorColumn = 0;
    int m_activeColumn = 0;
    int m_anchorLine = 0;
    int m_activeLine = 0;
    double m_scale;
    CWnd* m_pView;
    BYTE m_rectFixed = 0;
    char m_separator = 0;
};

} // namespace ov
