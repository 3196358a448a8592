// CSystemManager: the clean-up of a freshly recognised part: merging the
// columns that hold only clefs or signatures, numbering the volta endings,
// normalising voices, joining a voice's note read as a column of its own
// into the column beside it and aligning tablature staves to their
// notation.

#include "Score/Systems/SystemManager.h"

#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/Progress.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/PushedColumnJoin.h"
#include "Score/Systems/System.h"

#include <map>

namespace ov {

namespace {

// Application setting: a recognised staff of mostly four-line measures
// becomes a percussion staff instead of a four-string tablature staff.
constexpr UINT kRecognitionFourLinesPercussionSetting = 547;

// Endings whose number was not read.
constexpr DWORD kRecognitionUnreadEndings = 255;

// What a column holds in its visible measures.
struct SRecognitionColumnContent {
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
// barline's type and the left barline goes. A start repeat there stays: a
// key changed between an end and a start repeat leaves one barline that
// ends the one repeat and starts the next. A plain left barline gives the
// right one nothing: an empty sliver of a column between a stray stroke
// (a scan's thin line of a repeat read twice) and an end repeat keeps the
// repeat.
bool RecognitionJoinPrevious(COperationRecorder& recorder, CSystem& system)
{
    CBarlineChunk* left = system.GetLeftBarline();
    CBarlineChunk* right = system.GetRightBarline();
    if (left == nullptr || right == nullptr)
        return false;
    int type = left->GetType();
    if (right->GetType() == CBarlineChunk::kStartRepeat)
        type = RecognitionMergedLeftType(left->GetType());
    else if (left->GetType() == CBarlineChunk::kSingle)
        type = right->GetType();
    CBarlineChunk::SetParam(*right, recorder, 0, type);
    return left->Remove(recorder, false);
}

// The kind of staff the recognised line counts of a row call for. Among
// the shown measures, when four-line or six-line ones outnumber the
// five-line ones the row is a tablature staff: four strings when the
// four-line ones also outnumber the six-line ones, else six. A row of few
// lines (its first shown measure at most four, no later measure five or
// more; or, opening without a clef, with a percussion clef somewhere) is a
// percussion staff unless it is a four-string tablature staff, which the
// application setting can still make a percussion staff. A row without a
// shown measure stays as it is.
void RecognitionDecideStaffKind(COperationRecorder& recorder, CStaff& staff)
{
    int firstVisible = -1;
    for (int column = 0; column < staff.GetMeasureCount() && firstVisible < 0; ++column) {
        const CMeasure* measure = staff.GetMeasure(column);
        if (measure != nullptr && measure->IsVisible())
            firstVisible = column;
    }
    if (firstVisible < 0)
        return;
    bool fewLines = staff.GetMeasure(firstVisible)->GetParam(CMeasure::kLineCount) <= 4;
    for (int column = 1; column < staff.GetMeasureCount() && fewLines; ++column) {
        const CMeasure* measure = staff.GetMeasure(column);
        if (column != firstVisible && measure != nullptr && measure->GetParam(CMeasure::kLineCount) >= 5)
            fewLines = false;
    }
    const CMeasure* first = staff.GetMeasure(0);
    int six = 0;
    int five = 0;
    int four = 0;
    for (int column = 0; column < staff.GetMeasureCount(); ++column) {
        const CMeasure* measure = staff.GetMeasure(column);
        if (measure == nullptr)
            continue;
        // A row that opens without a clef reads as percussion when any of
        // its measures starts in a percussion clef.
        const CClefChunk* clef = measure->GetStartClef();
        if (first != nullptr && first->GetStartClef() == nullptr && clef != nullptr
            && clef->GetClefKind() == CClefChunk::kPercussion)
            fewLines = true;
        if (!measure->IsVisible())
            continue;
        switch (measure->GetParam(CMeasure::kLineCount)) {
        case 6:
            ++six;
            break;
        case 5:
            ++five;
            break;
        case 4:
            ++four;
            break;
        default:
            break;
        }
    }
    bool tablature = five < four || five < six;
    if (fewLines) {
        if (tablature && six < four) {
            const IPropertiesOwner* settings = GetAppPropertiesOwner();
            if (settings != nullptr && settings->GetBool(kRecognitionFourLinesPercussionSetting)) {
                staff.ConvertToPercussion(recorder, nullptr);
                tablature = false;
            }
        } else {
            staff.ConvertToPercussion(recorder, nullptr);
        }
    }
    if (tablature)
        staff.ConvertToTablature(recorder, six < four ? 4 : 6, {}, false, nullptr);
}

} // namespace

void CSystemManager::MergeSignatureColumns(COperationRecorder& recorder)
{
    for (int index = 0; index + 1 < GetSystemCount(); ++index) {
        CSystem* system = GetSystem(index);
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
            if (right->Remove(recorder, false))
                CBarlineChunk::SetParam(*left, recorder, 0, RecognitionMergedLeftType(left->GetType()));
            continue;
        }
        if (index == 0)
            continue;
        CSystem* next = GetSystem(index + 1);
        bool joined = false;
        if (content.keySignature || content.timeSignature) {
            if (content.keySignature) {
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
    DWORD carried = first->GetLeftBarline() != nullptr ? first->GetLeftBarline()->GetEndingPasses() : 0;
    for (CSystem* system : m_systems) {
        CBarlineChunk* barline = system->GetRightBarline();
        if (barline == nullptr)
            continue;
        const bool endingEnd = barline->IsEndingEnd();
        DWORD passes = barline->GetEndingPasses();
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
    // Before any page layout (straight after recognition) no measure is
    // placed yet: every staff is still to be shown, so all are normalised.
    const CMeasure* start = GetFirstMeasure(true);
    if (start == nullptr)
        start = GetFirstMeasure(false);
    if (first == nullptr || start == nullptr)
        return;
    for (int row = first->IndexOfMeasure(start); row >= 0 && row < first->GetMeasureCount(); ++row) {
        if (CMeasure* measure = first->GetMeasure(row))
            measure->NormalizeVoices(recorder, false, false);
    }
}

void CSystemManager::CleanUpAfterRecognition(COperationRecorder& recorder, IProgress* progress)
{
    for (CStaff* staff : m_staves) {
        staff->SortChildren();
        RecognitionDecideStaffKind(recorder, *staff);
    }
    for (CStaff* staff : m_staves)
        staff->UpdateSpans();
    for (CSystem* system : m_systems) {
        for (int row = 0; row < system->GetMeasureCount(); ++row) {
            if (CMeasure* measure = system->GetMeasure(row))
                measure->SnapEvents(recorder);
        }
    }
    MergeSignatureColumns(recorder);
    NumberEndings();
    for (CStaff* staff : m_staves)
        staff->UpdateSpans();
    RemoveRedundantKeySignatures(recorder, nullptr);
    PropagateTimeSignatures();
    for (CStaff* staff : m_staves)
        staff->RelinkClefs();
    NormalizeAllVoices(recorder);
    for (CSystem* system : m_systems) {
        for (int row = 0; row < system->GetMeasureCount(); ++row) {
            if (CMeasure* measure = system->GetMeasure(row))
                JoinPushedColumns(recorder, *measure);
        }
    }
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
    NormalizeAllVoices(recorder);
    AlignTablatureStaves();
}

} // namespace ov
