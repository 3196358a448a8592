// CSystemManager: the clean-up of a freshly recognised part: merging the
// columns that hold only clefs or signatures, numbering the volta endings,
// normalising voices and aligning tablature staves to their notation.

#include "Score/SystemManager.h"

#include "Mac/MacMFC/NotImplemented.h"
#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Measure.h"
#include "Score/Progress.h"
#include "Score/ScoreKind.h"
#include "Score/Staff.h"
#include "Score/System.h"

#include <map>

namespace ov {

namespace {

// Endings whose number was not read.
constexpr DWORD kRecognitionUnreadEndings = 255;

// What a column holds in its visible measures.
struct SRecognitionColumnContent {
    // A column with vertical events is left as it is by MergeSignatureColumns, whatever else it
    // holds.
    bool events = false;
    bool clef = false;
    bool keySignature = false;
    bool timeSignature = false;
};

SRecognitionColumnContent RecognitionContentOf(const CSystem& system)
{
    std::map<DWORD, int> kinds;
    system.CountKinds(kinds);
    SRecognitionColumnContent content;
    // Indexing the map adds a kind that was not counted with 0, so an absent kind reads as not
    // present.
    content.events = kinds[MakeKind("vert")] > 0;
    content.clef = kinds[MakeKind("clef")] > 0;
    content.timeSignature = kinds[MakeKind("tmsg")] > 0;
    // Key signatures hang on their measures, outside the chunk lists.
    for (int row = 0; row < system.GetMeasureCount(); ++row) {
        const CMeasure* measure = system.GetMeasure(row);
        if (measure != nullptr && measure->IsVisible() && measure->StartsKeySignature())
            content.keySignature = true;
    }
    return content;
}

bool RecognitionRepeatsLastMeasure(const CSystem* system)
{
    // A missing column answers false, since the loop condition tests the pointer before each row.
    for (int row = 0; system != nullptr && row < system->GetMeasureCount(); ++row) {
        const CMeasure* measure = system->GetMeasure(row);
        if (measure != nullptr && measure->IsRepeatLast())
            return true;
    }
    return false;
}

// Each key signature that starts in the column is set again to its own key,
// now shown at line ends.
void RecognitionShowKeysAtLineEnd(COperationRecorder& recorder, const CSystem& system)
{
    for (int row = 0; row < system.GetMeasureCount(); ++row) {
        const CMeasure* measure = system.GetMeasure(row);
        if (measure == nullptr || !measure->StartsKeySignature())
            continue;
        CKeySignatureChunk* key = measure->GetKeySignature();
        key->Change(recorder, key->GetCount(), key->GetAccidentalKind(), true);
    }
}

void RecognitionShowTimeAtLineEnd(COperationRecorder& recorder, const CSystem& system)
{
    if (!system.StartsTimeSignature())
        return;
    // Setting the signature to its own numerator and denominator leaves the metre alone; the last
    // argument is what changes, showing it at line ends.
    if (auto* time = dynamic_cast<CTimeSignatureChunk*>(system.GetTimeSignature()))
        CTimeSignatureChunk::Change(*time, recorder, time->GetNumerator(), time->GetDenominator(), true);
}

// The start repeat a clef-only column's left barline becomes when the
// column swallows the next one.
int RecognitionMergedLeftType(int type)
{
    switch (type) {
    case CBarlineChunk::kDouble:
        return CBarlineChunk::kStartRepeatAfterDouble;
    case CBarlineChunk::kFinal:
        return CBarlineChunk::kStartRepeatAfterFinal;
    case CBarlineChunk::kEndRepeat:
        return CBarlineChunk::kEndAndStartRepeat;
    default:
        return CBarlineChunk::kStartRepeat;
    }
}

// The column joins the previous one: its right barline takes the left
// barline's type and the left barline goes.
bool RecognitionJoinPrevious(COperationRecorder& recorder, CSystem& system)
{
    // A column at the edge without one of its barlines cannot be joined, and nothing is changed
    // then.
    CBarlineChunk* left = system.GetLeftBarline();
    CBarlineChunk* right = system.GetRightBarline();
    if (left == nullptr || right == nullptr)
        return false;
    // Parameter 0 is the barline type. It is copied before the removal, while the left barline can
    // still be read.
    CBarlineChunk::SetParam(*right, recorder, 0, left->GetType());
    return left->Remove(recorder, false);
}

} // namespace

// Looks for columns without vertical events. One with a clef loses its right barline if that is a
// start repeat, and so takes in the next column; one with a key or time signature, or standing
// before a key signature, joins the previous column. The last column is not tested, because each
// test needs a next one.
void CSystemManager::MergeSignatureColumns(COperationRecorder& recorder)
{
    for (int index = 0; index + 1 < GetSystemCount(); ++index) {
        CSystem* system = GetSystem(index);
        // A column with a repeat-last measure, and the column right after it, are left alone.
        if (RecognitionRepeatsLastMeasure(system)
            || (index > 0 && RecognitionRepeatsLastMeasure(GetSystem(index - 1))))
            continue;
        const SRecognitionColumnContent content = RecognitionContentOf(*system);
        if (content.events)
            continue;
        if (content.clef) {
            CBarlineChunk* right = system->GetRightBarline();
            CBarlineChunk* left = system->GetLeftBarline();
            if (right == nullptr || left == nullptr || right->GetType() != CBarlineChunk::kStartRepeat)
                continue;
            // The left barline takes over the start repeat only once the right one is gone. A left
            // barline of type kFinal becomes kStartRepeatAfterFinal, for example.
            if (right->Remove(recorder, false))
                CBarlineChunk::SetParam(*left, recorder, 0, RecognitionMergedLeftType(left->GetType()));
            continue;
        }
        // The first column has no previous one to join. The clef case above does not need one, so
        // it comes before this test.
        if (index == 0)
            continue;
        CSystem* next = GetSystem(index + 1);
        bool joined = false;
        if (content.keySignature || content.timeSignature) {
            if (content.keySignature) {
                // The signatures of both columns are set before the join, while the two can still
                // be addressed separately.
                RecognitionShowKeysAtLineEnd(recorder, *next);
                RecognitionShowKeysAtLineEnd(recorder, *system);
            }
            if (content.timeSignature) {
                RecognitionShowTimeAtLineEnd(recorder, *next);
                RecognitionShowTimeAtLineEnd(recorder, *system);
            }
            joined = RecognitionJoinPrevious(recorder, *system);
        } else if (RecognitionContentOf(*next).keySignature) {
            RecognitionShowKeysAtLineEnd(recorder, *next);
            RecognitionShowKeysAtLineEnd(recorder, *system);
            joined = RecognitionJoinPrevious(recorder, *system);
        }
        // The column after the joined one now stands at this index: it is
        // tested too instead of being passed over.
        if (joined)
            --index;
    }
}

void CSystemManager::NumberEndings()
{
    CSystem* first = GetFirstSystem();
    if (first == nullptr)
        return;
    // The loop below reads right barlines, so the left barline of the first column is taken into
    // account here. The carry holds the passes of the latest ending met, or 0 for none.
    DWORD carried = first->GetLeftBarline() != nullptr ? first->GetLeftBarline()->GetEndingPasses() : 0;
    for (CSystem* system : m_systems) {
        CBarlineChunk* barline = system->GetRightBarline();
        if (barline == nullptr)
            continue;
        const bool endingEnd = barline->IsEndingEnd();
        DWORD passes = barline->GetEndingPasses();
        // Covers barlines that do not end an ending, and ending ends without passes. An unread
        // value becomes 1, a read one is carried on, and an ending end without passes clears the
        // carry, so that the next unread end starts at 1 again.
        if (!endingEnd || passes == 0) {
            if (passes == kRecognitionUnreadEndings) {
                passes = 1;
                carried = 1;
            } else if (passes != 0) {
                carried = passes;
            }
            if (endingEnd)
                carried = 0;
        } else if (passes == kRecognitionUnreadEndings) {
            // An unread end gets double the carried value, which moves a single set bit up by one.
            // Three unread ends in a row from an empty carry get 1, 2 and 4.
            passes = carried != 0 ? carried * 2 : 1;
            carried = passes;
        } else {
            carried = passes;
        }
        barline->SetEndingDirect(endingEnd, passes);
    }
}

void CSystemManager::NormalizeAllVoices(COperationRecorder& recorder)
{
    CSystem* first = GetFirstSystem();
    const CMeasure* start = GetFirstMeasure(true);
    if (first == nullptr || start == nullptr)
        return;
    // Goes down the rows of the first column from the start measure. If that measure lies in
    // another column, IndexOfMeasure gives -1 and nothing is normalised.
    for (int row = first->IndexOfMeasure(start); row >= 0 && row < first->GetMeasureCount(); ++row) {
        if (CMeasure* measure = first->GetMeasure(row))
            measure->NormalizeVoices(recorder, false, false);
    }
}

void CSystemManager::CleanUpAfterRecognition(COperationRecorder& recorder, IProgress* progress)
{
    for (CStaff* staff : m_staves)
        staff->SortChildren();
    NotImplementedWarn("staff kinds from the recognised line counts (CStaff::ConvertToTablature, "
                       "CStaff::ConvertToPercussion)",
                       __FILE__, __LINE__);
    for (CStaff* staff : m_staves)
        staff->UpdateSpans();
    for (CSystem* system : m_systems) {
        for (int row = 0; row < system->GetMeasureCount(); ++row) {
            if (CMeasure* measure = system->GetMeasure(row))
                measure->SnapEvents(recorder);
        }
    }
    // Merging comes before the numbering, so that the carry runs over the barlines that remain.
    // The spans are updated again afterwards, because the columns may have changed since the
    // update above.
    MergeSignatureColumns(recorder);
    NumberEndings();
    for (CStaff* staff : m_staves)
        staff->UpdateSpans();
    RemoveRedundantKeySignatures(recorder, nullptr);
    PropagateTimeSignatures();
    for (CStaff* staff : m_staves)
        staff->RelinkClefs();
    NormalizeAllVoices(recorder);
    // The range has one step per staff. Each use of progress is guarded, as the caller may pass
    // none, and the range pushed here is popped after the loop.
    if (progress != nullptr)
        progress->PushRange(GetStaffCount());
    for (CStaff* staff : m_staves) {
        staff->RepairTiesAll(recorder);
        staff->RefreshTrillsAndTuplets();
        if (progress != nullptr)
            progress->Step(1);
    }
    if (progress != nullptr)
        progress->PopRange();
    for (CStaff* staff : m_staves)
        staff->UpdateSpans();
    ResolvePedals();
    // Voices are normalised a second time, after ties, trills, tuplets and pedals have been worked
    // on and before the tablature staves are aligned.
    NormalizeAllVoices(recorder);
    AlignTablatureStaves();
}

} // namespace ov
