/*
 * Collects the voice slots filled by a measure's non-grace events in a bit set, so a slot used by
 * many events counts once.
 */
#include "IO/MusicXML_Import/MusicXmlMeasureVoices.h"

#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"

#include <bitset>

namespace ov {

bool HoldsSeveralVoices(const CMeasure& measure)
{
    constexpr int kVoiceSlots = 4;
    const DWORD eventKind = MakeKind("vert");
    std::bitset<kVoiceSlots> used;
    for (CChunk* chunk = measure.FindChunkByKind(eventKind); chunk != nullptr;
         chunk = measure.FindNextChunk(chunk, eventKind)) {
        const auto* event = dynamic_cast<const CVerticalEventChunk*>(chunk);
        if (event == nullptr || event->IsGrace())
            continue;
        for (int slot = 0; slot < kVoiceSlots; ++slot) {
            if (event->GetVoiceChunk(slot) != nullptr)
                used.set(static_cast<std::size_t>(slot));
        }
    }
    // Which slots are used does not matter: slots 0 and 2 give true, slot 3 alone or an empty
    // measure false.
    return used.count() >= 2;
}

} // namespace ov
