/*
 * Walks a measure's events one by one and, in each of their four voice slots, shifts a rest that
 * still has the default staff position up or down by the slot's parity. HoldsSeveralVoices decides
 * first whether the measure is touched at all, and each move goes through the recorder.
 */
#include "IO/MusicXML_Import/MusicXmlRestPlacement.h"

#include "IO/MusicXML_Import/MusicXmlMeasureVoices.h"
#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"

namespace ov {

namespace {

constexpr int kRestVoiceSlots = 4;
// Two spaces: four staff steps.
constexpr int kRestVoiceShift = 4;

} // namespace

void PlaceRestsBesideVoices(CMeasure& measure, COperationRecorder& recorder)
{
    if (!HoldsSeveralVoices(measure))
        return;
    const DWORD eventKind = MakeKind("vert");
    for (CChunk* chunk = measure.FindChunkByKind(eventKind); chunk != nullptr;
         chunk = measure.FindNextChunk(chunk, eventKind)) {
        const auto* event = dynamic_cast<const CVerticalEventChunk*>(chunk);
        if (event == nullptr)
            continue;
        for (int slot = 0; slot < kRestVoiceSlots; ++slot) {
            auto* rest = dynamic_cast<CRestChunk*>(event->GetVoiceChunk(slot));
            // A slot can be empty or hold another kind of chunk. A rest already moved fails the
            // position test, so a second call shifts nothing twice.
            if (rest == nullptr || rest->GetStaffPosition() != CRestChunk::kDefaultPosition)
                continue;
            const int shift = slot % 2 == 0 ? kRestVoiceShift : -kRestVoiceShift;
            rest->SetStaffPositionRecorded(recorder, CRestChunk::kDefaultPosition + shift);
        }
    }
}

} // namespace ov
