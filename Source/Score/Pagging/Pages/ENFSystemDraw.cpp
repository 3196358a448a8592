// CENFSystem: registering the line's rows in the drawing context and
// drawing the line: brackets, braces, staff names, rows, boxes and overlays.

#include "Score/PageLayout/Pages/ENFSystem.h"

#include "Mac/MacMFC/Collections/String.h"
#include "Score/PageLayout/Drawing/DrawSettings.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/PageViewState.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/PageLayout/Pages/StaffPositionRecord.h"
#include "Score/Staves/Staff.h"

namespace ov {

namespace {

// Document settings: "Show part names:" and whether lyrics are shown.
constexpr UINT kEnfSystemPartNames = 8240;
constexpr UINT kEnfSystemLyrics = 8247;
// Zero stands for shown, so the setting must be compared with this value and not tested as a plain
// flag.
constexpr int kEnfSystemLyricsShown = 0;

// These values are compared directly with the number read from the document settings, so they must
// not be renumbered.
enum EEnfSystemPartNames {
    kEnfSystemNamesAndAbbreviations = 0,
    kEnfSystemNamesOnly = 1,
    kEnfSystemAbbreviationsOnly = 2,
    kEnfSystemAbbreviateFirstOnly = 3,
    kEnfSystemPartNumbers = 4,
    kEnfSystemNoNames = 5,
};

// Matches a row at the start, inside or at the end of a bracket.
constexpr DWORD kEnfSystemAnyBracket = CENFStaff::kInBracket | CENFStaff::kBracketFirst | CENFStaff::kBracketLast;

} // namespace

// Passes the rows to the context from top to bottom, moving its running height past the line's own
// distances. The line distance is added both before and after the rows, and GetRowTop counts the
// leading one in the same way. The staff positions are rebuilt at the end from the same rows.
void CENFSystem::RegisterRows(CScoreDrawContext& dc)
{
    dc.AdvanceRunningY(m_extraDistance + m_lineDistance);
    const int count = GetRowCount();
    for (int index = 0; index < count; ++index) {
        const CENFStaff& row = *m_rows[static_cast<std::size_t>(index)];
        CScoreDrawContext::OssiaRanges ranges;
        ranges.reserve(row.GetOssiaRanges().size());
        for (const CENFStaff::OssiaRange& range : row.GetOssiaRanges())
            ranges.emplace_back(range.from, range.to);
        const DWORD flags = row.GetFlags();
        // The join flags are stored as prohibitions, so they are inverted here: a row without
        // kNoJoinAbove may join the row above.
        dc.AddStaffRow(row.GetStaffIndex(), &row, m_leftIndent, row.GetSpaceAbove(), row.GetLineSpacing(),
                       row.GetSpaceBelow(), count, (flags & CENFStaff::kNoJoinAbove) == 0,
                       (flags & CENFStaff::kNoJoinBelow) == 0, index == 0, index == count - 1, row.IsOssia(), ranges,
                       row.GetTopStep(), row.GetBottomStep());
    }
    dc.AdvanceRunningY(m_lineDistance);
    BuildStaffPositions();
}

// Draws in layers, from brackets and names through the rows to boxes, overlays and editing marks.
// The view may be null, in which case the overlays and editing marks are left out. The return for
// an empty line comes before BeginDraw, so that every BeginDraw is matched by EndDraw and the
// later uses of the first and last row are valid.
void CENFSystem::Draw(CScoreDrawContext& dc, IPageViewState* view, const CRect* clip)
{
    if (m_rows.empty())
        return;
    dc.BeginDraw(CScoreDrawContext::kStateActiveRow, -1, 0);
    // Brackets and names are drawn before the origin moves by the left indent; what follows is
    // placed relative to the indented origin.
    DrawBrackets(dc);
    DrawStaffNames(dc);
    dc.PushOrigin();
    dc.MoveOrigin(m_leftIndent);
    for (const auto& row : m_rows)
        row->Draw(dc, view, m_columns);

    const bool lyricsShown =
        CDrawSettings(dc.GetDocumentSettings()).Int(kEnfSystemLyrics, kEnfSystemLyricsShown) == kEnfSystemLyricsShown;
    // A second pass, so that boxes and overlays of one row are drawn after the staves of all rows
    // and are not covered by a later row.
    for (const auto& row : m_rows) {
        row->DrawBoxes(dc, view, clip);
        if (lyricsShown)
            row->DrawVerticalEvents(dc);
        if (view != nullptr && view->IsVelocityViewOn())
            view->DrawVelocityOverlay(dc, *row);
    }
    if (view != nullptr && view->IsTempoViewOn()) {
        if (CENFStaff* tempoRow = GetFirstNormalRow()) {
            const CENFSystem* previous = GetPreviousSystem();
            // The previous line's first normal row goes along when there is one; the first line
            // passes null.
            view->DrawTempoOverlay(dc, *tempoRow, previous != nullptr ? previous->GetFirstNormalRow() : nullptr);
        }
    }
    m_rows.back()->DrawBarlineBoxes(dc, clip);

    // Handles and staff markers appear in the view's current line alone. The current row is also
    // checked against this line, as the view keeps the two separately.
    if (view != nullptr && view->GetCurrentLine() == this) {
        CENFStaff* current = view->GetCurrentRow();
        if ((view->GetToolBits() & IPageViewState::kToolShapeEditing) != 0 && current != nullptr
            && current->GetLine() == this)
            current->DrawHandles(dc);
        if ((view->GetToolBits() & IPageViewState::kToolStaffProperties) != 0)
            DrawStaffMarkers(dc);
    }
    dc.PopOrigin();
    dc.EndDraw(1);
}

// One pass over the rows pairs the first and last flags. With the first flag on row 1 and the last
// flag on row 3, one bracket spans rows 1 to 3. A last flag without a first gives a bracket or
// brace on that single row, and a first flag without a last draws nothing.
void CENFSystem::DrawBrackets(CScoreDrawContext& dc) const
{
    const CENFStaff* bracketStart = nullptr;
    std::size_t braceStart = 0;
    bool braceOpen = false;
    for (std::size_t index = 0; index < m_rows.size(); ++index) {
        const CENFStaff* row = m_rows[index].get();
        const DWORD flags = row->GetFlags();
        if ((flags & CENFStaff::kBracketFirst) != 0)
            bracketStart = row;
        if ((flags & CENFStaff::kBracketLast) != 0) {
            dc.DrawBracketForStaves(bracketStart != nullptr ? bracketStart : row, row);
            bracketStart = nullptr;
        }
        if ((flags & CENFStaff::kBraceFirst) != 0) {
            // The brace keeps an index instead of a row pointer, because its rows are gone through
            // again when it closes.
            braceStart = index;
            braceOpen = true;
        }
        if ((flags & CENFStaff::kBraceLast) != 0) {
            const std::size_t first = braceOpen ? braceStart : index;
            bool bracketed = false;
            // One bracketed row anywhere within the brace is enough to mark the whole brace as
            // bracketed for DrawBrace.
            for (std::size_t inner = first; inner <= index; ++inner)
                bracketed = bracketed || (m_rows[inner]->GetFlags() & kEnfSystemAnyBracket) != 0;
            dc.DrawBrace(m_rows[first].get(), row, bracketed);
            braceOpen = false;
        }
    }
}

// Chooses one form of text for the whole line from the document setting and from whether the line
// opens the part. With setting 0, the first line gets full names and the later lines get
// abbreviations. An unknown setting draws nothing.
void CENFSystem::DrawStaffNames(CScoreDrawContext& dc) const
{
    const int setting = CDrawSettings(dc.GetDocumentSettings()).Int(kEnfSystemPartNames, kEnfSystemNoNames);
    const bool firstOfPart = IsFirstOfPart();
    enum { kNone, kName, kAbbreviation, kNumber } form = kNone;
    switch (setting) {
    case kEnfSystemNamesAndAbbreviations:
        form = firstOfPart ? kName : kAbbreviation;
        break;
    case kEnfSystemNamesOnly:
        form = firstOfPart ? kName : kNone;
        break;
    case kEnfSystemAbbreviationsOnly:
        form = kAbbreviation;
        break;
    case kEnfSystemAbbreviateFirstOnly:
        form = firstOfPart ? kAbbreviation : kNone;
        break;
    case kEnfSystemPartNumbers:
        form = kNumber;
        break;
    default:
        break;
    }
    if (form == kNone || m_pPage == nullptr)
        return;
    const int x = m_namePosition + m_pPage->GetTemplate().leftMargin;
    for (const auto& row : m_rows) {
        const CStaff* staff = row->GetStaff();
        // Ossias and rows without a staff get no name or number.
        if (staff == nullptr || row->IsOssia())
            continue;
        CString text;
        if (form == kName)
            text = staff->GetName();
        else if (form == kAbbreviation)
            text = staff->GetAbbreviation();
        else
            text.Format("%i.", row->GetNormalStaffIndex() + 1);
        dc.DrawStaffName(row.get(), text, x, form == kNumber);
    }
}

// The line must have rows, which Draw has checked before calling this.
void CENFSystem::DrawStaffMarkers(CScoreDrawContext& dc)
{
    // The record offsets are measured from the top of the first row, so that row is made the
    // reference before the markers are drawn.
    dc.SetStaffRow(m_rows.front().get());
    for (const int index : m_staffPositions) {
        if (CStaffPositionRecord* record = m_pPositionPool->FindRecord(index))
            record->SetMarkerRect(dc.DrawStaffMarker(record->GetOffsetX(), record->GetOffsetY()));
    }
}

void CENFSystem::DrawEmphasis(CScoreDrawContext& dc)
{
    // Taking the first or last row of an empty line would be undefined behaviour, hence the test.
    if (!m_rows.empty())
        dc.DrawSystemBand(m_rows.front().get(), m_rows.back().get());
}

void CENFSystem::DrawSpacingGuides(CScoreDrawContext& dc)
{
    if (!m_rows.empty())
        dc.DrawStaffAreaBounds(m_rows.front().get(), m_rows.back().get());
}

} // namespace ov
