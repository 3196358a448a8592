// CScore: finishing a score the recognition has just built.

#include "Score/Score.h"

#include "Score/Format/ScoreKind.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Progress.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

namespace ov {

namespace {

constexpr UINT kScoreRecognitionUselessClefsStep = 44094; // "Remove useless clefs"

} // namespace

void CScore::FinishRecognition(bool /*recognition*/, IProgress* progress,
                               const std::function<std::vector<std::vector<int>>(CScore&)>& fitBars)
{
    if (progress != nullptr)
        progress->PushRange(static_cast<int>(m_parts.size()));
    for (CPart* part : m_parts) {
        part->FinishRecognition(progress);
        if (progress != nullptr)
            progress->Step(1);
    }
    if (progress != nullptr)
        progress->PopRange();

    COperationRecorder recorder(nullptr, nullptr, GetIdCounter());
    recorder.Begin(0);
    for (CPart* part : m_parts)
        part->GetSystemManager()->MirrorDynamicsToPartners(recorder);
    UpdateAllTiming();
    std::vector<std::vector<int>> agreedLengths;
    if (fitBars) {
        agreedLengths = fitBars(*this);
        UpdateAllTiming();
    }
    // Short measures play as short as they are printed; the full measure
    // after the score's own pickup is bar 1.
    agreedLengths.resize(m_parts.size());
    for (std::size_t p = 0; p < m_parts.size(); ++p) {
        CSystemManager* grid = m_parts[p]->GetSystemManager();
        if (grid->KeepRecognisedShortMeasures(recorder, agreedLengths[p]) && p == 0)
            grid->NumberPickupFromZero();
    }
    // A measure still too short or too long lost or gained something on the
    // page; the log names it rather than padding it in silence.
    for (const CPart* part : m_parts)
        part->GetSystemManager()->ReportOffLengthColumns(part->GetName());
    Relayout(nullptr);
    for (CPart* part : m_parts)
        part->FinishPages(recorder);
    recorder.Begin(kScoreRecognitionUselessClefsStep);
    for (CPart* part : m_parts)
        part->RemoveUselessClefs(recorder, nullptr);
    recorder.End();
    for (CPart* part : m_parts) {
        const CSystemManager* grid = part->GetSystemManager();
        for (int row = 0; row < grid->GetStaffCount(); ++row)
            grid->GetStaff(row)->CopyLeadingLayout(recorder);
    }
    SetTempoFromMeter(recorder);
    for (CPart* part : m_parts)
        part->GetSystemManager()->AlignChunksOfKind(recorder, MakeKind("guch"), false);
    recorder.End();
}

} // namespace ov
