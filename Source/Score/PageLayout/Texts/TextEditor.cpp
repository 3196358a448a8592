/*
 * Edits a text block in place: character, key, mouse and clipboard input changes the block, the
 * caret and a selection held as an anchor and an active end, and Draw shows the result. The
 * selection is empty when its ends are equal, and the caret is a separate position that the
 * editing code keeps in step with the active end. Larger edits are built from small ones, a
 * deletion from repeated backspaces and a paste from typed characters and line breaks. Drawing and
 * hit testing both take their drawer from CreateDrawer, so they measure the text in the same way.
 */
#include "Score/PageLayout/Texts/TextEditor.h"

#include "Mac/MacMFC/App/Clipboard.h"
#include "Mac/MacMFC/GDI/Brush.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/GDI/Pen.h"
#include "Mac/MacMFC/Windows/Wnd.h"
#include "Score/PageLayout/Texts/TextDataDrawer.h"

#include <QElapsedTimer>
#include <QString>

#include <algorithm>

namespace ov {

namespace {

constexpr std::int64_t kTextEditorBlinkNanoseconds = std::int64_t{ CTextEditor::kCaretInterval } * 1'000'000;
constexpr int kTextEditorLyricStyle = 1;
// The three colour bytes are equal, so their order does not matter.
constexpr COLORREF kTextEditorSelectionColour = 0xAAAAAA;

// Counts from the first call in the process, because the timer is a function-local static shared
// by all editors. Only differences between two readings mean anything.
std::int64_t TextEditorMonotonicNow()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return timer.nsecsElapsed();
}

ClipboardState* TextEditorClipboard()
{
    ClipboardCreateState();
    return GetClipboardState();
}

} // namespace

CTextEditor::CTextEditor(int x, int y, double scale, CWnd* view, const CETextStyleMgr* styles, Clock clock)
    : m_clock(clock ? std::move(clock) : Clock(TextEditorMonotonicNow))
    , m_anchorPoint(x, y)
    , m_rect(x, y, x + 100, y + 100)
    , m_pStyles(styles)
    , m_scale(scale)
    , m_pView(view)
{
    // The blink's zero point has to come from the same clock that Draw reads, as Draw divides the
    // difference of the two.
    m_blinkStart = m_clock();
    if (m_pView)
        m_pView->SetTimer(kCaretTimer, kCaretInterval);
}

CTextEditor::~CTextEditor()
{
    if (m_pView)
        m_pView->KillTimer(kCaretTimer);
}

std::unique_ptr<CTextDataDrawer> CTextEditor::CreateDrawer(CDC* dc, const CTextData* text,
                                                           const CETextStyleMgr* styles, double scale, int centred)
{
    return std::make_unique<CTextDataDrawer>(dc, text, styles, scale, centred);
}

// The caret and the selection keep their old positions, which may lie outside the new text. The
// added empty line gives the caret a line to stand on.
void CTextEditor::SetText(const CTextData& text)
{
    m_text = text;
    if (m_text.GetLineCount() == 0)
        m_text.AppendLine(CString());
}

void CTextEditor::SetCaret(int column, int line)
{
    m_caretColumn = column;
    m_caretLine = line;
}

void CTextEditor::GetSelection(int& anchorColumn, int& anchorLine, int& activeColumn, int& activeLine) const
{
    anchorColumn = m_anchorColumn;
    anchorLine = m_anchorLine;
    activeColumn = m_activeColumn;
    activeLine = m_activeLine;
}

// ---- caret ----

int CTextEditor::MoveCaretRight()
{
    return ++m_caretColumn;
}

int CTextEditor::MoveCaretLeft()
{
    return --m_caretColumn;
}

void CTextEditor::ClampPosition(int& column, int& line) const
{
    line = std::clamp(line, 0, std::max(m_text.GetLineCount() - 1, 0));
    column = std::clamp(column, 0, static_cast<int>(m_text.GetLine(line).size()));
}

void CTextEditor::ClampCaret()
{
    ClampPosition(m_caretColumn, m_caretLine);
}

int CTextEditor::ColumnForLine(int oldColumn, int, int)
{
    return oldColumn;
}

// The first clamp makes the line valid before ColumnForLine sees it, but may also shorten the
// column, so the old column is passed from the saved copy. The second clamp fits the returned
// column to the new line. Callers may pass -1 or one line too many.
void CTextEditor::MoveCaretToLine(int line)
{
    const int oldColumn = m_caretColumn;
    const int oldLine = m_caretLine;
    m_caretLine = line;
    ClampCaret();
    m_caretColumn = ColumnForLine(oldColumn, oldLine, m_caretLine);
    ClampCaret();
}

bool CTextEditor::IsAtStart() const
{
    return m_caretColumn == 0 && m_caretLine == 0;
}

bool CTextEditor::IsAtEnd() const
{
    return m_caretLine == m_text.GetLineCount() - 1
        && m_caretColumn == static_cast<int>(m_text.GetLine(m_caretLine).size());
}

