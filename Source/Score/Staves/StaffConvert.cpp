// CStaff: turning a staff into a normal, percussion or tablature staff.

#include "Score/Staves/Staff.h"

#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/MeasureOperations.h"
#include "Score/ModelOperations/StaffOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Progress.h"

#include <memory>
#include <vector>

namespace ov {

namespace {

// Turns a staff into a normal, percussion or tablature staff by rewriting line count and spacing,
// replacing the clefs with a single one in the first measure and relinking the chains. Percussion
// and tablature staves also lose their key signatures. The other two conversions may run
// ConvertToNormal first, inside their own recorded step, so that they start from a five-line
// staff. What a staff is now is read from its opening clef, so those questions have to be asked
// before the clefs are deleted.
constexpr UINT kStaffConvertStep = 44070;
constexpr int kStaffConvertNormalLines = 5;
constexpr int kStaffConvertBottomLine = 0x8000;
// Template rows of the six-string and of any other tablature.
constexpr int kStaffConvertSixStringRow = 9;
constexpr int kStaffConvertOtherTabRow = 13;

// Opens the progress range of a conversion: two steps, then one per measure.
class CStaffConvertProgress {
public:
    CStaffConvertProgress(IProgress* progress, int measures) : m_pProgress(progress)
    {
        if (m_pProgress != nullptr)
            m_pProgress->PushRange(measures + 2);
    }
    ~CStaffConvertProgress()
    {
        if (m_pProgress != nullptr)
            m_pProgress->PopRange();
    }
    // A copy would pop the same progress range a second time.
    CStaffConvertProgress(const CStaffConvertProgress&) = delete;
    CStaffConvertProgress& operator=(const CStaffConvertProgress&) = delete;

