/*
 * Turns a virtual key into a caret move or an edit, then settles the selection and restarts the
 * blink. The selection is settled last because the editing keys must still find it when they run.
 */
#include "Score/PageLayout/Texts/TextEditor.h"

namespace ov {

namespace {

// Windows virtual-key codes the editor acts on.
enum TextEditorKey : UINT {
    kTextKeyBackspace = 8,
    kTextKeyReturn = 13,
    kTextKeyPageUp = 33,
    kTextKeyPageDown = 34,
    kTextKeyEnd = 35,
    kTextKeyHome = 36,
    kTextKeyLeft = 37,
    kTextKeyUp = 38,
    kTextKeyRight = 39,
    kTextKeyDown = 40,
    kTextKeyDelete = 46,
};

} // namespace

bool CTextEditor::OnKeyDown(UINT virtualKey, bool shift)
{
    // The anchor is planted before the key moves the caret, so the selection starts at the old
    // position.
    if (shift && !HasSelection()) {
        m_anchorColumn = m_activeColumn = m_caretColumn;
        m_anchorLine = m_activeLine = m_caretLine;
    }
    const int lineLength = static_cast<int>(m_text.GetLine(m_caretLine).size());
    bool known = true;
    switch (virtualKey) {
    case kTextKeyBackspace:
        Backspace(false);
        break;
    case kTextKeyReturn:
        NewLine();
        break;
    case kTextKeyPageUp:
        MoveCaretToLine(0);
        break;
    case kTextKeyPageDown:
        MoveCaretToLine(m_text.GetLineCount() - 1);
        break;
    case kTextKeyEnd:
        m_caretColumn = lineLength;
        break;
    case kTextKeyHome:
        m_caretColumn = 0;
        break;
    case kTextKeyLeft:
        // At column 0 the caret wraps to the end of the previous line; at the very start the clamp
        // undoes the step.
        if (m_caretColumn == 0 && m_caretLine > 0) {
            --m_caretLine;
            m_caretColumn = static_cast<int>(m_text.GetLine(m_caretLine).size());
        } else {
            MoveCaretLeft();
            ClampCaret();
        }
        break;
    case kTextKeyUp:
        MoveCaretToLine(m_caretLine - 1);
        break;
    case kTextKeyRight:
        // Past the line's end the caret wraps to the next line's start, except on the last line.
        if (m_caretColumn >= lineLength && m_caretLine < m_text.GetLineCount() - 1) {
            ++m_caretLine;
            m_caretColumn = 0;
        } else {
            MoveCaretRight();
            ClampCaret();
        }
        break;
    case kTextKeyDown:
        MoveCaretToLine(m_caretLine + 1);
        break;
    case kTextKeyDelete:
        Delete();
        break;
    default:
        known = false;
        break;
    }
    if (shift) {
        m_activeColumn = m_caretColumn;
        m_activeLine = m_caretLine;
    } else if (known) {
        // Keys outside the table leave the selection alone, so pressing a modifier key does not
        // lose it.
        ClearSelection();
    }
    RestartBlink();
    return true;
}

} // namespace ov
