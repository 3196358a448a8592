/*
 * Draws and erases a note head under the mouse by painting the same figure twice. Show and Hide
 * both go through Draw, Show with the new position and Hide with the previous one, each with its
 * own skip counter. AdvancePosition must follow a Show, and the next Hide needs the same row, rowX
 * and snapping, or the second figure misses the first and leaves a trace.
 */
#include "Score/Pagging/Insert/NoteEntryGuide.h"

#include "Mac/MacMFC/GDI/DC.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"

namespace ov {

namespace {

// Exclusive-or with this grey turns white 0xFFFFFF into 0x7F7F7F, and a second pass gives 0xFFFFFF
// back.
constexpr COLORREF kGuideGrey = 0x808080;
// How far beyond the staff (in steps) the guide is still shown.
constexpr int kGuideMargin = 11;
constexpr int kGuideNoNoteLowest = 0xFFFF;

} // namespace

CNoteEntryGuide::CNoteEntryGuide(CScoreDrawContext* context) : m_pContext(context)
{
    Reset();
}

void CNoteEntryGuide::Reset()
{
    m_hideSkip = 1;
    m_showSkip = 0;
    m_visible = false;
}

void CNoteEntryGuide::SetNewPosition(CPoint device, CPoint layout)
{
    m_newDevice = device;
    m_newLayout = layout;
}

void CNoteEntryGuide::AdvancePosition()
{
    m_previousDevice = m_newDevice;
    m_previousLayout = m_newLayout;
}

void CNoteEntryGuide::Show(CDC* dc, int rowX, const CENFStaff* row, bool snapToLines)
{
    Draw(dc, rowX, row, snapToLines, m_newDevice, m_newLayout, m_showSkip, true);
}

void CNoteEntryGuide::Hide(CDC* dc, int rowX, const CENFStaff* row, bool snapToLines)
{
    Draw(dc, rowX, row, snapToLines, m_previousDevice, m_previousLayout, m_hideSkip, false);
}

void CNoteEntryGuide::Draw(CDC* dc, int rowX, const CENFStaff* row, bool snapToLines, CPoint device, CPoint layout,
                           int& skip, bool show)
{
    if (!m_pContext || !dc)
        return;
    m_pContext->BeginPaint(dc, false, false);
    if (m_visible) {
        m_pContext->SetStaffRow(row);
        m_pContext->SetOriginToStaff();
        const int step = snapToLines ? m_pContext->YToLineStep(device.y)
                                     : m_pContext->YToStep(device.y, false, CScoreDrawContext::kRowSelf);
        // Hide works at the older position and must not overwrite the step of the last Show.
        if (show)
            m_lastStep = step;
        const CScoreDrawContext::StaffRow* record = m_pContext->GetSelectedRow();
        // A pending skip is used up only while the guide is visible.
        if (skip > 0) {
            --skip;
        } else if (record) {
            const int margin = snapToLines ? 0 : kGuideMargin;
            // The step is a code in the own row, so the limits need the same selector before they
            // can be compared.
            const int low = (record->bottomStep | CScoreDrawContext::kRowSelf) - margin;
            const int high = (record->topStep | CScoreDrawContext::kRowSelf) + margin;
            if (step >= low && step <= high) {
                // The origin is at the staff, so x counts from the row's left end.
                const int x = layout.x - rowX;
                m_pContext->PushDrawMode(R2_XORPEN);
                m_pContext->PushBrush(kGuideGrey);
                m_pContext->PushPen(kGuideGrey, 0, PS_SOLID);
                if (!snapToLines)
                    m_pContext->DrawLedgerLines(x, step, step, kGuideNoNoteLowest, 0, 0, record->bottomStep,
                                                record->topStep);
                m_pContext->DrawCursorNoteHead(x, step);
                m_pContext->PopPens(1);
                m_pContext->PopBrushes(1);
                m_pContext->PopDrawModes(1);
            } else {
                skip = 0;
            }
        }
    }
    // Reached with the guide hidden too, so that BeginPaint has its match.
    m_pContext->EndPaint();
}

} // namespace ov
