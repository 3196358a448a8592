// ScoreContext: the staff dialog, opened by the staff-properties commands
// at a point and by the properties click on a staff marker.

#include "Score/Pagging/ScoreContext.h"

#include "Mac/MacMFC/Collections/ResString.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Pagging/ENFStaff.h"
#include "Score/Pagging/ENFSystem.h"
#include "Score/Pagging/NoteEntryGuide.h"
#include "Score/Pagging/PropertyDialogRequests.h"
#include "Score/Pagging/ScoreContextView.h"
#include "Score/Pagging/ScoreDialogs.h"
#include "Score/Pagging/StaffPositionRecord.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreDocument.h"
#include "Score/Staves/Staff.h"

#include <algorithm>

namespace ov {

namespace {

// Carries a staff's properties from the score through the dialog and back. The by-point entry
// makes the page, line and row under the pointer current, then looks up the line's position record
// for that row's staff and passes it on. The other entry fills one request from the staff, shows
// the dialog on it and, after OK, hands the same request to a progress task that applies it. What
// the dialog leaves in the request is therefore what reaches the staff.
constexpr UINT kStaffProcessingMessage = 268; // "Processing.\nPlease wait..."
constexpr UINT kStaffSpacingCommand = 35025;  // "Line/Staff Spacing"

// The staff's type and its lines or strings as the dialog opens on them.
void PresetStaffType(const CStaff& staff, SStaffPropertiesRequest& request)
{
    // The opening measure supplies the line count. Without one the request keeps its default
    // count, and the clef lookup below yields null as well.
    const CMeasure* first = staff.GetMeasure(0);
    if (first != nullptr)
        request.lineCount = first->GetParam(CMeasure::kLineCount);
    // Percussion is tested first and returns, so such a staff gets no string pitches.
    if (staff.IsPercussion()) {
        request.staffType = SStaffPropertiesRequest::kTypePercussion;
        return;
    }
    if (!staff.IsTablature())
        return;
    request.staffType = SStaffPropertiesRequest::kTypeTablature;
    const CClefChunk* clef = first != nullptr ? first->GetClefAt(0) : nullptr;
    if (clef == nullptr || clef->GetClefKind() != CClefChunk::kTablature)
        return;
    // Pitches held by the clef itself mark the tablature as tuned. The list below is filled in
    // either case: with a line count of 6 it runs from string 5 down to string 0.
    if (!clef->GetStringPitches().empty())
        request.staffType = SStaffPropertiesRequest::kTypeTunedTablature;
    // String 0 is the lowest line; the dialog lists from the top string.
    for (int string = request.lineCount - 1; string >= 0; --string)
        request.stringPitches.push_back(clef->GetTabStringPitch(string));
}

} // namespace

void ScoreContext::StaffPropertiesAt(CPoint devicePoint, bool percussionPreset)
{
    const PointerRecord pointer = MakePointerRecord(devicePoint);
    const CPoint layoutPoint(pointer.layoutX, pointer.layoutY);
    SelectPageAt(layoutPoint);
    TrackPoint(layoutPoint, false, 0);
    // The row and line are tested after tracking because the point may hit neither.
    if (m_pStaffRow == nullptr || m_pSystemLine == nullptr)
        return;
    m_mouseMode = kMouseIdle;
    m_pInsertionGuide->SkipNextHide();
    m_pPart->RefreshMarks();
    if (const CStaffPositionRecord* record = m_pSystemLine->FindStaffPosition(m_pStaffRow->GetStaff()))
        StaffProperties(*record, percussionPreset);
}

void ScoreContext::StaffProperties(const CStaffPositionRecord& record, bool percussionPreset)
{
    CStaff* staff = record.GetStaff();
    if (staff == nullptr)
        return;
    SStaffPropertiesRequest request;
    request.name = staff->GetOwnName();
    for (int voice = 0; voice < CStaff::kVoiceCount; ++voice)
        request.voicePrograms.push_back(staff->GetVoiceProgram(voice));
    PresetStaffType(*staff, request);
    // This comes after PresetStaffType so that the percussion command overrides the type found
    // there, while the line count read from the staff stays.
    if (percussionPreset) {
        request.staffType = SStaffPropertiesRequest::kTypePercussion;
        request.percussionPreset = true;
    }
    const int result = GetDialogs().StaffProperties(m_pView->GetContextWindow(), request);
    // Leaving for the spacing command applies nothing: edits made in the dialog are dropped with
    // the request.
    if (result == IScoreDialogs::kStaffSpacingResult) {
        m_pView->PostContextCommand(kStaffSpacingCommand);
        return;
    }
    IScoreDocument* document = m_pScore->GetDocument();
    if (result != IDOK || document == nullptr)
        return;
    CENFStaff* row = record.GetRow();
    CENFSystem* line = record.GetLine();
    // The task captures locals by reference, so it has to finish before RunProgressTask returns.
    document->RunProgressTask(LoadResString(kStaffProcessingMessage), [&](IProgress& progress) {
        ApplyStaffPropertiesTask(progress, *staff, row, line, request);
        return true;
    });
    Invalidate();
    RefreshIfStale();
}

} // namespace ov