// ---- selection ----

bool CTextEditor::HasSelection() const
{
    return m_anchorColumn != m_activeColumn || m_anchorLine != m_activeLine;
}

void CTextEditor::ClearSelection()
{
    m_anchorColumn = m_activeColumn = m_anchorLine = m_activeLine = 0;
}

void CTextEditor::OrderedSelection(int& fromColumn, int& fromLine, int& toColumn, int& toLine) const
{
    const bool anchorFirst
        = m_anchorLine < m_activeLine || (m_anchorLine == m_activeLine && m_anchorColumn <= m_activeColumn);
    fromColumn = anchorFirst ? m_anchorColumn : m_activeColumn;
    fromLine = anchorFirst ? m_anchorLine : m_activeLine;
    toColumn = anchorFirst ? m_activeColumn : m_anchorColumn;
    toLine = anchorFirst ? m_activeLine : m_anchorLine;
}

// Puts the caret at the later end and backspaces until it meets the earlier one. For "ab", "cd"
// selected from (1, 0) to (1, 1), it erases c, joins the lines to "abd", then erases b, leaving
// "ad" with the caret at (1, 0).
void CTextEditor::DeleteSelection()
{
    int fromColumn = 0;
    int fromLine = 0;
    int toColumn = 0;
    int toLine = 0;
    OrderedSelection(fromColumn, fromLine, toColumn, toLine);
    // Ends outside the text would never be reached by the caret.
    ClampPosition(fromColumn, fromLine);
    ClampPosition(toColumn, toLine);
    m_anchorColumn = fromColumn;
    m_anchorLine = fromLine;
    m_caretColumn = m_activeColumn = toColumn;
    m_caretLine = m_activeLine = toLine;
    while (HasSelection()) {
        const int column = m_caretColumn;
        const int line = m_caretLine;
        // Forced, because an unforced Backspace would see the selection and call DeleteSelection
        // again without end.
        Backspace(true);
        m_activeColumn = m_caretColumn;
        m_activeLine = m_caretLine;
        // A backspace that moved nothing would repeat for ever, so the loop gives up.
        if (column == m_caretColumn && line == m_caretLine)
            break;
    }
    m_modified = 1;
}

// ---- editing ----

void CTextEditor::Backspace(bool force)
{
    m_modified = 1;
    if (force || !HasSelection()) {
        if (m_caretColumn > 0) {
            --m_caretColumn;
            m_text.EraseChar(m_caretColumn, m_caretLine);
        } else if (m_caretLine > 0) {
            --m_caretLine;
            // The length is taken before the join, so the caret lands on the seam between the two
            // lines.
            m_caretColumn = static_cast<int>(m_text.GetLine(m_caretLine).size());
            m_text.JoinWithNext(m_caretLine);
        }
    } else {
        DeleteSelection();
    }
    ClampCaret();
}

void CTextEditor::Delete()
{
    m_modified = 1;
    if (HasSelection()) {
        DeleteSelection();
    } else if (m_caretColumn < static_cast<int>(m_text.GetLine(m_caretLine).size())) {
        // The caret stays where it is, since the text after it moves up to it.
        m_text.EraseChar(m_caretColumn, m_caretLine);
    } else if (m_caretLine + 1 < m_text.GetLineCount()) {
        m_text.JoinWithNext(m_caretLine);
    }
    ClampCaret();
}

void CTextEditor::NewLine()
{
    m_modified = 1;
    if (HasSelection())
        DeleteSelection();
    // Any selection is gone by now and the caret stands where it began, so the split falls there.
    m_text.SplitLine(m_caretColumn, m_caretLine);
    m_caretColumn = 0;
    ++m_caretLine;
    ClampCaret();
}

bool CTextEditor::OnChar(char32_t code, bool force)
{
    if (!force && (code < 32 || code == 127))
        return false;
    if (HasSelection())
        DeleteSelection();
    m_modified = 1;
    m_text.InsertChar(m_caretColumn, m_caretLine, code);
    MoveCaretRight();
    ClampCaret();
    return true;
}

// ---- clipboard ----

CString CTextEditor::GetSelectedText() const
{
    int fromColumn = 0;
    int fromLine = 0;
    int toColumn = 0;
    int toLine = 0;
    OrderedSelection(fromColumn, fromLine, toColumn, toLine);
    std::u32string selected;
    for (int line = fromLine; line <= toLine && line < m_text.GetLineCount(); ++line) {
        const std::u32string text = m_text.GetLine(line);
        const int length = static_cast<int>(text.size());
        // Each line contributes the columns from first up to but not including last. With "abc"
        // and "de", a selection from (1, 0) to (1, 1) gives "bc", a line feed and "d". Using first
        // as the lower limit of last keeps the substring length from going negative.
        const int first = line == fromLine ? std::clamp(fromColumn, 0, length) : 0;
        const int last = line == toLine ? std::clamp(toColumn, first, length) : length;
        if (line > fromLine)
            selected += U'\n';
        selected += text.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first));
    }
    return CString(Ucs4ToUtf8(selected));
}

