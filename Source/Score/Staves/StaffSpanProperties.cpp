// CStaff: property changes handed to every span or arpeggio of one kind in
// the staff, and the fitting of trills and tuplets after recognition.

#include "Score/Staves/Staff.h"

#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/Spans/Arcs/SlurChunkData.h"
#include "Score/Spans/Dynamics/AccelerandoChunkData.h"
#include "Score/Spans/Dynamics/RelativeDynamicChunkData.h"
#include "Score/Spans/TrillChunkData.h"
#include "Score/Spans/TupletChunkData.h"

#include <vector>

namespace ov {

void CStaff::SetTrillProperty(COperationRecorder& recorder, int value)
{
    // On a copy: a recorded change may rebuild the list.
    const CScoreObjectList spans = m_spanData;
    for (CScoreObject* object : spans) {
        // Spans of other classes fail the cast and are left as they are.
        if (auto* trill = dynamic_cast<CTrillChunkData*>(object))
            trill->RecordTrillValue(recorder, value);
    }
}

// Changes the text of the tuplets with exactly this ratio: a call with 3 and 2 reaches each 3:2
// tuplet and leaves a 5:4 one alone. The numbers recorded are the ones just matched, so the ratio
// itself stays.
void CStaff::SetTupletText(COperationRecorder& recorder, int first, int second, const CString& text)
{
    const CScoreObjectList spans = m_spanData;
    for (CScoreObject* object : spans) {
        auto* tuplet = dynamic_cast<CTupletChunkData*>(object);
        if (tuplet != nullptr && tuplet->GetFirstNumber() == first && tuplet->GetSecondNumber() == second)
            tuplet->RecordRatio(recorder, first, second, text);
    }
}

void CStaff::SetArpeggioProperty(COperationRecorder& recorder, int spread)
{
    // The staff knows no arpeggios here; each measure passes the value on to its own.
    for (CMeasure* measure : m_measures) {
        if (measure != nullptr)
            measure->SetArpeggioProperty(recorder, spread);
    }
}

namespace {

// The spans of the class (and kind) in list order, on a copy: a recorded
// change may rebuild the list.
template <typename Span>
std::vector<Span*> StaffSpanPropertiesOf(const CScoreObjectList& spans, DWORD kind)
{
    // Class and kind must both match. The class alone is not enough, because
    // CRelativeDynamicChunkData is used for both "cre-" and "dyn-" spans, which have separate
    // setters below.
    std::vector<Span*> found;
    for (CScoreObject* object : spans) {
        auto* span = dynamic_cast<Span*>(object);
        // The null test has to come first, since it also keeps a null entry of the list from being
        // asked for its kind.
        if (span != nullptr && object->GetKind() == kind)
            found.push_back(span);
    }
    return found;
}

} // namespace

// The kind picks the spans and subKind narrows them further, so accelerando data of another
// subtype keeps its percentages.
void CStaff::SetAccelerandoProperty(COperationRecorder& recorder, int startPercent, int endPercent, int subKind)
{
    for (CAccelerandoChunkData* span : StaffSpanPropertiesOf<CAccelerandoChunkData>(m_spanData, MakeKind("acc-"))) {
        if (span->GetSubType() == subKind)
            span->SetStartEndPercent(recorder, startPercent, endPercent);
    }
}

// Differs from SetHairpinProperty only in the kind it asks for. A change to how one of them
// matches or records most likely belongs in both.
void CStaff::SetCrescendoProperty(COperationRecorder& recorder, int begin, int end, int type)
{
    for (auto* span : StaffSpanPropertiesOf<CRelativeDynamicChunkData>(m_spanData, MakeKind("cre-"))) {
        if (span->GetSubType() == type)
            span->SetBeginEndPermille(recorder, begin, end);
    }
}

void CStaff::SetHairpinProperty(COperationRecorder& recorder, int begin, int end, int type)
{
    for (auto* span : StaffSpanPropertiesOf<CRelativeDynamicChunkData>(m_spanData, MakeKind("dyn-"))) {
        if (span->GetSubType() == type)
            span->SetBeginEndPermille(recorder, begin, end);
    }
}

void CStaff::SetSlurProperty(COperationRecorder& recorder, int value, bool on)
{
    // No subtype is compared here, so all slurs of the staff receive the value.
    for (CSlurChunkData* slur : StaffSpanPropertiesOf<CSlurChunkData>(m_spanData, MakeKind("slu-")))
        slur->SetSlurExtendDuration(recorder, value, on);
}

// Takes no recorder, unlike the setters above, so the fitting is given nothing to record its
// changes with.
void CStaff::RefreshTrillsAndTuplets()
{
    // Copied for the same reason as in the setters: the loop must not depend on the list staying
    // as it is while spans are changed.
    const CScoreObjectList spans = m_spanData;
    for (CScoreObject* object : spans) {
        if (auto* trill = dynamic_cast<CTrillChunkData*>(object))
            trill->FitTrill();
        else if (auto* tuplet = dynamic_cast<CTupletChunkData*>(object))
            tuplet->FitTuplet();
    }
}

} // namespace ov
