// CMeasure: automatic beaming of the eighths and shorter values of each
// voice by the beat groups of the time signature in force. Duration units:
// 43008 a quarter note.

#include "Score/Measures/Measure.h"

#include "Score/Measures/BeamGroups.h"
#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/Chunks/Durations/DurationCode.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Spans/Beams/BeamChunkData.h"
#include "Score/Systems/System.h"

#include <array>

namespace ov {

namespace {

constexpr int kBeamingFirstBeamedCode = kDurationEighth;
constexpr LONGLONG kBeamingWhole = CMeasure::kWholeNote;
constexpr LONGLONG kBeamingQuarter = CMeasure::kWholeNote / 4;

// The length of one beat group: the table's beats of the signature's beat
// unit. A signature without one, 0/0 or a denominator beyond a whole note's
// units beams as 4/4 does.
LONGLONG BeamingGroupLength(const CTimeSignatureChunk* signature)
{
    const LONGLONG common = GetBeamGroupBeats(4, 4) * kBeamingQuarter;
    if (signature == nullptr)
        return common;
    const int numerator = signature->GetNumerator();
    const int denominator = signature->GetDenominator() != 0 ? signature->GetDenominator() : numerator;
    if (denominator == 0)
        return common;
    const LONGLONG unit = kBeamingWhole / denominator;
    const LONGLONG length = GetBeamGroupBeats(numerator, denominator) * unit;
    return length > 0 ? length : common;
}

bool BeamingIsStem(const CChunk* entry)
{
    return entry != nullptr && (entry->GetKind() == MakeKind("stem") || entry->GetKind() == MakeKind("tstm"));
}

} // namespace

void CMeasure::BeamAutomatically(COperationRecorder& recorder)
{
    std::array<std::vector<CDurationChunk*>, CVerticalEventChunk::kVoiceCount> voices;
    std::vector<CVerticalEventChunk*> events;
    CollectVerticalEvents(events);
    for (const CVerticalEventChunk* event : events) {
        for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
            CChunk* entry = event->GetVoiceChunk(slot);
            if (!BeamingIsStem(entry))
                continue;
            if (auto* stem = dynamic_cast<CDurationChunk*>(entry))
                voices[static_cast<std::size_t>(slot)].push_back(stem);
        }
    }
    for (const std::vector<CDurationChunk*>& stems : voices)
        BeamVoice(recorder, stems);
}

void CMeasure::BeamVoice(COperationRecorder& recorder, const std::vector<CDurationChunk*>& stems)
{
    if (stems.size() < 2)
        return;
    const LONGLONG groupLength =
        BeamingGroupLength(dynamic_cast<const CTimeSignatureChunk*>(GetTimeSignature()));

    const auto beam = [&](const std::vector<CDurationChunk*>& run) {
        if (run.size() < 2 || m_pStaff == nullptr)
            return;
        CBeamChunkData* made = CBeamChunkData::Create(&recorder, *m_pStaff);
        if (made == nullptr)
            return;
        for (CDurationChunk* stem : run)
            made->Associate(recorder, *stem);
        made->UpdateBeamHeights(recorder);
    };
    // A quarter or longer value cuts the run; stems beamed before are
    // passed over without cutting it.
    std::vector<CDurationChunk*> pending;
    const auto flush = [&] {
        std::vector<CDurationChunk*> run;
        for (CDurationChunk* stem : pending) {
            if (stem->GetDurationCode() < kBeamingFirstBeamedCode) {
                beam(run);
                run.clear();
            } else if (!stem->IsBeamed()) {
                run.push_back(stem);
            }
        }
        beam(run);
        pending.clear();
    };

    LONGLONG group = 0;
    bool grace = false;
    for (CDurationChunk* stem : stems) {
        const CVerticalEventChunk* event = stem->GetVerticalEvent();
        const LONGLONG time = static_cast<DWORD>(stem->GetTimeOffset());
        if (time / groupLength != group) {
            group = time / groupLength;
            flush();
        }
        const bool stemGrace = event != nullptr && event->IsGrace();
        if (stemGrace != grace) {
            flush();
            grace = stemGrace;
        }
        pending.push_back(stem);
    }
    flush();
}

} // namespace ov
