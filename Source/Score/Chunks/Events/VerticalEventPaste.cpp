// Pasting a vertical event and merging a pasted column into a near one.

#include "Score/Chunks/Events/VerticalEventChunk.h"

#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Durations/TabulatureStemChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Staves/Staff.h"

#include <algorithm>
#include <cstdlib>

namespace ov {

namespace {

// How far a voice moves right when it meets a voice of the same order key.
constexpr int kPasteOrderKeyStep = 4;

} // namespace

bool CVerticalEventChunk::IsTablature() const
{
    const CStaff* staff = GetStaff();
    return staff != nullptr && staff->IsTablature();
}

void CVerticalEventChunk::Paste(CMeasure& measure, COperationRecorder& recorder, CPasteAssociationsMap& map,
                                const SPasteOptions* /*options*/, int offset)
{
    const CStaff* targetStaff = measure.GetStaff();
    if (IsTablature() != (targetStaff != nullptr && targetStaff->IsTablature()))
        return;
    int position = offset + GetPosition();
    CMeasure* target = &measure;
    while (position > kMeasureEnd) {
        target = target->GetNext();
        if (target == nullptr)
            return;
        position -= kMeasureEnd;
    }
    CVerticalEventChunk* near = target->FindVerticalEventNear(position, 0);
    CVerticalEventChunk* copy = Insert(recorder, *target, position);
    if (copy == nullptr)
        return;
    map.AddAssociation(GetId(), copy);
    copy->SetGraceRecorded(recorder, m_graceKind);
    for (int slot = 0; slot < kVoiceCount; ++slot) {
        if (CChunk* voice = m_voices[static_cast<std::size_t>(slot)])
            voice->PasteInto(*copy, slot, recorder, map);
    }
    if (m_pArpeggio != nullptr)
        m_pArpeggio->PasteInto(*copy, -1, recorder, map);
    for (std::size_t verse = 0; verse < m_lyrics.size(); ++verse)
        copy->SetLyricRecorded(recorder, static_cast<int>(verse), m_lyrics[verse]);

    if (near == nullptr || near->IsGrace() != copy->IsGrace())
        return;
    const bool tiedOrBeamed = std::any_of(m_voices.begin(), m_voices.end(), [](const CChunk* voice) {
        return voice != nullptr && (voice->HasTies() || !voice->GetBeamColumns().empty());
    });
    if (tiedOrBeamed || std::abs(near->GetPosition() - position) >= copy->GetHeadWidthInPositions())
        return;
    copy->MoveVoicesInto(recorder, *near);
    if (!copy->HasContent()) {
        map.RemoveObject(GetId());
        copy->Delete(recorder);
    }
}

void CVerticalEventChunk::MoveVoicesInto(COperationRecorder& recorder, CVerticalEventChunk& target)
{
    const std::array<CChunk*, kVoiceCount> voices = m_voices;
    for (int slot = 0; slot < kVoiceCount; ++slot) {
        CChunk* voice = voices[static_cast<std::size_t>(slot)];
        if (target.FirstFreeVoice() == -1)
            return;
        if (voice == nullptr)
            continue;
        const std::vector<CVerticalEventChunk*> columns = voice->GetBeamColumns();
        if (std::find(columns.begin(), columns.end(), &target) != columns.end())
            continue;
        auto* incoming = dynamic_cast<CDurationChunk*>(voice);
        if (incoming == nullptr) {
            // A voice that is no duration chunk has no order key or ties to
            // keep: it moves as it stands.
            RemoveVoice(*voice);
            int slot = -1;
            if (!target.AddVoice(*voice, slot))
                delete voice;
            continue;
        }
        // Two voices with one order key would stand in one column: the
        // incoming one moves right, unless it points down under a target
        // voice that points up.
        for (CChunk* held : target.m_voices) {
            auto* resident = dynamic_cast<CDurationChunk*>(held);
            if (resident == nullptr || resident->GetOrderKey() != incoming->GetOrderKey())
                continue;
            const auto* residentStem = dynamic_cast<const CStemChunk*>(resident);
            const auto* incomingStem = dynamic_cast<const CStemChunk*>(incoming);
            const bool residentUp = residentStem != nullptr && !residentStem->IsStemDown();
            const bool incomingDown = incomingStem != nullptr && incomingStem->IsStemDown();
            CDurationChunk& shifted = residentUp && incomingDown ? *resident : *incoming;
            shifted.SetOrderKeyRecorded(recorder, shifted.GetOrderKey() + kPasteOrderKeyStep);
            break;
        }
        // Tablature notes of one voice share their stem.
        auto* incomingTab = dynamic_cast<CTabulatureStemChunk*>(incoming);
        auto* residentTab = dynamic_cast<CTabulatureStemChunk*>(target.m_voices[static_cast<std::size_t>(slot)]);
        if (incomingTab != nullptr && residentTab != nullptr) {
            residentTab->MergeFrom(recorder, *incomingTab);
            continue;
        }
        incoming->MoveToEvent(recorder, target);
    }
}

} // namespace ov
