/*
 * Describes a pedal mark as a row of controller messages over four voices, worked out from its
 * type instead of stored. SPedalMessages turns a message kind and an index into a voice and a
 * value, and the chunk picks the kind from IsPress and passes its questions on. A change to the
 * type therefore changes the messages and, after UpdateBoxWidth, the box.
 */
#include "Score/Chunks/Marks/PedalBaseChunk.h"

namespace ov {

namespace {

constexpr int kPedalPressWidth = 3;
constexpr int kPedalReleaseWidth = 2;

} // namespace

int SPedalMessages::Count(EPedalMessages messages)
{
    switch (messages) {
    case EPedalMessages::Release:
        // The counts are four voices times one, two or three messages each.
        return 4;
    case EPedalMessages::Press:
        return 8;
    case EPedalMessages::Change:
        return 12;
    case EPedalMessages::None:
        break;
    }
    return 0;
}

int SPedalMessages::Voice(EPedalMessages messages, int index)
{
    switch (messages) {
    case EPedalMessages::Release:
        return index;
    case EPedalMessages::Press:
        return index / 2;
    case EPedalMessages::Change:
        // Messages of one voice stand together, so the index is divided by the messages per voice:
        // index 7 of a change is voice 2.
        return index / 3;
    case EPedalMessages::None:
        break;
    }
    return 0;
}

int SPedalMessages::Value(EPedalMessages messages, int index)
{
    switch (messages) {
    case EPedalMessages::Press:
        return index % 2 == 1 ? kPressed : 0;
    case EPedalMessages::Change:
        // A press sends 0 and then the pressed value to each voice, a change sends 0 twice first.
        // Index 5 of a change gives 5 % 3 = 2, the pressed value for voice 1.
        return index % 3 == 2 ? kPressed : 0;
    case EPedalMessages::Release:
    case EPedalMessages::None:
        break;
    }
    return 0;
}

CPedalBaseChunk::CPedalBaseChunk(DWORD kind, DWORD id, int pedalKind) : CSimpleMeasureChunk(kind, id)
{
    SetTypeDirect(pedalKind);
    SetPitchDirect(kDefaultPitch);
    // The width depends on the type, so this must come after SetTypeDirect.
    UpdateBoxWidth();
}

void CPedalBaseChunk::UpdateBoxWidth()
{
    SetBoxWidth(IsPress() ? kPedalPressWidth : kPedalReleaseWidth);
}

EPedalMessages CPedalBaseChunk::GetMessages() const
{
    // This base version knows only press and release, so its marks have eight or four messages.
    return IsPress() ? EPedalMessages::Press : EPedalMessages::Release;
}

int CPedalBaseChunk::GetMessageCount() const
{
    return SPedalMessages::Count(GetMessages());
}

int CPedalBaseChunk::GetMessageVoice(int index) const
{
    return SPedalMessages::Voice(GetMessages(), index);
}

int CPedalBaseChunk::GetController(int /*index*/) const
{
    return SPedalMessages::kController;
}

int CPedalBaseChunk::GetValue(int index) const
{
    return SPedalMessages::Value(GetMessages(), index);
}

// The values follow from the type, so a new value for one message is ignored.
void CPedalBaseChunk::SetValue(COperationRecorder& /*recorder*/, int /*index*/, int /*value*/) {}

int CPedalBaseChunk::GetTicks(int /*index*/) const
{
    // All messages of a mark share its time, whatever the index.
    return static_cast<int>(GetTime());
}

void CPedalBaseChunk::MoveToTime(COperationRecorder& recorder, CMidiSyncObject& midiSystem, int /*index*/, int time)
{
    // One message can't move alone, so the index is dropped and the whole mark is handed on.
    MoveChunkToTime(*this, recorder, midiSystem, time);
}

} // namespace ov
