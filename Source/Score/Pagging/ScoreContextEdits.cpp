// ScoreContext: the direct edits a value tool makes on a clicked stem, rest
// or tablature stem (its value, dots, grace kind and beam marks), and the
// dots tools alone.

#include "Score/Pagging/ScoreContext.h"

#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Durations/TabulatureStemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Parts/Part.h"
#include "Score/Spans/Beams/BeamChunkData.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"

#include <vector>

namespace ov {

namespace {

constexpr UINT kEditFlipStep = 44092;        // "Flip selected stems"
constexpr UINT kEditChangeNoteStep = 44158;  // "Change note"
constexpr UINT kEditChangeRestStep = 44159;  // "Change rest"
constexpr UINT kEditDotsStep = 44085;        // "Change number of dots"

// Codes up to the half note draw no stem line.
constexpr int kEditLastCodeWithoutLine = 2;
// A stem line of seven steps (vertical codes, 256 per step).
constexpr int kEditDefaultStemLength = 1792;
// The own-staff code of the middle line of a five-line staff: a former
// half or longer at or above it gets a down stem, below it an up stem.
constexpr int kEditMiddleLineCode = 0x88004;

void EditUpdateSpans(const CDurationChunk& chunk)
{
    CMeasure* measure = chunk.GetMeasure();
    if (measure != nullptr && measure->GetStaff() != nullptr)
        measure->GetStaff()->UpdateSpans();
}

bool EditHasHeadAt(const CStemChunk& stem, int position)
{
    for (int index = 0; index < stem.GetNoteCount(); ++index) {
        if (CStemChunk::GetNotePosition(stem.GetNote(index)) == position)
            return true;
    }
    return false;
}

// Records an operation only when the state differs, so a tool with the same hidden state adds
// nothing to the step.
void EditSetHidden(CDurationChunk& chunk, COperationRecorder& recorder, bool hidden)
{
    if (chunk.IsHidden() != hidden)
        chunk.Hide(recorder, hidden);
}

} // namespace

// Collects in staff order, then column order, then the order of each measure's chunks. The list is
// complete before the caller gets it, so the caller can edit the chunks while going through it.
// Without a part or system manager it is empty.
std::vector<CDurationChunk*> ScoreContext::SelectedVoiceChunks(DWORD kind) const
{
    std::vector<CDurationChunk*> chunks;
    const CSystemManager* manager = m_pPart != nullptr ? m_pPart->GetSystemManager() : nullptr;
    if (manager == nullptr)
        return chunks;
    for (int index = 0; index < manager->GetStaffCount(); ++index) {
        const CStaff* staff = manager->GetStaff(index);
        for (int column = 0; staff != nullptr && column < staff->GetMeasureCount(); ++column) {
            const CMeasure* measure = staff->GetMeasure(column);
            if (measure == nullptr)
                continue;
            for (CScoreObject* object : measure->GetChunks()) {
                auto* event = dynamic_cast<CVerticalEventChunk*>(object);
                if (event == nullptr || !event->IsMarked())
                    continue;
                // The event and the voice chunk must both be marked: a marked event can hold
                // voices that are not selected.
                for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
                    auto* chunk = dynamic_cast<CDurationChunk*>(event->GetVoiceChunk(slot));
                    if (chunk != nullptr && chunk->IsMarked() && chunk->GetKind() == kind)
                        chunks.push_back(chunk);
                }
            }
        }
    }
    return chunks;
}

