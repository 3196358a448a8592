// ScoreContext: the barline dialog and the note and stem dialog of the
// properties click.

#include "Score/Pagging/ScoreContext.h"

#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Drawing/DrawSettings.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/Pagging/Properties/RememberedSettings.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"
#include "Score/Pagging/ScoreContextView.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <cstddef>

namespace ov {

namespace {

constexpr UINT kNotesPropertiesStep = 44164; // "Properties"
constexpr UINT kNotesPlayAsWritten = 8321;   // document setting
// Barline types with repeat options: start repeat, both repeats and the
// start repeats after a double or final barline.
constexpr int kNotesRepeatTypes[] = { 4, 6, 7, 8 };
// The barline keeps its play count 2 higher than the dialog's choice: a stored 2 is choice 0, a
// stored 4 is choice 2. It is subtracted on reading and added again on writing.
constexpr int kNotesPlayCountOffset = 2;
// The first duration code whose note offers its head type: the half note.
constexpr int kNotesFirstHeadTypeCode = 3;

// The stem's three amounts in the order they are applied (accents,
// staccato, tenuto): the dialog's kind, the stem parameter and the setting
// that remembers it for new stems.
struct SStemAmountRow {
    int kind;
    int param;
    UINT setting;
};

// The kind indexes the articulations of the request, so one loop can load and another store all
// the amounts. The order of the rows is the order in which they are recorded.
constexpr SStemAmountRow kStemAmountRows[] = {
    { SStemRequest::kAccents, CStemChunk::kParamAccentVelocity, 1065 },
    { SStemRequest::kStaccato, CStemChunk::kParamStaccatoLength, 1068 },
    { SStemRequest::kTenuto, CStemChunk::kParamTenutoLength, 1064 },
};
constexpr UINT kNotesFermataSetting = 1066;
// Cuts the fermata parameter to its low byte, 0 to 255, for the dialog.
constexpr int kNotesAmountMask = 0xFF;

// An ornament's accidental byte and the dialog's choice of it: 1 sharp, 2
// flat, 3 natural, 0 none.
constexpr unsigned char kNotesAccidentalBytes[] = { 0, 128, 32, 8 };

int AccidentalChoiceOf(signed char byte)
{
    // Compared as unsigned, because the table's 128 is held as -128 in a signed byte and would
    // otherwise not match.
    const auto value = static_cast<unsigned char>(byte);
    // Starts at 1: a byte of 0 needs no search and ends, like any unknown byte, at choice 0.
    for (std::size_t choice = 1; choice < std::size(kNotesAccidentalBytes); ++choice) {
        if (kNotesAccidentalBytes[choice] == value)
            return static_cast<int>(choice);
    }
    return 0;
}

signed char AccidentalByteOf(int choice)
{
    // The choice comes from the dialog, so it is checked before it indexes the table; anything
    // outside 1 to 3 gives the byte for no accidental.
    const bool known = choice > 0 && choice < static_cast<int>(std::size(kNotesAccidentalBytes));
    return static_cast<signed char>(known ? kNotesAccidentalBytes[choice] : 0);
}

bool HasRepeatOptions(int type)
{
    for (const int repeat : kNotesRepeatTypes) {
        if (repeat == type)
            return true;
    }
    return false;
}

} // namespace

// Edits the barline's own parameters together with the lock of the system to its right, which
// holds the playback choice. The box tells whether the line can be split here, and the split is
// recorded in the same step as the rest.
void ScoreContext::ShowBarlineProperties(CBarlineChunk& barline, const CChunkBox& box)
{
    CSystem* following = barline.GetRightSystem();
    SBarlineRequest request;
    const bool playAsWritten = CDrawSettings(m_pScore->GetDocumentProperties()).Int(kNotesPlayAsWritten, 0) == 1;
    const int layoutBreak = barline.GetLayoutBreak();
    // Layout breaks other than 1 and 2 are shown as 0, and on OK the dialog's value replaces them.
    request.pageLayout = layoutBreak == 1 || layoutBreak == 2 ? layoutBreak : 0;
    request.invisible = barline.GetParam(1) != 0;
    request.repeatCount = barline.GetPlayCount() - kNotesPlayCountOffset;
    request.repeatEnabled = HasRepeatOptions(barline.GetType());
    // Playback is the opposite of the following system's lock. If the document plays as written it
    // shows as on whatever the lock says, and the choice is disabled. Without a following system
    // it is off.
    request.playback = following != nullptr && (playAsWritten || following->GetParamValue(CSystem::kLock) == 0);
    request.playbackEnabled = !playAsWritten;
    // A split needs music on both sides, so it is offered only for a box that is neither the first
    // nor the last.
    request.splitEnabled = (box.GetFlags() & (CChunkBox::kFirst | CChunkBox::kLast)) == 0;
    if (!GetDialogs().Barline(m_pView->GetContextWindow(), request))
        return;
    m_pRecorder->Begin(kNotesPropertiesStep);
    // Skipped when the choice was disabled: its value was then forced on for display, and writing
    // it back would clear a lock that the user never touched.
    if (following != nullptr && request.playbackEnabled)
        following->SetParam(*m_pRecorder, CSystem::kLock, request.playback ? 0 : 1);
    CBarlineChunk::SetParam(barline, *m_pRecorder, 2, request.pageLayout);
    CBarlineChunk::SetParam(barline, *m_pRecorder, 1, request.invisible ? 1 : 0);
    // Puts the offset back, so a count the dialog left alone is stored as it was: 3 is shown as 1
    // and saved as 3.
    CBarlineChunk::SetParam(barline, *m_pRecorder, 3, request.repeatCount + kNotesPlayCountOffset);
    if (request.splitSystems && m_pSystemLine != nullptr) {
        // The barline's place in the line: the widths of the columns up to
        // its left one.
        int x = 0;
        // The left column's own width is included, since the barline stands at its right edge.
        // With columns of 100, 80 and 90 and the barline after the second, x is 180.
        for (int index = 0; index < m_pSystemLine->GetColumnCount(); ++index) {
            const CSystem* column = m_pSystemLine->GetColumn(index);
            x += column->GetDisplayedWidth();
            if (column == barline.GetLeftSystem())
                break;
        }
        m_pSystemLine->SplitAtBarline(*m_pRecorder, barline, x);
    }
    m_pRecorder->End();
    RefreshPartSignatures();
    m_pPart->Relayout();
    RefreshIfStale();
}

// Serves notes, through their stem, and rests. The request is filled in layers: duration, dots and
// fermata for any duration, the head type only with a note, and beams, ornaments and articulations
// only with a stem. After OK the changes go into one step in an order that recomputes beams and
// spacing once the new duration is set.
void ScoreContext::ShowStemProperties(CDurationChunk& chunk, CNoteChunk* note)
{
    // Null for a duration that is not a stem, such as a rest; each stem part below tests for it.
    auto* stem = dynamic_cast<CStemChunk*>(&chunk);
    SStemRequest request;
    // The dialog counts durations from 0 and the chunk from 1, so a half note, code 3, is shown as
    // 2. The 1 is added back when recording.
    request.duration = chunk.GetDurationCode() - 1;
    request.dots = chunk.GetDots();
    // Whole and double whole notes keep their head type.
    if (note != nullptr && chunk.GetDurationCode() >= kNotesFirstHeadTypeCode) {
        request.hasNote = true;
        request.noteSelected = note->IsSelected();
        request.headType = note->GetHeadShape();
    }
    auto& fermata = request.articulations[SStemRequest::kFermata];
    fermata.present = chunk.GetFermata() != 0;
    fermata.amount = chunk.GetParam(CDurationChunk::kParamFermataLength) & kNotesAmountMask;
    if (stem != nullptr) {
        request.hasStem = true;
        request.beamed = stem->IsBeamed();
        // The stored value is a direction, but the dialog only knows on and off, so any value
        // other than 0 is shown as 1.
        request.halfBeam = stem->GetParam(CStemChunk::kParamHalfBeamDirection) != 0 ? 1 : 0;
        const CArticulationSet& marks = stem->GetArticulations();
        request.turn = marks[CArticulationSet::kTurn] != 0;
        request.mordent = marks[CArticulationSet::kMordent] != 0;
        request.invertedMordent = marks[CArticulationSet::kInvertedMordent] != 0;
        request.ornamentAccidentals = { AccidentalChoiceOf(marks[CArticulationSet::kOrnamentAccidentalAbove]),
                                        AccidentalChoiceOf(marks[CArticulationSet::kOrnamentAccidentalBelow]) };
        request.articulations[SStemRequest::kStaccato].present = marks[CArticulationSet::kStaccato] != 0;
        request.articulations[SStemRequest::kTenuto].present = marks[CArticulationSet::kTenuto] != 0;
        // Both accent marks share one dialog entry and one amount.
        request.articulations[SStemRequest::kAccents].present =
            marks[CArticulationSet::kAccent] != 0 || marks[CArticulationSet::kSoftAccent] != 0;
        // The amounts are loaded even for marks the stem lacks; whether one is written back
        // depends on the present flag.
        for (const SStemAmountRow& row : kStemAmountRows)
            request.articulations[static_cast<std::size_t>(row.kind)].amount = stem->GetParam(row.param);
    }
    if (!GetDialogs().Stem(m_pView->GetContextWindow(), request))
        return;
    m_pRecorder->Begin(kNotesPropertiesStep);
    // The flag stands for a non-null note: it was set above only in that case, and the note is
    // used below without another check. A dialog must therefore not turn it on.
    if (request.hasNote) {
        CStaff* staff = chunk.GetMeasure() != nullptr ? chunk.GetMeasure()->GetStaff() : nullptr;
        // The staff-wide change needs the chunk's measure to reach the staff; without one the
        // change falls back to the clicked note.
        if (request.headToSimilar && staff != nullptr)
            staff->SetHeadShapeAll(*m_pRecorder, note, request.headType);
        else
            note->SetHeadShape(*m_pRecorder, request.headType);
        // Independent of the choice above, so both can apply. It reaches the selected stems on all
        // staves of the part, not just the clicked staff.
        if (request.headToSelected) {
            CSystemManager& systems = *m_pPart->GetSystemManager();
            for (int index = 0; index < systems.GetStaffCount(); ++index)
                systems.GetStaff(index)->SetHeadShapeOfSelectedStems(*m_pRecorder, request.headType);
        }
    }
    if (stem != nullptr)
        stem->SetParam(*m_pRecorder, CStemChunk::kParamHalfBeamDirection, request.halfBeam);
    chunk.SetDurationCodeRecorded(*m_pRecorder, request.duration + 1);
    chunk.SetDots(*m_pRecorder, request.dots, false);
    // Comes after the duration and the dots, because beams and spacing follow from both.
    if (CMeasure* measure = chunk.GetMeasure())
        AutoBeamAndSpace(*measure, true);
    // The amount is recorded only if a fermata is present, and remembering it depends on that as
    // well.
    if (fermata.present) {
        if (fermata.applyToAll)
            m_pScore->ApplyDurationParam(*m_pRecorder, CDurationChunk::kParamFermataLength, fermata.amount, true, true);
        else
            chunk.SetParam(*m_pRecorder, CDurationChunk::kParamFermataLength, fermata.amount);
        if (fermata.remember)
            WriteRememberedInt(kNotesFermataSetting, fermata.amount);
    }
    if (stem != nullptr) {
        for (const SStemAmountRow& row : kStemAmountRows) {
            const SStemRequest::SArticulation& value = request.articulations[static_cast<std::size_t>(row.kind)];
            if (!value.present)
                continue;
            if (value.applyToAll)
                m_pScore->ApplyDurationParam(*m_pRecorder, row.param, value.amount, true, false);
            else
                stem->SetParam(*m_pRecorder, row.param, value.amount);
            if (value.remember)
                WriteRememberedInt(row.setting, value.amount);
        }
        // A copy of the present marks in which only the two accidental bytes are replaced. The
        // other marks the dialog showed, such as turn or staccato, go back as they are.
        CArticulationSet marks = stem->GetArticulations();
        marks[CArticulationSet::kOrnamentAccidentalAbove] = AccidentalByteOf(request.ornamentAccidentals[0]);
        marks[CArticulationSet::kOrnamentAccidentalBelow] = AccidentalByteOf(request.ornamentAccidentals[1]);
        stem->SetArticulations(*m_pRecorder, marks);
    }
    m_pRecorder->End();
    m_pPart->Relayout();
    RefreshIfStale();
}

} // namespace ov
