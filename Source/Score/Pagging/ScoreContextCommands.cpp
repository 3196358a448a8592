// ScoreContext: the score view's commands on the marked content: beaming,
// stem flipping, splitting and joining chords, swapping stems, half-beam
// direction, deleting articulations, default voices, and automatic beaming
// and spacing of the marked measures. Each command is one undo step; a
// command that changes nothing records nothing.

#include "Score/Pagging/ScoreContext.h"

#include "Mac/MacMFC/Collections/ResString.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Pagging/Properties/ScoreDialogs.h"
#include "Score/Pagging/ScoreContextView.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

namespace ov {

namespace {

constexpr UINT kCommandBeamNotesStep = 44016;
constexpr UINT kCommandFlipStemsStep = 44092;
constexpr UINT kCommandSplitVoicesStep = 44099;
constexpr UINT kCommandAlignVerticallyStep = 44136;
constexpr UINT kCommandSwapStemsStep = 44155;
constexpr UINT kCommandHalfBeamsStep = 44197;
constexpr UINT kCommandDeleteArticulationsStep = 44199;
constexpr UINT kCommandDefaultVoicesStep = 44100;
constexpr UINT kCommandAutoBeamsStep = 44194;
constexpr UINT kCommandAutoSpacingStep = 44195;
// "Please use EDIT > Select All. Then apply."
constexpr UINT kCommandNothingToApply = 44196;

} // namespace

bool ScoreContext::EditMarkedContent(UINT stepName, void (CPart::*edit)(COperationRecorder&))
{
    RefreshIfStale();
    if (m_pRecorder == nullptr || m_pPart == nullptr)
        return false;
    m_pRecorder->Begin(stepName);
    (m_pPart->*edit)(*m_pRecorder);
    m_pRecorder->End();
    RefreshIfChanged();
    return true;
}

void ScoreContext::BeamNotes()
{
    if (!EditMarkedContent(kCommandBeamNotesStep, &CPart::BeamSelectedStems))
        return;
    // A beam that changed moves the stems it holds, which the second pass
    // places against the beam's new slope.
    RefreshIfChanged();
    ClearSelection(true);
}

bool ScoreContext::FlipStems()
{
    RefreshIfStale();
    if (m_pRecorder == nullptr || m_pPart == nullptr)
        return false;
    m_pRecorder->Begin(kCommandFlipStemsStep);
    const bool flipped = m_pPart->ResetSelectedStemLengths(*m_pRecorder);
    m_pRecorder->End();
    if (!flipped)
        return false;
    RefreshIfChanged();
    ClearSelection(true);
    return true;
}

void ScoreContext::SplitVoices()
{
    if (EditMarkedContent(kCommandSplitVoicesStep, &CPart::SplitSelectedChords))
        ClearSelection(true);
}

void ScoreContext::AlignVertically()
{
    if (EditMarkedContent(kCommandAlignVerticallyStep, &CPart::AlignVertically))
        ClearSelection(true);
}

void ScoreContext::SwapStems()
{
    if (EditMarkedContent(kCommandSwapStemsStep, &CPart::SwapColumnsAll))
        ClearSelection(true);
}

void ScoreContext::FlipHalfBeams()
{
    if (EditMarkedContent(kCommandHalfBeamsStep, &CPart::ToggleSelectedHalfBeams))
        ClearSelection(true);
}

void ScoreContext::DeleteArticulations()
{
    // The marks stay: the notes can take further commands.
    EditMarkedContent(kCommandDeleteArticulationsStep, &CPart::ClearSelectedArticulations);
}

void ScoreContext::RestoreDefaultVoices()
{
    RefreshIfStale();
    if (m_pRecorder == nullptr || m_pPart == nullptr)
        return;
    m_pRecorder->Begin(kCommandDefaultVoicesStep);
    m_pPart->ClearSelectedPermanentVoices(*m_pRecorder);
    // Each staff's first measure normalises its voices on through the
    // staff's later measures.
    const CSystemManager* grid = m_pPart->GetSystemManager();
    CSystem* first = grid != nullptr && grid->GetSystemCount() > 0 ? grid->GetSystem(0) : nullptr;
    for (int staff = 0; first != nullptr && staff < grid->GetStaffCount(); ++staff) {
        if (CMeasure* measure = first->GetMeasure(staff))
            measure->NormalizeVoices(*m_pRecorder, false, false);
    }
    m_pRecorder->End();
    RefreshIfChanged();
    ClearSelection(true);
}

bool ScoreContext::ApplyToMarkedMeasures(UINT stepName, bool (CScore::*apply)(COperationRecorder&))
{
    RefreshIfStale();
    if (m_pRecorder == nullptr)
        return false;
    m_pRecorder->Begin(stepName);
    const bool applied = (m_pScore->*apply)(*m_pRecorder);
    if (applied) {
        // New beams and widths move the columns: the second layout places
        // the rows against the widths the first one found.
        m_pScore->Relayout(nullptr);
        m_pScore->Relayout(nullptr);
    }
    m_pRecorder->End();
    RefreshIfStale();
    if (!applied)
        GetDialogs().Ask(m_pView->GetContextWindow(), CString(), LoadResString(kCommandNothingToApply), CString(),
                         MB_OK | MB_ICONINFORMATION, nullptr);
    return applied;
}

bool ScoreContext::ApplyAutoBeams()
{
    return ApplyToMarkedMeasures(kCommandAutoBeamsStep, &CScore::AutoBeamSelectedMeasures);
}

bool ScoreContext::ApplyAutoSpacing()
{
    return ApplyToMarkedMeasures(kCommandAutoSpacingStep, &CScore::RespaceSelectedSystems);
}

} // namespace ov
