// CSystem: lookups over the column's measures and the column's values,
// with the lock flag passed on to the MIDI model.

#include "Score/Systems/System.h"

#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/MidiModel.h"
#include "Score/ModelOperations/SystemOperations.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"

#include <memory>

namespace ov {

// Counts from 0 over the measures that are not on ossia staves, skipping empty slots. With rows
// ossia, A, B, n = 1 gives B. A negative or too large n gives null.
CMeasure* CSystem::GetNormalMeasure(int n) const
{
    int seen = 0;
    for (CMeasure* measure : m_measures) {
        if (measure == nullptr || measure->IsOnOssiaStaff())
            continue;
        if (seen++ == n)
            return measure;
    }
    return nullptr;
}

CStaff* CSystem::GetStaffOfRow(int row) const
{
    const CMeasure* measure = GetMeasure(row);
    return measure != nullptr ? measure->GetStaff() : nullptr;
}

// A column that starts a time signature is never empty, even without notes, while empty slots do
// not count as content.
bool CSystem::IsEmpty() const
{
    if (StartsTimeSignature())
        return false;
    for (const CMeasure* measure : m_measures) {
        if (measure != nullptr && !measure->IsEmpty())
            return false;
    }
    return true;
}

bool CSystem::IsRowVisible(int row) const
{
    const CMeasure* measure = GetMeasure(row);
    return measure != nullptr && measure->IsVisible();
}

// Adds to the caller's map without clearing it, so totals can be gathered over several columns.
// Hidden measures are left out, and a signature counts only in the column that starts it.
void CSystem::CountKinds(std::map<DWORD, int>& counts) const
{
    for (const CMeasure* measure : m_measures) {
        if (measure == nullptr || !measure->IsVisible())
            continue;
        for (const CScoreObject* chunk : measure->GetChunks())
            ++counts[chunk->GetKind()];
    }
    if (StartsTimeSignature())
        ++counts[MakeKind("tmsg")];
}

// Unlike CountKinds, this includes events in hidden measures.
int CSystem::CountSelectedEvents() const
{
    int count = 0;
    for (const CMeasure* measure : m_measures) {
        if (measure == nullptr)
            continue;
        for (const CScoreObject* chunk : measure->GetChunks()) {
            if (dynamic_cast<const CVerticalEventChunk*>(chunk) != nullptr && chunk->IsSelected())
                ++count;
        }
    }
    return count;
}

// Columns that merely continue a signature reserve nothing; the starting one takes two units, so a
// unit of 8 gives 16.
int CSystem::TimeSignatureSpace(int unit) const
{
    return StartsTimeSignature() ? 2 * unit : 0;
}

// Answers null unless the column has a part, a score and a MIDI counterpart, so callers need just
// one test.
IMidiModel* CSystem::GetLinkedMidiModel() const
{
    const CPart* part = GetPart();
    if (part == nullptr || part->GetScore() == nullptr || GetMidiObject() == nullptr)
        return nullptr;
    return part->GetScore()->GetMidi();
}

void CSystem::SyncMidiLock()
{
    if (IMidiModel* midi = GetLinkedMidiModel())
        midi->SetSystemLock(*this, UsesLock());
}

void CSystem::Resize(COperationRecorder& recorder, int width)
{
    // Both lambdas carry the same change, one as an undo operation and one applied directly.
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpSystemResize>(*this, width); }, [&] { SetWidth(width); });
}

void CSystem::SetParam(COperationRecorder& recorder, int param, int value)
{
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpSystemFavSysParam>(*this, param, value); },
        [&] { SetParamValue(param, value); });
}

// Scales the column's layout values, its width and its measures' spacing. Without a recorder the
// values are set directly and cannot be undone through one.
void CSystem::Scale(COperationRecorder* recorder, int percent)
{
    const auto scaled = [percent](int value) {
        // The product is formed in 64 bits: 150 percent of 20000000 passes through 3000000000, too
        // large for an int. The division drops the fraction towards zero, so 50 percent of -5
        // gives -2.
        return static_cast<int>(static_cast<LONGLONG>(percent) * value / 100);
    };
    // The loop covers every parameter number from kLineGap to kTopOffset, so a new constant placed
    // between them would be scaled too.
    for (int param = kLineGap; param <= kTopOffset; ++param) {
        if (recorder != nullptr)
            SetParam(*recorder, param, scaled(GetParamValue(param)));
        else
            SetParamValue(param, scaled(GetParamValue(param)));
    }
    if (recorder != nullptr)
        Resize(*recorder, scaled(m_width));
    else
        SetWidth(scaled(m_width));
    for (CMeasure* measure : m_measures) {
        if (measure == nullptr)
            continue;
        for (int param : { CMeasure::kSpaceAbove, CMeasure::kSpaceBelow, CMeasure::kLineSpacing }) {
            if (recorder != nullptr)
                measure->SetParam(*recorder, param, scaled(measure->GetParam(param)));
            else
                measure->SetParamDirect(param, scaled(measure->GetParam(param)));
        }
    }
}

// Measures on ossia staves keep the visibility they have.
void CSystem::ShowAllMeasures(COperationRecorder& recorder)
{
    for (CMeasure* measure : m_measures) {
        if (measure != nullptr && !measure->IsOnOssiaStaff())
            measure->SetVisible(recorder, true);
    }
}

} // namespace ov
