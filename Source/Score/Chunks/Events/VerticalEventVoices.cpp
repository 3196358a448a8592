// The voice slots of a vertical event: removal, counting, reordering and
// the palette tools a column accepts, and the refreshes of the arpeggio and
// the pitch context that follow a change of the voices.

#include "Score/Chunks/Events/VerticalEventChunk.h"

#include "Score/Chunks/ArpeggioChunk.h"
#include "Score/Chunks/Events/VisitingVe.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/Chunks/OpVeReorderVoices.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Chunks/Events/TabFretAssigner.h"
#include "Score/Staves/Staff.h"

#include <algorithm>

namespace ov {

namespace {

// Tool flags are tested bit by bit, so a tool may carry the insertion mode and a selection mode
// together.
constexpr DWORD kVoiceInsertionMode = 0x10;
constexpr DWORD kVoiceSelectionModes = 0x1000 | 0x2000;
constexpr int kVoiceHitTest = 1;
constexpr UINT kVoiceRitenuto = 16526;
constexpr UINT kVoiceAccelerando = 16527;
constexpr UINT kVoiceDecelerando = 16552;
constexpr UINT kVoiceLyric = 16530;
constexpr UINT kVoiceFirstNote = 16400;  // double whole
constexpr UINT kVoiceLastNote = 16408;   // 1/128
// The grace range lies inside the note range, so a grace column accepts only 16404 to 16406 out of
// 16400 to 16408.
constexpr UINT kVoiceFirstGrace = 16404; // eighth
constexpr UINT kVoiceLastGrace = 16406;  // thirty-second
constexpr UINT kVoiceFirstRest = 16422;
constexpr UINT kVoiceLastRest = 16430;

} // namespace

// Returns false if no slot holds the chunk. The MIDI notes are released while the chunk is still
// in its slot; the arpeggio, timing and stacking are refreshed after the slot is empty, so that
// they work from the remaining voices.
bool CVerticalEventChunk::RemoveVoice(CChunk& chunk)
{
    const auto held = std::find(m_voices.begin(), m_voices.end(), &chunk);
    if (held == m_voices.end())
        return false;
    ReleaseVoiceMidiNotes(chunk, false);
    *held = nullptr;
    ReleaseChild(chunk);
    RefreshArpeggio();
    UpdateColumnTiming();
    Restack();
    return true;
}

void CVerticalEventChunk::RefreshArpeggio()
{
    if (auto* arpeggio = dynamic_cast<CArpeggioChunk*>(m_pArpeggio))
        arpeggio->RecomputeNotes();
}

// Updates this measure first, then the arpeggio, then the measures of the proxies, since notes
// shown in a neighbour staff take their context from there.
void CVerticalEventChunk::RefreshPitchContext()
{
    if (CMeasure* measure = GetMeasure())
        measure->UpdatePitchContext();
    RefreshArpeggio();
    for (const CVisitingVe* proxy : { m_pProxyAbove, m_pProxyBelow }) {
        CMeasure* measure = proxy != nullptr ? proxy->GetMeasure() : nullptr;
        if (measure != nullptr)
            measure->UpdatePitchContext();
    }
}

// The frets are assigned before the pitch context is worked out, so that the refresh sees the new
// ones.
void CVerticalEventChunk::RefreshAfterTablatureChange(COperationRecorder& recorder)
{
    CTabFretAssigner assigner;
    assigner.Assign(recorder, *this, -1);
    RefreshPitchContext();
}

int CVerticalEventChunk::CountVoices(bool stemsOnly) const
{
    return static_cast<int>(std::count_if(m_voices.begin(), m_voices.end(), [stemsOnly](const CChunk* voice) {
        return voice != nullptr && (!stemsOnly || voice->GetKind() == MakeKind("stem"));
    }));
}

// Each entry names the old slot whose chunk moves into that place, so an order that begins 1, 0
// exchanges the first two. An order with an entry out of range or repeated is refused before any
// slot changes.
bool CVerticalEventChunk::ReorderVoices(const std::array<int, kVoiceCount>& order)
{
    // A slot named twice would leave one chunk in two slots.
    std::array<bool, kVoiceCount> named{};
    for (int from : order) {
        if (from < 0 || from >= kVoiceCount || named[static_cast<std::size_t>(from)])
            return false;
        named[static_cast<std::size_t>(from)] = true;
    }
    // Read from a copy, as slots written early in the loop may be needed again later.
    const std::array<CChunk*, kVoiceCount> before = m_voices;
    for (std::size_t slot = 0; slot < m_voices.size(); ++slot)
        m_voices[slot] = before[static_cast<std::size_t>(order[slot])];
    UpdateColumnTiming();
    return true;
}

// Hands the order either to an operation or straight to ReorderVoices, and passes on the result.
bool CVerticalEventChunk::ReorderVoicesRecorded(COperationRecorder& recorder,
                                                const std::array<int, kVoiceCount>& order)
{
    return RecordOrApply(
        &recorder, [&] { return std::make_unique<COpVeReorderVoices>(*this, order); },
        [&] { return ReorderVoices(order); });
}

// Hit tests are refused outright. In insertion mode the known commands are decided at once; an
// unknown one falls through to the selection flags.
bool CVerticalEventChunk::MatchesTool(DWORD toolFlags, UINT command, int mode) const
{
    if ((mode & kVoiceHitTest) != 0)
        return false;
    if ((toolFlags & kVoiceInsertionMode) != 0) {
        const bool slotFree = FirstFreeVoice() != -1;
        switch (command) {
        case kVoiceRitenuto:
        case kVoiceAccelerando:
        case kVoiceDecelerando:
            // Tempo marks need no voice slot, so a full column takes them too.
            return true;
        case kVoiceLyric: {
            const CStaff* staff = GetStaff();
            // A column without a staff counts as being on a normal one.
            return !IsGrace() && (staff == nullptr || staff->GetOssiaKind() == CStaff::kNormal);
        }
        default:
            break;
        }
        // Returns directly, so a full column refuses a note even if the tool also has a selection
        // flag.
        if (command >= kVoiceFirstNote && command <= kVoiceLastNote)
            return slotFree && (!IsGrace() || (command >= kVoiceFirstGrace && command <= kVoiceLastGrace));
        if (command >= kVoiceFirstRest && command <= kVoiceLastRest)
            return slotFree && !IsGrace();
    }
    return (toolFlags & kVoiceSelectionModes) != 0;
}

} // namespace ov