void CTextEditor::Copy()
{
    if (!HasSelection())
        return;
    const QString text = GetSelectedText().ToQString();
    ClipboardSetText(TextEditorClipboard(), &text);
}

void CTextEditor::Cut()
{
    if (!HasSelection())
        return;
    // The copy has to come first, as it reads the text that the deletion removes.
    Copy();
    DeleteSelection();
}

void CTextEditor::Paste()
{
    const std::unique_ptr<QString> text = ClipboardGetText(TextEditorClipboard());
    if (!text)
        return;
    // toUcs4 turns a surrogate pair into one code point, which then fills one column. Carriage
    // returns and tabs are dropped, so a CR LF pair makes a single line break. An existing
    // selection is removed by the first code inserted, and the rest follow the caret.
    for (const uint code : text->toUcs4()) {
        if (code == '\n')
            NewLine();
        else if (code >= 32 && code != 127)
            OnChar(code, false);
    }
}

// ---- mouse ----

void CTextEditor::TrackPoint(CPoint point)
{
    CDC ownDC;
    CDC* dc = m_pView ? m_pView->GetDC() : nullptr;
    {
        // The inner block destroys the drawer before the context it points to is released.
        const std::unique_ptr<CTextDataDrawer> drawer
            = CreateDrawer(dc ? dc : &ownDC, &m_text, m_pStyles, m_scale, 0);
        drawer->HitTest(point.x - m_rect.left, point.y - m_rect.top, m_caretColumn, m_caretLine);
    }
    if (dc)
        m_pView->ReleaseDC(dc);
    // HitTest can return column -1 or a line beyond the block.
    ClampCaret();
    m_activeColumn = m_caretColumn;
    m_activeLine = m_caretLine;
}

bool CTextEditor::OnMouseDown(CPoint point, bool startSelection)
{
    if (!m_rect.PtInRect(point))
        return false;
    TrackPoint(point);
    // With startSelection both ends meet at the caret and the selection is empty. Without it the
    // old anchor stays, so the click extends the selection from there.
    if (startSelection) {
        m_anchorColumn = m_caretColumn;
        m_anchorLine = m_caretLine;
    }
    return true;
}

void CTextEditor::OnMouseMove(CPoint point, UINT flags)
{
    if ((flags & 1) != 0 && m_rect.PtInRect(point))
        TrackPoint(point);
}

// ---- drawing ----

void CTextEditor::Draw(CDC* dc, bool showCaret)
{
    const std::unique_ptr<CTextDataDrawer> drawer = CreateDrawer(dc, &m_text, m_pStyles, m_scale, 0);
    if (!m_rectFixed) {
        const int width = drawer->GetBlockWidth();
        // A lyric block is centred again at each fit: opened at x = 200 with a width of 40, it
        // runs from 180 to 225, including the 5 spare units on the right.
        if (m_text.GetStyle() == kTextEditorLyricStyle)
            m_rect.left = m_anchorPoint.x - width / 2;
        m_rect.right = m_rect.left + width + 5;
        m_rect.bottom = m_rect.top + drawer->GetBlockHeight();
    }
    // The selection is painted before the text, which would otherwise be covered by the filled
    // boxes.
    if (HasSelection()) {
        int fromColumn = 0;
        int fromLine = 0;
        int toColumn = 0;
        int toLine = 0;
        OrderedSelection(fromColumn, fromLine, toColumn, toLine);
        CBrush brush(kTextEditorSelectionColour);
        CPen pen(PS_SOLID, 0, kTextEditorSelectionColour);
        CBrush* previousBrush = dc->SelectBrush(&brush);
        CPen* previousPen = dc->SelectPen(&pen);
        drawer->DrawSelection(dc, m_rect.left, m_rect.top, fromColumn, fromLine, toColumn, toLine);
        dc->SelectBrush(previousBrush);
        dc->SelectPen(previousPen);
    }
    drawer->Draw(m_rect.left, m_rect.top);
    if (showCaret) {
        // Whole 500 ms steps since the last restart: at 300 ms the phase is 0 and the caret shows,
        // at 700 ms it is 1 and the caret is hidden, at 1200 ms it is 2 and shows again.
        const std::int64_t phase = (m_clock() - m_blinkStart) / kTextEditorBlinkNanoseconds;
        if (phase % 2 == 0)
            drawer->DrawCaret(m_rect.left, m_rect.top, m_caretColumn, m_caretLine, true);
    }
}

void CTextEditor::RestartBlink()
{
    // Lets the next Draw fit the rectangle to the text again, even if the owner had fixed it.
    m_rectFixed = 0;
    m_blinkStart = m_clock();
    if (m_pView)
        m_pView->SetTimer(kCaretTimer, kCaretInterval);
}

} // namespace ov
