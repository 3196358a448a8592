// ScoreContext: the hidden-symbol toggle of a click in hidden-symbols mode:
// the clicked symbol is hidden or shown again in one undo step "Change
// chunk visibility".

#include "Score/Pagging/ScoreContext.h"

#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Chunks/MeasureChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Pagging/ScoreContextView.h"
#include "Score/Spans/LongChunk.h"
#include "Score/Spans/LongChunkData.h"

#include <algorithm>
#include <array>

namespace ov {

namespace {

// The measure chunks that hide through their own hidden state: span
// pieces, tempo words, clefs, dynamics, guitar chords and pedal marks.
const std::array<DWORD, 12> kHiddenToggleKinds = {
    MakeKind("dyn~"), MakeKind("acc~"), MakeKind("cre~"), MakeKind("slu~"), MakeKind("temp"), MakeKind("tri~"),
    MakeKind("clef"), MakeKind("tup~"), MakeKind("dyns"), MakeKind("al8~"), MakeKind("guch"), MakeKind("pedl"),
};

} // namespace

void ScoreContext::ToggleHidden(CChunk& chunk)
{
    if (m_pRecorder == nullptr || m_pView->IsPreviewShown())
        return;
    const DWORD kind = chunk.GetKind();
    if (auto* duration = dynamic_cast<CDurationChunk*>(&chunk)) {
        duration->Hide(*m_pRecorder, !duration->IsHidden());
    } else if (auto* note = dynamic_cast<CNoteChunk*>(&chunk)) {
        // A note hides with its whole chord.
        if (CStemChunk* stem = note->GetStem())
            stem->Hide(*m_pRecorder, !stem->IsHidden());
    } else if (auto* time = dynamic_cast<CTimeSignatureChunk*>(&chunk)) {
        CTimeSignatureChunk::SetHidden(*time, *m_pRecorder, !time->IsHidden());
    } else if (auto* key = dynamic_cast<CKeySignatureChunk*>(&chunk)) {
        key->SetHidden(*m_pRecorder, !key->IsHidden());
    } else if (std::find(kHiddenToggleKinds.begin(), kHiddenToggleKinds.end(), kind) == kHiddenToggleKinds.end()) {
        return;
    } else if (auto* piece = dynamic_cast<CLongChunk*>(&chunk); piece != nullptr && piece->GetSpanData() != nullptr) {
        // A span's pieces are made anew with every layout: the span itself
        // keeps the hidden state, and its own step restores it.
        piece->GetSpanData()->SetHidden(*m_pRecorder, !piece->IsHidden());
    } else if (auto* measureChunk = dynamic_cast<CMeasureChunk*>(&chunk)) {
        measureChunk->SetHidden(*m_pRecorder, !measureChunk->IsHidden());
    } else {
        return;
    }
    m_pView->InvalidateContext(nullptr);
}

} // namespace ov
