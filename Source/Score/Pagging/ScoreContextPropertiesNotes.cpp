// ScoreContext: the barline dialog and the note and stem dialog of the
// properties click.

#include "Score/Pagging/ScoreContext.h"

#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/NoteChunk.h"
#include "Score/Chunks/StemChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Pagging/ChunkBox.h"
#include "Score/Pagging/DrawSettings.h"
#include "Score/Pagging/ENFSystem.h"
#include "Score/Pagging/RememberedSettings.h"
#include "Score/Pagging/ScoreContextView.h"
#include "Score/Pagging/ScoreDialogs.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <cstddef>

namespace ov {

namespace {

// Runs the properties dialogs for a barline and for a note, stem or rest. Each method fills a
// request from the object, shows the dialog and, if it is confirmed, writes the answers back
// inside one recorded step. Codes are shifted for the dialog and shifted back on writing. The part
// is laid out again only after the step is closed.
constexpr UINT kNotesPropertiesStep = 44164; // "Properties"
constexpr UINT kNotesPlayAsWritten = 8321;   // document setting
// Barline types with repeat options: start repeat, both repeats and the
// start repeats after a double or final barline.
constexpr int kNotesRepeatTypes[] = { 4, 6, 7, 8 };
// The dialog counts from 0 where the barline stores 2: a play count of 3 is shown as 1 and stored
// as 3 again.
constexpr int kNotesPlayCountOffset = 2;
// The first duration index (code - 1) whose note offers its head type: the
// quarter note.
constexpr int kNotesFirstHeadTypeIndex = 3;

// The stem parameter of each of the dialog's four setting keys, and the
// setting that remembers it.
struct SStemSettingRow {
    // The row order must follow the order of the request's settings, because ShowStemProperties
    // uses one index for both.
    int param;
    UINT setting;
};

constexpr SStemSettingRow kStemSettingRows[] = {
    { CStemChunk::kParamStaccatoLength, 1068 },
    { CStemChunk::kParamTenutoLength, 1064 },
    { CDurationChunk::kParamFermataLength, 1066 },
    { CStemChunk::kParamAccentVelocity, 1065 },
};

// An ornament's accidental byte and the dialog's choice of it: 1 sharp, 2
// flat, 3 natural, 0 none.
constexpr unsigned char kNotesAccidentalBytes[] = { 0, 128, 32, 8 };

// Turns a stored accidental byte into the dialog's choice: 32 gives 2. A byte that is not in the
// table gives 0.
int AccidentalChoiceOf(signed char byte)
{
    // The byte 128 is -128 as a signed char and would not equal the table's 128, so it is made
    // unsigned before comparing.
    const auto value = static_cast<unsigned char>(byte);
    for (std::size_t choice = 1; choice < std::size(kNotesAccidentalBytes); ++choice) {
        if (kNotesAccidentalBytes[choice] == value)
            return static_cast<int>(choice);
    }
    return 0;
}

signed char AccidentalByteOf(int choice)
{
    // A choice outside the table gives the byte 0, the same as choosing none.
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

void ScoreContext::ShowBarlineProperties(CBarlineChunk& barline, const CChunkBox& box)
{
    CSystem* following = barline.GetRightSystem();
    SBarlineRequest request;
    const bool playAsWritten = CDrawSettings(m_pScore->GetDocumentProperties()).Int(kNotesPlayAsWritten, 0) == 1;
    const int layoutBreak = barline.GetLayoutBreak();
    // Layout break values other than 1 and 2 appear in the dialog as 0.
    request.pageLayout = layoutBreak == 1 || layoutBreak == 2 ? layoutBreak : 0;
    request.invisible = barline.GetParam(1) != 0;
    request.repeatCount = barline.GetPlayCount() - kNotesPlayCountOffset;
    request.repeatEnabled = HasRepeatOptions(barline.GetType());
    // Playback is the reverse of the following system's lock. When the document plays as written,
    // it is shown as on and cannot be changed; a barline with no following system shows it as off.
    request.playback = following != nullptr && (playAsWritten || following->GetParamValue(CSystem::kLock) == 0);
    request.playbackEnabled = !playAsWritten;
    // Splitting is not offered for a box flagged as first or last.
    request.splitEnabled = (box.GetFlags() & (CChunkBox::kFirst | CChunkBox::kLast)) == 0;
    if (!GetDialogs().Barline(m_pView->GetContextWindow(), request))
        return;
    m_pRecorder->Begin(kNotesPropertiesStep);
    // When the document setting fixes playback, the lock is left as it was, so the forced value
    // never reaches the system.
    if (following != nullptr && request.playbackEnabled)
        following->SetParam(*m_pRecorder, CSystem::kLock, request.playback ? 0 : 1);
    CBarlineChunk::SetParam(barline, *m_pRecorder, 2, request.pageLayout);
    CBarlineChunk::SetParam(barline, *m_pRecorder, 1, request.invisible ? 1 : 0);
    CBarlineChunk::SetParam(barline, *m_pRecorder, 3, request.repeatCount + kNotesPlayCountOffset);
    if (request.splitSystems && m_pSystemLine != nullptr) {
        // The barline's place in the line: the widths of the columns up to
        // its left one.
        int x = 0;
        for (int index = 0; index < m_pSystemLine->GetColumnCount(); ++index) {
            const CSystem* column = m_pSystemLine->GetColumn(index);
            // The width is added before the test, so the left column itself counts: with widths
            // 120, 80 and 100 and the second as the left one, x is 200.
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

// Serves both stems and rests: a chunk that is not a CStemChunk is treated as a rest and gets only
// duration and dots. The head choice depends on having a note, and the stem settings and ornament
// accidentals on having a stem.
void ScoreContext::ShowStemProperties(CDurationChunk& chunk, CNoteChunk* note)
{
    auto* stem = dynamic_cast<CStemChunk*>(&chunk);
    SStemRequest request;
    request.isRest = stem == nullptr;
    // The dialog works with an index one below the duration code, so code 4 becomes index 3, the
    // first to offer a head type. The 1 is added back when the duration is written.
    request.duration = chunk.GetDurationCode() - 1;
    request.dots = chunk.GetDots();
    request.headOffered = note != nullptr && request.duration >= kNotesFirstHeadTypeIndex;
    request.headType = note != nullptr ? note->GetHeadShape() : 0;
    if (stem != nullptr) {
        request.stemFlag = stem->GetParam(CStemChunk::kParamHalfBeamDirection) != 0;
        request.settingsShown = true;
        // Each entry is read through the table row of the same index, so the request must not hold
        // more settings than the table has rows.
        for (std::size_t key = 0; key < request.settings.size(); ++key)
            request.settings[key].value = stem->GetParam(kStemSettingRows[key].param);
        const CArticulationSet& marks = stem->GetArticulations();
        request.ornamentAccidentals = { AccidentalChoiceOf(marks[CArticulationSet::kOrnamentAccidentalAbove]),
                                        AccidentalChoiceOf(marks[CArticulationSet::kOrnamentAccidentalBelow]) };
    }
    if (!GetDialogs().Stem(m_pView->GetContextWindow(), request))
        return;
    m_pRecorder->Begin(kNotesPropertiesStep);
    // This flag was set above only for a note that is not null, and the branch relies on that when
    // it uses the note.
    if (request.headOffered) {
        CStaff* staff = chunk.GetMeasure() != nullptr ? chunk.GetMeasure()->GetStaff() : nullptr;
        // The head shape goes either to the whole staff or to this note. The part choice comes on
        // top of that and covers all the part's staves.
        if (request.headToStaff && staff != nullptr)
            staff->SetHeadShapeAll(*m_pRecorder, note, request.headType);
        else
            note->SetHeadShape(*m_pRecorder, request.headType);
        if (request.headToPart) {
            CSystemManager& systems = *m_pPart->GetSystemManager();
            for (int index = 0; index < systems.GetStaffCount(); ++index)
                systems.GetStaff(index)->SetHeadShapeAll(*m_pRecorder, note, request.headType);
        }
    }
    if (stem != nullptr)
        stem->SetParam(*m_pRecorder, CStemChunk::kParamHalfBeamDirection, request.stemFlag ? 1 : 0);
    chunk.SetDurationCodeRecorded(*m_pRecorder, request.duration + 1);
    chunk.SetDots(*m_pRecorder, request.dots, false);
    // Beaming and spacing come after the new duration and dots are set, as they depend on both.
    if (CMeasure* measure = chunk.GetMeasure())
        AutoBeamAndSpace(*measure, true);
    if (stem != nullptr) {
        for (std::size_t key = 0; key < request.settings.size(); ++key) {
            const SStemRequest::SSetting& value = request.settings[key];
            const SStemSettingRow& row = kStemSettingRows[key];
            // A value meant for all goes through the score; otherwise only this stem gets it.
            // Remembering is a separate choice and can go with either.
            if (value.applyToAll)
                m_pScore->ApplyDurationParam(*m_pRecorder, row.param, value.value, true, false);
            else
                stem->SetParam(*m_pRecorder, row.param, value.value);
            if (value.remember)
                WriteRememberedInt(row.setting, value.value);
        }
        // Works on a copy of the whole set and changes just the two accidental entries, so the
        // stem's other articulations are written back as they were.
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
