// CSystemManager: the steps of Vedir Edozi, which make the key and time
// signatures, clefs and spacing of a recognised part uniform, and the
// hand-over of the time signature in force from column to column.

#include "Score/Systems/SystemManager.h"

#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Progress.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"

namespace ov {

namespace {

// The layout values a measure takes from its model: space above and below,
// line spacing and the fourth layout value.
constexpr int kUnifyLayoutValues = 4;
// The line gap of a column (its value 0).
constexpr int kUnifyLineGap = 0;
// The common-time symbol a part without a time signature is given.
constexpr int kUnifyCommonNumerator = 4;
constexpr int kUnifyCommonDenominator = 0;

} // namespace

void CSystemManager::RemoveRedundantKeySignatures(COperationRecorder& recorder, IProgress* progress)
{
    if (progress != nullptr)
        progress->PushRange(GetStaffCount());
    for (int row = 0; row < GetStaffCount(); ++row) {
        GetStaff(row)->RemoveRedundantKeySignatures(recorder);
        if (progress != nullptr)
            progress->Step(1);
    }
    if (progress != nullptr)
        progress->PopRange();
}

void CSystemManager::RemoveRedundantClefs(COperationRecorder& recorder, IProgress* progress)
{
    if (progress != nullptr)
        progress->PushRange(GetStaffCount());
    for (int row = 0; row < GetStaffCount(); ++row) {
        GetStaff(row)->RemoveRedundantClefs(recorder, nullptr);
        if (progress != nullptr)
            progress->Step(1);
    }
    if (progress != nullptr)
        progress->PopRange();
}

void CSystemManager::ResetKeySignatures(COperationRecorder& recorder)
{
    for (CStaff* staff : m_staves)
        staff->ResetKeySignatures(recorder);
}

void CSystemManager::ResetClefs(COperationRecorder& recorder, bool parseForChanges)
{
    for (CStaff* staff : m_staves)
        staff->ResetClefs(recorder, parseForChanges);
}

void CSystemManager::UnifyKeySignaturesByColumn(COperationRecorder& recorder)
{
    for (CSystem* system : m_systems)
        system->UnifyKeySignatures(recorder);
}

void CSystemManager::UnifyTimeSignatures(COperationRecorder& recorder)
{
    if (GetSystemCount() < 2)
        return;
    for (int column = 1; column < GetSystemCount(); ++column) {
        CSystem* system = GetSystem(column);
        if (system->GetTimeSignature() == nullptr) {
            // Inserted at the first column, it governs every column up to
            // the first that has another.
            if (CTimeSignatureChunk* inserted = CTimeSignatureChunk::Insert(recorder, *GetSystem(0), NewId()))
                CTimeSignatureChunk::Change(*inserted, recorder, kUnifyCommonNumerator, kUnifyCommonDenominator,
                                            true);
        } else if (system->StartsTimeSignature()) {
            system->GetTimeSignature()->Delete(recorder);
        }
    }
}

void CSystemManager::CopyLayoutFrom(COperationRecorder& recorder, const CSystem& source)
{
    for (CSystem* system : m_systems) {
        if (system == &source)
            continue;
        system->SetParam(recorder, kUnifyLineGap, source.GetParamValue(kUnifyLineGap));
        for (int row = 0; row < GetStaffCount(); ++row) {
            const CMeasure* model = source.GetMeasure(row);
            CMeasure* measure = system->GetMeasure(row);
            if (model == nullptr || measure == nullptr || !model->IsPlaced())
                continue;
            for (int value = 0; value < kUnifyLayoutValues; ++value)
                measure->SetParam(recorder, value, model->GetParam(value));
        }
    }
}

void CSystemManager::PropagateTimeSignatures()
{
    for (int column = 1; column < GetSystemCount(); ++column) {
        CSystem* system = GetSystem(column);
        auto* previous = dynamic_cast<CTimeSignatureChunk*>(GetSystem(column - 1)->GetTimeSignature());
        if (system->GetTimeSignature() == nullptr && previous != nullptr)
            CTimeSignatureChunk::AddSystem(*previous, *system, true);
    }
}

} // namespace ov
