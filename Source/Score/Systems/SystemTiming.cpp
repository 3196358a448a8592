// CSystem: the timing of the column's measures.

#include "Score/Systems/System.h"

#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Format/ObjectList.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Systems/SystemManager.h"

#include <algorithm>

namespace ov {

namespace {

// Document setting: 1 = columns do not keep to their time signature.
constexpr UINT kIgnoreLockSetting = 8321;

// The columns after start that the time signature from governs without
// starting one of their own are governed by to instead.
void SystemTimingHandOver(const CSystem& start, CChunk* from, CChunk* to)
{
    // The walk begins behind start, whose own link has already been changed, and ends at the first
    // column that is governed by something else or starts its own. Each link made here passes
    // through LinkTimeSignature, so a column that gets a new governor also checks its timing.
    for (CSystem* column = start.GetNext();
         column != nullptr && column->GetTimeSignature() == from && !column->StartsTimeSignature();
         column = column->GetNext())
        column->LinkTimeSignature(to, false);
}

} // namespace

void CSystem::UpdateTiming()
{
    for (CMeasure* measure : m_measures) {
        if (measure != nullptr)
            measure->UpdateTiming();
    }
}

void CSystem::UpdateFilledDuration()
{
    // Starts again from zero, so a column without measures ends at 0; with measures filled to 72
    // and 96 it ends at 96.
    m_filledDuration = 0;
    for (const CMeasure* measure : m_measures) {
        if (measure != nullptr)
            m_filledDuration = std::max(m_filledDuration, measure->GetFilledDuration());
    }
}

bool CSystem::UsesLock() const
{
    // Without a manager there are no settings, and the lock value alone decides. Only the exact
    // setting value 1 turns the lock off.
    const IPropertiesOwner* settings = m_pManager != nullptr ? m_pManager->GetSettings() : nullptr;
    return m_lock != 0 && (settings == nullptr || settings->GetOptionInt(kIgnoreLockSetting) != 1);
}

bool CSystem::HasTimingMismatch(int rows) const
{
    // More rows than the column has is allowed; zero or fewer rows answer false.
    const int count = std::min(rows, GetMeasureCount());
    for (int row = 0; row < count; ++row) {
        const CMeasure* measure = GetMeasure(row);
        if (measure != nullptr && measure->HasTimingMismatch())
            return true;
    }
    return false;
}

void CSystem::MarkTimingMismatch()
{
    for (CMeasure* measure : m_measures) {
        if (measure != nullptr)
            measure->SetTimingMismatch(true);
    }
}

void CSystem::LinkTimeSignature(CChunk* timeSignature, bool starts, CScoreObjectList* deleted)
{
    // Kept for the comparison at the end only. It must not be followed there, because the chunk
    // may have been deleted by then.
    const CChunk* before = m_pTimeSignature;
    CChunk* released = SetTimeSignature(timeSignature, starts);
    if (released != nullptr) {
        // The hand-over has to come before the delete, since later columns may still point to the
        // released chunk. With a list, the chunk is passed on to the caller alive.
        SystemTimingHandOver(*this, released, timeSignature);
        if (deleted != nullptr)
            deleted->push_back(released);
        else
            delete released;
    }
    if (before != m_pTimeSignature)
        CheckTimeSignatureTiming();
}

void CSystem::CheckTimeSignatureTiming()
{
    bool wholeColumn = false;
    // A measure can raise wholeColumn while the loop runs. Measures already passed must then be
    // marked as well, which is why MarkTimingMismatch follows the loop.
    for (CMeasure* measure : m_measures) {
        if (measure != nullptr && measure->CheckTiming(wholeColumn))
            measure->SetTimingMismatch(true);
    }
    if (wholeColumn)
        MarkTimingMismatch();
}

CTimeSignatureChunk* CSystem::SetTimeSignature(COperationRecorder& recorder, int numerator, int denominator)
{
    auto* inForce = dynamic_cast<CTimeSignatureChunk*>(m_pTimeSignature);
    // Equal values record nothing, and the chunk returned may be one that starts in an earlier
    // column.
    if (inForce != nullptr && inForce->GetNumerator() == numerator && inForce->GetDenominator() == denominator)
        return inForce;
    // The values a time signature can hold (its durations divide by them).
    if (numerator < 1 || denominator < 0)
        return nullptr;
    // An inherited time signature is not changed in place, as that would alter the earlier columns
    // too. With 4/4 starting in column 1, setting 3/4 in column 5 inserts a new chunk there and
    // columns 1 to 4 keep 4/4.
    if (inForce == nullptr || !StartsTimeSignature())
        inForce = CTimeSignatureChunk::Insert(recorder, *this, recorder.NewId());
    if (inForce == nullptr)
        return nullptr;
    CTimeSignatureChunk::Change(*inForce, recorder, numerator, denominator, true);
    // The columns it governs check their timing against the new values.
    for (CSystem* column = this; column != nullptr && column->GetTimeSignature() == inForce;
         column = column->GetNext())
        column->CheckTimeSignatureTiming();
    return inForce;
}

void CSystem::MoveTimeSignatureToNext(COperationRecorder& recorder, CSystem& next)
{
    // The measures' own signatures move along with the time signature.
    MoveOpeningSignatures(recorder, next);
}

void CSystem::MoveOpeningSignatures(COperationRecorder& recorder, CSystem& target)
{
    // A target that starts its own time signature keeps it, and this column's stays where it is.
    if (StartsTimeSignature() && !target.StartsTimeSignature()) {
        auto* current = dynamic_cast<CTimeSignatureChunk*>(m_pTimeSignature);
        if (current != nullptr) {
            // Read before the delete, because current is not to be used after it.
            const int numerator = current->GetNumerator();
            const int denominator = current->GetDenominator();
            const bool showAtLineEnd = current->ShowsAtLineEnd();
            // The columns it governed fall back to the time signature before
            // this column; the copy then governs from the target on.
            current->Delete(recorder);
            if (CTimeSignatureChunk* moved = CTimeSignatureChunk::Insert(recorder, target, recorder.NewId()))
                CTimeSignatureChunk::Change(*moved, recorder, numerator, denominator, showAtLineEnd);
        }
    }
    // Rows found in only one of the two columns have no counterpart and are left out.
    const int rows = std::min(GetMeasureCount(), target.GetMeasureCount());
    for (int row = 0; row < rows; ++row) {
        CMeasure* measure = GetMeasure(row);
        CMeasure* other = target.GetMeasure(row);
        if (measure != nullptr && other != nullptr)
            measure->MoveSignaturesTo(recorder, *other);
    }
}

} // namespace ov
