// CScore: edits that run one part operation on every part.

#include "Score/Score.h"

#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Spans/TrillChunkData.h"
#include "Score/Systems/SystemManager.h"

namespace ov {

namespace {

// The steps the score-wide edits run in.
constexpr UINT kScoreWideDynamicsStep = 44104;
constexpr UINT kScoreWideSlurStep = 44105;
constexpr UINT kScoreWideAccelerandoStep = 44108;
constexpr UINT kScoreWideDynamicSymbolStep = 44109;
constexpr UINT kScoreWideTempoStep = 44111;
constexpr UINT kScoreWideVelocityStep = 44130;
constexpr UINT kScoreWideEditTempoStep = 63503;

} // namespace

// The step is opened once around the loop rather than once a part, and is opened and closed even
// when the score has no parts. The edits below that name a step follow the same pattern.
void CScore::ApplyAccelerandoPercents(COperationRecorder& recorder, int startPercent, int endPercent, int subKind)
{
    recorder.Begin(kScoreWideAccelerandoStep);
    for (CPart* part : m_parts)
        part->SetAccelerandoProperty(recorder, startPercent, endPercent, subKind);
    recorder.End();
}

void CScore::ApplyCrescendoPermille(COperationRecorder& recorder, int begin, int end, int type)
{
    recorder.Begin(kScoreWideDynamicsStep);
    for (CPart* part : m_parts)
        part->SetCrescendoProperty(recorder, begin, end, type);
    recorder.End();
}

// Runs under the same step id as ApplyCrescendoPermille, so the two edits cannot be told apart by
// their step. What differs is the part operation called.
void CScore::ApplyHairpinPermille(COperationRecorder& recorder, int begin, int end, int type)
{
    recorder.Begin(kScoreWideDynamicsStep);
    for (CPart* part : m_parts)
        part->SetHairpinProperty(recorder, begin, end, type);
    recorder.End();
}

void CScore::ApplyDynamicVelocity(COperationRecorder& recorder, int velocity, int symbolType)
{
    recorder.Begin(kScoreWideDynamicSymbolStep);
    for (CPart* part : m_parts)
        part->SetDynamicSymbolVelocity(recorder, velocity, symbolType);
    recorder.End();
}

void CScore::ApplySlurExtension(COperationRecorder& recorder, int first, int second)
{
    recorder.Begin(kScoreWideSlurStep);
    for (CPart* part : m_parts)
        part->SetSlurProperty(recorder, first, second);
    recorder.End();
}

void CScore::ApplyTempoValue(COperationRecorder& recorder, int tempo, int tempoWordType)
{
    recorder.Begin(kScoreWideTempoStep);
    for (CPart* part : m_parts)
        part->SetTempoValue(recorder, tempo, tempoWordType);
    recorder.End();
}

void CScore::ApplyTrillValue(COperationRecorder& recorder, int value)
{
    // The step id comes from the trill data class instead of the list above, so a change of the id
    // there also changes this edit.
    recorder.Begin(CTrillChunkData::kTrillPropertiesStep);
    // GetPart answers none only for an index out of range, which the loop bounds rule out, so its
    // result is used without a test.
    for (int index = 0; index < GetPartCount(); ++index)
        GetPart(index)->SetTrillProperty(recorder, value);
    recorder.End();
}

// Opens no step here: the recorder goes to the parts in the state the caller left it, so any step
// around the whole edit is the caller's to open.
void CScore::ApplyArpeggioValue(COperationRecorder& recorder, int value)
{
    for (int index = 0; index < GetPartCount(); ++index)
        GetPart(index)->SetArpeggioProperty(recorder, value);
}

void CScore::ApplyDurationParam(COperationRecorder& recorder, int param, int value, bool stems, bool rests)
{
    // A part without a system manager is passed over and the remaining parts are still edited. No
    // step is opened here either.
    for (CPart* part : m_parts) {
        if (CSystemManager* manager = part->GetSystemManager())
            manager->SetVoiceParam(recorder, param, value, stems, rests);
    }
}

void CScore::ApplyTupletText(COperationRecorder& recorder, int actual, int normal, const CString& text)
{
    for (int index = 0; index < GetPartCount(); ++index)
        GetPart(index)->SetTupletText(recorder, actual, normal, text);
}

int CScore::ApplyTupletPattern(COperationRecorder& recorder, const std::string& pattern, int voice, int mode,
                               int first, int second, const CString& text)
{
    // Adds up what the grids report: parts answering 2, 0 and 3 give 5, and 0 means that no part
    // reported a change.
    int made = 0;
    for (int index = 0; index < GetPartCount(); ++index) {
        if (CSystemManager* grid = GetPart(index)->GetSystemManager())
            made += grid->ApplyTupletToSimilarGroups(recorder, pattern, voice, mode, first, second, text);
    }
    return made;
}

bool CScore::RemoveRubatoMarks(COperationRecorder& recorder)
{
    bool changed = false;
    recorder.Begin(kScoreWideEditTempoStep);
    // The call stands before the || on purpose: with changed first, the short circuit would skip
    // every part after the first one that reported a change.
    for (CPart* part : m_parts)
        changed = part->RemoveRubatoMarks(recorder) || changed;
    recorder.End();
    return changed;
}

bool CScore::SmoothTempo(COperationRecorder& recorder, double factor)
{
    bool changed = false;
    // Shares its step id with RemoveRubatoMarks.
    recorder.Begin(kScoreWideEditTempoStep);
    for (CPart* part : m_parts)
        changed = part->SmoothTempo(recorder, factor) || changed;
    // Closed before the answer is returned, also when no part changed; the caller learns of an
    // edit without effect only from the false.
    recorder.End();
    return changed;
}

bool CScore::ResetVelocities(COperationRecorder& recorder)
{
    bool changed = false;
    recorder.Begin(kScoreWideVelocityStep);
    // The order of the operands matters here as well: each part must be reset, whatever the parts
    // before it answered.
    for (CPart* part : m_parts)
        changed = part->ResetVelocities(recorder) || changed;
    recorder.End();
    return changed;
}

bool CScore::SmoothVelocities(COperationRecorder& recorder, double factor)
{
    bool changed = false;
    recorder.Begin(kScoreWideVelocityStep);
    // With parts answering true, false, false, all three are smoothed and the result stays true.
    // The factor reaches each part unchanged, with no range check at this level.
    for (CPart* part : m_parts)
        changed = part->SmoothVelocity(recorder, factor) || changed;
    recorder.End();
    return changed;
}

bool CScore::AlignChunks(COperationRecorder& recorder, DWORD kind)
{
    // Each part aligns at its own selected chunks' smallest placement.
    bool any = false;
    for (CPart* part : m_parts) {
        // The call is the condition itself, so it runs for each part, and a later false does not
        // undo an earlier true.
        if (part->GetSystemManager()->AlignChunksOfKind(recorder, kind, true))
            any = true;
    }
    return any;
}

bool CScore::AutoBeamSelectedMeasures(COperationRecorder& recorder)
{
    bool beamed = false;
    for (CPart* part : m_parts) {
        // The beaming call comes first, so an earlier success does not keep later parts from being
        // beamed.
        if (CSystemManager* manager = part->GetSystemManager())
            beamed = manager->AutoBeamSelected(recorder) || beamed;
    }
    return beamed;
}

// True when at least one part reports a change; the parts after it are still respaced.
bool CScore::RespaceSelectedSystems(COperationRecorder& recorder)
{
    bool any = false;
    for (CPart* part : m_parts) {
        if (part->GetSystemManager()->UpdateSpacingSelected(recorder))
            any = true;
    }
    return any;
}

void CScore::DeleteEmptyOssiaStaves(COperationRecorder& recorder)
{
    for (CPart* part : m_parts)
        part->GetSystemManager()->DeleteEmptyOssiaStaves(recorder);
}

void CScore::SetTextStyleAll(COperationRecorder& recorder, int style)
{
    for (CPart* part : m_parts) {
        if (CSystemManager* manager = part->GetSystemManager())
            manager->SetTextStyle(recorder, style);
    }
}

// Differs from SetTextStyleAll only in the manager call, which is the one for selected text. Which
// texts count as selected is settled there, not here.
void CScore::SetSelectedTextStyle(COperationRecorder& recorder, int style)
{
    for (CPart* part : m_parts) {
        if (CSystemManager* manager = part->GetSystemManager())
            manager->SetSelectedTextStyle(recorder, style);
    }
}

// Each manager gets the same map in a single call, so swapping two styles, 1 to 2 and 2 to 1,
// arrives as one request and not as two passes that could merge them.
void CScore::RemapTextStyles(COperationRecorder& recorder, const std::map<int, int>& styles)
{
    for (CPart* part : m_parts) {
        if (CSystemManager* manager = part->GetSystemManager())
            manager->RemapTextStyles(recorder, styles);
    }
}

// Takes no recorder, and neither do UnmarkAll and RefreshMarks, so none of the three hands the
// parts anything to record their changes with.
void CScore::RestackAll()
{
    for (CPart* part : m_parts)
        part->RestackAll();
}

void CScore::UnmarkAll()
{
    for (CPart* part : m_parts)
        part->UnmarkAll();
}

void CScore::RefreshMarks()
{
    for (CPart* part : m_parts)
        part->RefreshMarks();
}

// Hands the work to DeleteSelection of each part, so that method decides what is removed. No step
// is opened here, and the caller gets no answer whether anything went.
void CScore::DeleteMarked(COperationRecorder& recorder)
{
    for (CPart* part : m_parts)
        part->DeleteSelection(recorder);
}

} // namespace ov