// A click ends in one of three ways. The invert tool flips the stem and does nothing else. The
// stem's own value at a step without a head adds a notehead there. Otherwise the whole stem takes
// the tool's value, dots and hidden state, so the same value clicked on an existing head still
// rewrites the dots.
void ScoreContext::ApplyNoteTool(CStemChunk& stem, int durationCode, int step, int dots, bool invert, bool hidden)
{
    if (m_pRecorder == nullptr)
        return;
    if (invert) {
        m_pRecorder->Begin(kEditFlipStep);
        stem.FlipStem(*m_pRecorder, true);
        m_pRecorder->End();
        EditUpdateSpans(stem);
        return;
    }
    // Swaps the selector bits of the step for the own-staff code, which puts it in the same form
    // as the middle-line code it is compared with below.
    const int pitch = (step & ~CNoteChunk::kSelectorMask) | CNoteChunk::kOwnStaff;
    if (durationCode == stem.GetDurationCode() && !EditHasHeadAt(stem, pitch)) {
        AddNotehead(stem, pitch);
        return;
    }
    CMeasure* measure = stem.GetMeasure();
    // Kept before the code is overwritten: the stem length and the stem direction both depend on
    // the former value.
    const int oldCode = stem.GetDurationCode();
    m_pRecorder->Begin(kEditChangeNoteStep);
    stem.SetDurationCodeRecorded(*m_pRecorder, durationCode);
    EditSetHidden(stem, *m_pRecorder, hidden);
    stem.SetDots(*m_pRecorder, dots, false);
    // Only a stem that had no line gets a new length. Code 2 to 3 sets 1792, code 2 to 1 sets 0,
    // and code 3 to 4 leaves the length as it is.
    if (oldCode <= kEditLastCodeWithoutLine)
        stem.SetStemLength(*m_pRecorder, durationCode <= kEditLastCodeWithoutLine ? 0 : kEditDefaultStemLength);
    // The beam is rebuilt after the new value and length are set, so that its heights are worked
    // out from them.
    if (CBeamChunkData* beam = stem.GetBeam()) {
        beam->RebuildChunks();
        beam->UpdateGeometry();
        beam->UpdateBeamHeights(*m_pRecorder);
    }
    // A stem that already had a line keeps its direction. For a former code 2, a pitch of 0x88004
    // asks for a down stem and 0x88003 for an up stem; the flip is recorded only if the stem
    // points the other way.
    if (oldCode <= kEditLastCodeWithoutLine) {
        // (The flip flag, which would keep a low stem down, has ended the
        // edit above.)
        const bool wantDown = pitch >= kEditMiddleLineCode;
        if (stem.IsStemDown() != wantDown)
            stem.FlipStem(*m_pRecorder, true);
    }
    if (measure != nullptr)
        measure->NormalizeVoices(*m_pRecorder, false, false);
    const int grace = CheckedGraceKind();
    CVerticalEventChunk* event = stem.GetVerticalEvent();
    // This only turns a normal event into a grace event. With no grace kind checked, an existing
    // grace event stays one.
    if (event != nullptr && !event->IsGrace() && grace != CVerticalEventChunk::kNormal) {
        event->SetGraceRecorded(*m_pRecorder, grace);
        // A grace stem is half as long: half the default length comes off
        // the stored (signed) length.
        if (stem.GetDurationCode() > kEditLastCodeWithoutLine) {
            // Half is 896, and the sign follows the direction: a stored -1792 on a down stem
            // becomes -896, and 1792 on an up stem becomes 896.
            const int half = kEditDefaultStemLength / 2;
            stem.SetStemLength(*m_pRecorder, stem.GetStoredStemLength() + (stem.IsStemDown() ? half : -half));
        }
    }
    ApplyBeamTools(stem);
    if (measure != nullptr)
        AutoBeamAndSpace(*measure, true);
    m_pRecorder->End();
    EditUpdateSpans(stem);
}

void ScoreContext::ApplyRestTool(CRestChunk& rest, int durationCode, int dots, bool hidden)
{
    if (m_pRecorder == nullptr)
        return;
    m_pRecorder->Begin(kEditChangeRestStep);
    rest.SetDurationCodeRecorded(*m_pRecorder, durationCode);
    rest.SetDots(*m_pRecorder, dots, false);
    EditSetHidden(rest, *m_pRecorder, hidden);
    if (CMeasure* measure = rest.GetMeasure()) {
        measure->NormalizeVoices(*m_pRecorder, false, false);
        AutoBeamAndSpace(*measure, true);
    }
    m_pRecorder->End();
}

void ScoreContext::ApplyValueToTabStem(CChunk& chunk, int durationCode, int dots)
{
    auto* stem = dynamic_cast<CDurationChunk*>(&chunk);
    if (stem == nullptr || m_pRecorder == nullptr)
        return;
    // An unchanged value opens no step, but the spans are updated below in either case.
    if (stem->GetDurationCode() != durationCode || stem->GetDots() != dots) {
        m_pRecorder->Begin(kEditChangeNoteStep);
        stem->SetDurationCodeRecorded(*m_pRecorder, durationCode);
        stem->SetDots(*m_pRecorder, dots, false);
        if (CMeasure* measure = stem->GetMeasure())
            AutoBeamAndSpace(*measure, true);
        m_pRecorder->End();
    }
    EditUpdateSpans(*stem);
}

void ScoreContext::AddDots(CChunk& chunk, int dots)
{
    auto* duration = dynamic_cast<CDurationChunk*>(&chunk);
    if (duration == nullptr || m_pRecorder == nullptr)
        return;
    m_pRecorder->Begin(kEditDotsStep);
    // The last argument is true here, where the value tools pass false. The dot tools of erase
    // mode come through this method too, with -1 for the single dot and -2 for the double dot.
    duration->SetDots(*m_pRecorder, dots, true);
    if (CMeasure* measure = duration->GetMeasure())
        AutoBeamAndSpace(*measure, true);
    m_pRecorder->End();
}

} // namespace ov
