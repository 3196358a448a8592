// CStaff: property changes handed to every span or arpeggio of one kind in
// the staff, and the fitting of trills and tuplets after recognition.

#include "Score/Staff.h"

#include "Score/Chunks/ArpeggioChunk.h"
#include "Score/Chunks/VerticalEventChunk.h"
#include "Score/Measure.h"
#include "Score/Spans/TrillChunkData.h"
#include "Score/Spans/TupletChunkData.h"

namespace ov {

void CStaff::SetTrillProperty(COperationRecorder& recorder, int value)
{
    // On a copy: a recorded change may rebuild the list.
    const CScoreObjectList spans = m_spanData;
    for (CScoreObject* object : spans) {
        if (auto* trill = dynamic_cast<CTrillChunkData*>(object))
            trill->RecordTrillValue(recorder, value);
    }
}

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
    for (CMeasure* measure : m_measures) {
        if (measure == nullptr)
            continue;
        for (CScoreObject* object : measure->GetChunks()) {
            auto* event = dynamic_cast<CVerticalEventChunk*>(object);
            auto* arpeggio = event != nullptr ? dynamic_cast<CArpeggioChunk*>(event->GetArpeggio()) : nullptr;
            // A chain passes the spread along: its later members have it.
            if (arpeggio != nullptr && arpeggio->GetSpread() != spread)
                CArpeggioChunk::SetSpreadRecorded(*arpeggio, recorder, spread);
        }
    }
}

void CStaff::RefreshTrillsAndTuplets()
{
    const CScoreObjectList spans = m_spanData;
    for (CScoreObject* object : spans) {
        if (auto* trill = dynamic_cast<CTrillChunkData*>(object))
            trill->FitTrill();
        else if (auto* tuplet = dynamic_cast<CTupletChunkData*>(object))
            tuplet->FitTuplet();
    }
}

} // namespace ov