    void Step()
    {
        if (m_pProgress != nullptr)
            m_pProgress->Step(1);
    }

private:
    IProgress* m_pProgress;
};

// Undo brings the clefs, signatures and events a conversion deletes back
// after the chunks that keep their position (a pedal mark, a clef a step
// inserted), so each measure's chunk order is recorded first: its undo,
// applied last, gives the list its order back.
void RecordChunkOrders(COperationRecorder& recorder, const std::vector<CMeasure*>& measures)
{
    if (!recorder.HasUndoHistory())
        return;
    for (CMeasure* measure : measures) {
        if (measure != nullptr)
            recorder.Perform(std::make_unique<COpMeasureChunkOrder>(*measure));
    }
}

} // namespace

void CStaff::ConvertToNormal(COperationRecorder& recorder, IProgress* progress)
{
    CMeasure* first = GetMeasure(0);
    // Read before the loop sets every line count to five and the clefs go, as both answers would
    // be lost. A tablature of four strings then gets a bass clef, one of six a treble clef.
    const bool fewStrings = IsTablature() && first != nullptr && first->GetParam(CMeasure::kLineCount) < 6;
    recorder.Begin(kStaffConvertStep);
    RecordChunkOrders(recorder, m_measures);
    CStaffConvertProgress steps(progress, GetMeasureCount());
    for (CMeasure* measure : m_measures) {
        if (measure == nullptr)
            continue;
        const int lines = measure->GetParam(CMeasure::kLineCount);
        if (lines > 2) {
            const int spacing = measure->GetParam(CMeasure::kLineSpacing);
            // Keeps the staff's height: the old gaps times their spacing, shared among four gaps.
            // Six lines spaced 40 apart give 5 * 40 / 4 = 50; integer division drops any
            // remainder. Staves of one or two lines keep their spacing.
            measure->SetParam(recorder, CMeasure::kLineSpacing, (lines - 1) * spacing / (kStaffConvertNormalLines - 1));
        }
        measure->SetParam(recorder, CMeasure::kLineCount, kStaffConvertNormalLines);
        measure->SetParam(recorder, CMeasure::kBottomLine, kStaffConvertBottomLine);
    }
    steps.Step();
    for (CMeasure* measure : m_measures) {
        if (measure != nullptr)
            measure->DeleteChunksOfKind(recorder, MakeKind("clef"), false);
    }
    if (first != nullptr) {
        if (CClefChunk* clef = CClefChunk::Insert(recorder, *first, 0, recorder.NewId()))
            clef->SetKind(&recorder, fewStrings ? CClefChunk::kBass : CClefChunk::kTreble);
    }
    // Comes after both the deletion and the insertion, so that the chain holds the new clef alone
    // and none of the deleted ones.
    RelinkClefs();
    steps.Step();
    for (CMeasure* measure : m_measures) {
        if (measure != nullptr) {
            measure->DeleteAllVoicesAll(recorder);
            measure->BeamAutomatically(recorder);
        }
        steps.Step();
    }
    recorder.End();
}

void CStaff::ConvertToPercussion(COperationRecorder& recorder, IProgress* progress)
{
    // A percussion staff is left as it is, before any step is opened.
    if (IsPercussion())
        return;
    recorder.Begin(kStaffConvertStep);
    RecordChunkOrders(recorder, m_measures);
    // Only a tablature needs its lines rebuilt; a normal staff keeps the line count and spacing it
    // has. The nested conversion closes its own progress range before the one below opens.
    if (IsTablature())
        ConvertToNormal(recorder, progress);
    CStaffConvertProgress steps(progress, GetMeasureCount());
    for (CMeasure* measure : m_measures) {
        if (measure != nullptr) {
            measure->DeleteChunksOfKind(recorder, MakeKind("clef"), false);
            // A measure can also refer to a signature that began earlier. Deleting only where it
            // starts deletes each signature once.
            if (measure->StartsKeySignature())
                measure->GetKeySignature()->Delete(recorder);
        }
        steps.Step();
    }
    if (CMeasure* first = GetMeasure(0)) {
        if (CClefChunk* clef = CClefChunk::Insert(recorder, *first, 0, recorder.NewId()))
            clef->SetKind(&recorder, CClefChunk::kPercussion);
    }
    steps.Step();
    RelinkClefs();
    RelinkKeySignatures();
    steps.Step();
    recorder.End();
}

// Returns false, with nothing recorded or changed, when the string count lies outside 2 to
// kMaxLineCount. An existing tablature goes through the normal staff only if reconvert is set;
// otherwise its lines are respaced directly.
bool CStaff::ConvertToTablature(COperationRecorder& recorder, int strings, const std::vector<int>& stringPitches,
                                bool reconvert, IProgress* progress)
{
    // n - 1 line gaps share the staff's height.
    if (strings < 2 || strings > CMeasure::kMaxLineCount)
        return false;
    recorder.Begin(kStaffConvertStep);
    RecordChunkOrders(recorder, m_measures);
    if (IsPercussion() || (reconvert && IsTablature()))
        ConvertToNormal(recorder, progress);
    CStaffConvertProgress steps(progress, GetMeasureCount());
    for (CMeasure* measure : m_measures) {
        if (measure == nullptr)
            continue;
        const int lines = measure->GetParam(CMeasure::kLineCount);
        const int spacing = measure->GetParam(CMeasure::kLineSpacing);
        // The same height is divided anew: five lines spaced 50 apart become six strings spaced 4
        // * 50 / 5 = 40.
        measure->SetParam(recorder, CMeasure::kLineSpacing, (lines - 1) * spacing / (strings - 1));
        measure->SetParam(recorder, CMeasure::kLineCount, strings);
        // Falls by one for each string more: five strings give 0x8000, the value of a normal
        // staff, six give 0x7FFF and four 0x8001.
        measure->SetParam(recorder, CMeasure::kBottomLine, 0x8005 - strings);
    }
    steps.Step();
    for (CMeasure* measure : m_measures) {
        if (measure == nullptr)
            continue;
        measure->DeleteChunksOfKind(recorder, MakeKind("clef"), false);
        if (measure->StartsKeySignature())
            measure->GetKeySignature()->Delete(recorder);
    }
    if (CMeasure* first = GetMeasure(0)) {
        if (CClefChunk* clef = CClefChunk::Insert(recorder, *first, 0, recorder.NewId())) {
            clef->SetKind(&recorder, CClefChunk::kTablature);
            // The pitches are stored in reverse: with six strings, string 0 takes entry 5 and
            // string 5 takes entry 0. A list that is too short is ignored as a whole, and entries
            // beyond the string count are not used.
            if (static_cast<int>(stringPitches.size()) >= strings) {
                for (int string = 0; string < strings; ++string)
                    clef->SetTabStringPitch(&recorder, string,
                                            stringPitches[static_cast<std::size_t>(strings - 1 - string)]);
            }
        }
    }
    RelinkClefs();
    RelinkKeySignatures();
    steps.Step();
    for (CMeasure* measure : m_measures) {
        if (measure != nullptr) {
            measure->DeleteAllVoicesAll(recorder);
            measure->DeleteEmptyEvents(recorder);
        }
        steps.Step();
    }
    // With its own name and abbreviation emptied, the staff shows those of the template row set
    // below.
    SetNameAndAbbreviation(recorder, CString(), CString());
    // Programs set for single voices are dropped too, so that each voice follows the new template.
    for (int voice = 0; voice < kVoiceCount; ++voice) {
        RecordOrApply(
            &recorder,
            [&] { return std::make_unique<COpStaffVoiceInstr>(*this, voice, kFollowTemplateProgram); },
            [&] { ApplyVoiceProgram(voice, kFollowTemplateProgram); });
    }
    SetTemplate(recorder, strings == 6 ? kStaffConvertSixStringRow : kStaffConvertOtherTabRow);
    UpdateSpans();
    for (CMeasure* measure : m_measures) {
        if (measure != nullptr)
            measure->UpdateTiming();
    }
    recorder.End();
    return true;
}

} // namespace ov
