// ScoreContext: the staff dialog, opened by the staff-properties commands
// at a point and by the properties click on a staff marker.

#include "Score/Pagging/ScoreContext.h"

#include "Mac/MacMFC/Collections/ResString.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/PageLayout/Pages/StaffPositionRecord.h"
#include "Score/Pagging/Insert/NoteEntryGuide.h"
#include "Score/Pagging/Properties/PropertyDialogRequests.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"
#include "Score/Pagging/ScoreContextView.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreDocument.h"
#include "Score/Staves/Staff.h"

#include <algorithm>

namespace ov {

namespace {

constexpr UINT kStaffProcessingMessage = 268; // "Processing.\nPlease wait..."
constexpr UINT kStaffSpacingCommand = 35025;  // "Line/Staff Spacing"

// The measure the dialog reads the staff's type from: the first of the
// clicked row; without a row the staff's first shown measure, or a
// percussion staff's very first.
const CMeasure* TypeMeasure(const CStaff& staff, const CENFStaff* row)
{
    if (row != nullptr && !row->GetMeasures().empty())
        return row->GetMeasures().front();
    if (!staff.IsPercussion()) {
        for (int index = 0; index < staff.GetMeasureCount(); ++index) {
            const CMeasure* measure = staff.GetMeasure(index);
            if (measure != nullptr && measure->IsVisible())
                return measure;
        }
    }
    return staff.GetMeasure(0);
}

// The staff's type and the lines, line position, hidden lines and string
// pitches of the measure as the dialog opens on them.
void PresetStaffType(const CStaff& staff, const CMeasure* measure, SStaffPropertiesRequest& request)
{
    if (measure != nullptr) {
        request.lineCount = measure->GetParam(CMeasure::kLineCount);
        request.linePosition = measure->GetParam(CMeasure::kBottomLine);
        request.hiddenLines = measure->GetParam(CMeasure::kHiddenLines);
    }
    if (staff.IsPercussion()) {
        request.staffType = SStaffPropertiesRequest::kTypePercussion;
        return;
    }
    if (!staff.IsTablature() || measure == nullptr)
        return;
    request.staffType = SStaffPropertiesRequest::kTypeTablature;
    const CClefChunk* clef = measure->GetClefAt(0);
    if (clef != nullptr && clef->GetClefKind() == CClefChunk::kTablature && !clef->GetStringPitches().empty())
        request.staffType = SStaffPropertiesRequest::kTypeTunedTablature;
    // String 0 is the lowest line; the dialog lists from the top string.
    for (int string = request.lineCount - 1; string >= 0; --string)
        request.stringPitches.push_back(measure->GetTabPitch(string, 0));
}

} // namespace

void ScoreContext::StaffPropertiesAt(CPoint devicePoint, bool guitarTabPreset)
{
    const PointerRecord pointer = MakePointerRecord(devicePoint);
    const CPoint layoutPoint(pointer.layoutX, pointer.layoutY);
    SelectPageAt(layoutPoint);
    TrackPoint(layoutPoint, false, 0);
    if (m_pStaffRow == nullptr || m_pSystemLine == nullptr)
        return;
    m_mouseMode = kMouseIdle;
    m_pInsertionGuide->SkipNextHide();
    m_pPart->RefreshMarks();
    if (const CStaffPositionRecord* record = m_pSystemLine->FindStaffPosition(m_pStaffRow->GetStaff()))
        StaffProperties(*record, guitarTabPreset);
}

void ScoreContext::StaffProperties(const CStaffPositionRecord& record, bool guitarTabPreset)
{
    CStaff* staff = record.GetStaff();
    if (staff == nullptr)
        return;
    CENFStaff* row = record.GetRow();
    CENFSystem* line = record.GetLine();
    SStaffPropertiesRequest request;
    request.name = staff->GetOwnName();
    for (int voice = 0; voice < CStaff::kVoiceCount; ++voice)
        request.voicePrograms.push_back(staff->GetVoiceProgram(voice));
    request.rowShown = row != nullptr;
    request.percussionMap = staff->GetDrumMap();
    PresetStaffType(*staff, TypeMeasure(*staff, row), request);
    request.guitarTabPreset = guitarTabPreset;
    const int result = GetDialogs().StaffProperties(m_pView->GetContextWindow(), request);
    if (result == IScoreDialogs::kStaffSpacingResult) {
        m_pView->PostContextCommand(kStaffSpacingCommand);
        return;
    }
    IScoreDocument* document = m_pScore->GetDocument();
    if (result != IDOK || document == nullptr)
        return;
    // The task may run on a worker, which must not read the palette.
    const bool showHidden = AreHiddenSymbolsShown();
    document->RunProgressTask(LoadResString(kStaffProcessingMessage), [&](IProgress& progress) {
        ApplyStaffPropertiesTask(progress, *staff, row, line, request, showHidden);
        return true;
    });
    Invalidate();
    RefreshIfStale();
}

} // namespace ov
