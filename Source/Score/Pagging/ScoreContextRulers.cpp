// ScoreContext: the handles of the view's two rulers. The context fills
// them from the current page, line and rows, and turns a dragged handle
// into one step "Change position" on the indents, the name position, the
// header bands, the distances between the rows, a row's line spacing or
// the page template's extra distances.

#include "Score/Pagging/ScoreContext.h"

#include "QtKit/Views/ViewRuler.h"
#include "Score/ModelOperations/PartOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Drawing/DrawSettings.h"
#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/PageLayout/Pages/Justifier.h"
#include "Score/Pagging/LineFormatTasks.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Pagging/ScoreContextView.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"

#include <algorithm>
#include <memory>

namespace ov {

namespace {

// Places handles on the two rulers and turns a dragged one back into a layout change. Filling and
// dragging are inverse to each other: a marker's position is built from margins, bands and
// distances, and the drag subtracts the same terms to recover the one value that changes, so both
// sides must be altered together. A drag runs as one recorder step that also covers the new layout
// and the measuring of the pages. The helpers for row gaps and page margins record into that open
// step and rely on the checks made before it.
constexpr UINT kRulersChangePositionStep = 44134; // "Change position"
constexpr UINT kRulersPartNamesSetting = 8240;   // document: "Show part names:"
constexpr int kRulersPartNamesDefault = 5;
// A handle id carries its kind in the second byte and a row index in the lowest one.
constexpr int kRulersKindMask = 0xFF00;
constexpr int kRulersIndexMask = 0xFF;
// The part values that place the title and the composer line.
constexpr int kRulersTitleParam = 2;
constexpr int kRulersComposerParam = 3;
// Line spacing never shrinks below two layout units.
constexpr int kRulersSmallestSpacing = 2;
constexpr int kRulersSpacingFloor = 3;
// The staff-step bit both steps are taken with.
constexpr int kRulersStepBit = 0x80000;

// The row handles' colours (0x00BBGGRR): red for the top and the distance
// below, blue for the bottom line.
constexpr COLORREF kRulersRedFill = 0x0000FF;
constexpr COLORREF kRulersRedDark = 0x000033;
constexpr COLORREF kRulersRedLight = 0xCCCCFF;
constexpr COLORREF kRulersBlueFill = 0xFF0000;
constexpr COLORREF kRulersBlueDark = 0x330000;
constexpr COLORREF kRulersBlueLight = 0xFFCCCC;

// Whether the name-position handle shows on the line: on every line for
// setting 0, 2 or 4, on the part's first line only for 1 or 3.
bool RulersShowNameHandle(int partNames, const CENFSystem& line)
{
    if (partNames == 0 || partNames == 2 || partNames == 4)
        return true;
    // Other settings show no handle, among them 5, the default used when the setting is read.
    return (partNames == 1 || partNames == 3) && line.IsFirstOfPart();
}

} // namespace

void ScoreContext::FillRulers(CViewRuler& vertical, CViewRuler& horizontal)
{
    RefreshIfStale();
    // Leaving before the markers are cleared keeps those already on the rulers; the return further
    // down leaves both rulers empty.
    if (m_pView->ArePageImagesShown())
        return;
    vertical.ClearMarkers();
    horizontal.ClearMarkers();
    if (m_rendering || m_pPage == nullptr || m_pPart == nullptr)
        return;
    const CPageTemplate& format = m_pPage->GetTemplate();
    if (m_pView->IsPreviewShown()) {
        // In the preview the margins are offered as handles just for pages fitted to the paper.
        // Right and bottom are measured from the far edge: a height of 1000 with a bottom margin
        // of 80 puts the handle at 920.
        if (m_pPart->GetPageTemplates().GetPageMode() != CPageTemplateList::kFitToPaper)
            return;
        vertical.AddMarker(format.topMargin, kHandleTopMargin, true, false);
        vertical.AddMarker(format.height - format.bottomMargin, kHandleBottomMargin, true, false);
        horizontal.AddMarker(format.leftMargin, kHandleLeftMargin, true, false);
        horizontal.AddMarker(format.width - format.rightMargin, kHandleRightMargin, true, false);
        return;
    }
    // The hand and zoom tools show no handles, and without a current line there is nothing to
    // measure from.
    if ((GetPaletteManager().GetModeFlags() & (kModeHandTool | kModeZoom)) != 0 || m_pSystemLine == nullptr)
        return;
    const CENFSystem& line = *m_pSystemLine;
    horizontal.AddMarker(format.leftMargin + line.GetLeftIndent(), kHandleLeftIndent, true, false);
    horizontal.AddMarker(format.width - format.rightMargin - line.GetRightIndent(), kHandleRightIndent, true, false);
    const int partNames =
        CDrawSettings(m_pScore->GetDocumentProperties()).Int(kRulersPartNamesSetting, kRulersPartNamesDefault);
    if (RulersShowNameHandle(partNames, line))
        horizontal.AddMarker(format.leftMargin + line.GetNamePosition(), kHandleNamePosition, false, false);
    const int titleBand = m_pPage->GetTitleBand();
    const int composerBand = m_pPage->GetComposerBand();
    if (titleBand > 0)
        vertical.AddMarker(m_pPart->GetParam(kRulersTitleParam) + format.topMargin + titleBand, kHandleTitle, false,
                           true);
    // The composer band lies below the title band, so its marker includes both heights. MoveHandle
    // takes off the same two.
    if (composerBand > 0)
        vertical.AddMarker(m_pPart->GetParam(kRulersComposerParam) + titleBand + format.topMargin + composerBand,
                           kHandleComposer, false, true);
    vertical.AddMarker(line.GetStaffAreaTop(), kHandleStaffArea, true, true);
    // The index is added to the handle's kind, so it has to fit the low byte; rows beyond index
    // 255 get no handles.
    for (int index = 0; index < line.GetRowCount() && index <= kRulersIndexMask; ++index) {
        const CENFStaff* row = line.GetRow(index);
        const int top = line.GetRowTop(row);
        const int bottom = top + row->GetHeight();
        vertical.AddColouredMarker(top, kHandleRowTop + index, true, false, kRulersRedFill, kRulersRedDark,
                                   kRulersRedLight);
        vertical.AddColouredMarker(bottom, kHandleRowBottom + index, false, false, kRulersBlueFill, kRulersBlueDark,
                                   kRulersBlueLight);
        // The distance below has a handle of its own on the last row only. Between two rows it is
        // changed through the lower row's top handle.
        if (index == line.GetRowCount() - 1)
            vertical.AddColouredMarker(bottom + row->GetSpaceBelow(), kHandleLastRowBelow + index, true, false,
                                       kRulersRedFill, kRulersRedDark, kRulersRedLight);
    }
}

// Applies the drag of one handle to the given layout position. The refresh comes first, since the
// line, row and page read below must belong to the current layout.
void ScoreContext::MoveHandle(int id, int position)
{
    RefreshIfStale();
    if (m_pRecorder == nullptr || m_pPart == nullptr || m_pPage == nullptr || m_pSystemLine == nullptr)
        return;
    // The id of the fourth row's top handle, kHandleRowTop + 3, splits into kHandleRowTop and
    // index 3.
    const int kind = id & kRulersKindMask;
    const int index = id & kRulersIndexMask;
    const CPageTemplate format = m_pPage->GetTemplate();
    // This may be null, so the cases that use it test it. Handles without a row leave it unused.
    CENFStaff* row = m_pSystemLine->GetRow(index);
    m_pRecorder->Begin(kRulersChangePositionStep);
    switch (kind) {
    case kHandleLeftIndent:
        RunLeftIndentDrag(*this, position);
        break;
    case kHandleRightIndent:
        RunRightIndentDrag(*this, position);
        break;
    case kHandleNamePosition:
        m_pSystemLine->SetNamePositionAll(*m_pRecorder, position - format.leftMargin);
        break;
    case kHandleStaffArea:
        m_pSystemLine->SetExtraDistanceAll(*m_pRecorder, position - m_pSystemLine->GetTop());
        break;
    case kHandleRowTop:
        MoveRowGap(index, position);
        break;
    case kHandleRowBottom:
        if (row != nullptr) {
            const int steps = (row->GetTopStep() | kRulersStepBit) - (row->GetBottomStep() | kRulersStepBit);
            // Also guards the division below.
            if (steps > 0) {
                // Two steps make up one line spacing, hence the factor 2. With 8 steps and the
                // handle 40 below the row's top the spacing is 40 * 2 / 8 = 10. Dragged to 11 it
                // comes to 22 / 8 = 2, which is under the floor and becomes the smallest spacing,
                // as does a position above the top.
                const int spacing = (position - m_pSystemLine->GetRowTop(row)) * 2 / steps;
                row->SetLineSpacing(*m_pRecorder, spacing < kRulersSpacingFloor ? kRulersSmallestSpacing : spacing);
            }
        }
        break;
    case kHandleLastRowBelow:
        // Undoes the marker's sum: with the row's top at 300, a height of 40 and the handle at 365
        // the distance is 25. A handle pulled into the row gives 0.
        if (row != nullptr)
            row->SetDistanceBelow(*m_pRecorder,
                                  std::max(position - m_pSystemLine->GetRowTop(row) - row->GetHeight(), 0));
        break;
    case kHandleTopMargin:
    case kHandleBottomMargin:
    case kHandleLeftMargin:
    case kHandleRightMargin:
        MoveTemplateHandle(kind, position);
        break;
    case kHandleTitle:
        m_pPart->SetParam(*m_pRecorder, kRulersTitleParam,
                          position - m_pPage->GetTitleBand() - format.topMargin);
        break;
    case kHandleComposer:
        m_pPart->SetParam(*m_pRecorder, kRulersComposerParam,
                          position - m_pPage->GetComposerBand() - m_pPage->GetTitleBand() - format.topMargin);
        break;
    default:
        break;
    }
    // Cleared through the recorder, so undoing the drag restores this value too.
    if (m_pScore->GetParam(CScore::kRecognisedLayoutParam) != 0)
        m_pScore->SetParam(*m_pRecorder, CScore::kRecognisedLayoutParam, 0);
    // The new layout replaces pages and rows, so the row fetched above must not be used from here
    // on. The refresh picks up the new page before the pages are measured, and the step closes
    // last to take in all of it.
    m_pPart->Relayout();
    RefreshIfStale();
    RemeasurePartPages();
    m_pRecorder->End();
}

void ScoreContext::MoveRowGap(int index, int position)
{
    CENFStaff* row = m_pSystemLine->GetRow(index);
    if (row == nullptr)
        return;
    // Measures from the upper edge of the space above the row to the handle. With the row's top at
    // 300, 40 above it and the handle at 310, this is 310 - 260 = 50.
    const int above = position - (m_pSystemLine->GetRowTop(row) - row->GetSpaceAbove());
    if (index == 0) {
        row->SetDistanceAbove(*m_pRecorder, std::max(above, 0));
        return;
    }
    CENFStaff* previous = m_pSystemLine->GetRow(index - 1);
    // The whole gap is shared evenly between the two rows. With 50 from above and 30 below the
    // previous row, both get 40. An odd total loses one unit, and a handle dragged past the
    // previous row closes the gap to 0.
    const int half = std::max(above + previous->GetSpaceBelow(), 0) / 2;
    previous->SetDistanceBelow(*m_pRecorder, half);
    row->SetDistanceAbove(*m_pRecorder, half);
}

void ScoreContext::MoveTemplateHandle(int kind, int position)
{
    // Copied: the justifier lays the part out, which makes the pages anew.
    const CPageTemplate format = m_pPage->GetTemplate();
    // Read before the justifier runs, for the same reason as the template.
    const int page = m_pPage->GetPageIndex();
    // The list is a copy that is changed here and put in place by the recorded operation, so the
    // part's own templates stay untouched until then.
    CPageTemplateList templates = m_pPart->GetPageTemplates();
    const bool sides = kind == kHandleLeftMargin || kind == kHandleRightMargin;
    std::unique_ptr<CJustifier> justifier;
    // Side margins change the width of the lines, so the present layout is recorded before the
    // change and applied after it when the setting asks for this. Top and bottom margins skip it.
    if (sides && CDrawSettings(m_pScore->GetDocumentProperties()).Bool(kMinimizeReformattingSetting, true)) {
        justifier = std::make_unique<CJustifier>(nullptr, *m_pPart);
        justifier->Record(true);
        RefreshIfStale();
    }
    switch (kind) {
    case kHandleTopMargin:
        templates.AddToExtraTop(page, position - format.topMargin);
        break;
    case kHandleBottomMargin:
        // A handle moved up from 920 to 900 on a page 1000 high with a margin of 80 adds 1000 - 80
        // - 900 = 20. Moving it down gives a negative amount and shrinks the margin.
        templates.AddToExtraBottom(page, format.height - format.bottomMargin - position);
        break;
    case kHandleLeftMargin:
        templates.AddToExtraLeft(page, position - format.leftMargin);
        break;
    // MoveHandle passes four kinds, so this is the right margin.
    default:
        templates.AddToExtraRight(page, format.width - format.rightMargin - position);
        break;
    }
    m_pRecorder->Perform(std::make_unique<COpPartPageTemplates>(*m_pPart, templates));
    // Has to follow the template change, since it works on the layout with the new widths.
    if (justifier)
        justifier->Apply(*m_pRecorder);
}

void ScoreContext::RemeasurePartPages()
{
    // The pages are measured according to whether hidden symbols are being shown, so the palette's
    // mode is passed along.
    m_pPart->RemeasurePages((GetPaletteManager().GetModeFlags() & kModeHiddenSymbols) != 0);
}

} // namespace ov
