// CMidiMetaEvent: names, bodies, the linked score chunk and the insertion
// that meta kinds share.

#include "MIDI/MetaEvents/MidiMetaEvent.h"

#include "MIDI/Events/MidiEventFactory.h"
#include "MIDI/Files/MidiByteBuffer.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "Score/Chunks/MidiEvents/MetaEvChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/Midi/MidiStructureOperations.h"
#include "Score/Operations/OperationRecorder.h"

#include <algorithm>

namespace ov {

namespace {

constexpr UINT kMetaValueTitle = 25026;
constexpr UINT kInsertMetaEventName = 44181;
constexpr UINT kDeleteMetaEventName = 44182;
constexpr UINT kUndefinedMetaName = 20521;

struct SMetaName {
    int type;
    UINT nameId;
};

constexpr SMetaName kMetaNames[] = {
    { 0, 20506 },  { 1, 20507 },  { 2, 20508 },  { 3, 20509 },  { 4, 20510 },  { 5, 20511 },  { 6, 20512 },
    { 7, 20513 },  { 8, 20542 },  { 9, 20541 },  { 32, 20514 }, { 33, 20540 }, { 47, 20515 }, { 81, 20516 },
    { 84, 20517 }, { 88, 20518 }, { 89, 20519 }, { 127, 20520 },
};

CString MetaText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

} // namespace

// Linear search of the table in order, so the first row with the type wins. A type missing from
// it, such as 10, falls through to the name for undefined types, so the result does not depend on
// the caller checking the type first.
CString GetMetaEventName(int type)
{
    for (const SMetaName& entry : kMetaNames) {
        if (entry.type == type)
            return MetaText(entry.nameId);
    }
    return MetaText(kUndefinedMetaName);
}

CString CMidiMetaEvent::GetColumnTitle(int column) const
{
    if (column >= kColumnP1)
        return MetaText(kMetaValueTitle);
    return CMidiTrackEvent::GetColumnTitle(column);
}

CString CMidiMetaEvent::GetParamText(int column, int which) const
{
    if (column == kColumnStatus)
        return GetMetaEventName(m_type);
    return CMidiTrackEvent::GetParamText(column, which);
}

void CMidiMetaEvent::Delete(COperationRecorder& recorder)
{
    recorder.Begin(kDeleteMetaEventName);
    if (CMetaEvChunk* chunk = GetMetaEvChunk())
        chunk->Delete(recorder);
    else
        CMidiTrackEvent::Delete(recorder);
    recorder.End();
}

// Serialises the event through the kind's own WriteToFile and then strips the header, so a kind
// that writes itself correctly needs no second encoder. A number event of type 0 with value 258
// writes FF 00 02 01 02: two head bytes are skipped, the length 2 is read, and 01 02 is returned.
// A failed write gives an empty body, which a caller cannot tell from a body that is really empty.
std::vector<BYTE> CMidiMetaEvent::GetData() const
{
    CMidiByteBuffer written;
    if (!WriteToFile(written, 0))
        return {};
    CMidiByteBuffer reader(written.GetLength(), written.GetData());
    BYTE head[2] = {};
    if (!reader.Read(2, head))
        return {};
    // The lower bound turns a negative length into 0, so the vector size below cannot wrap to a
    // huge number.
    const int length = std::clamp(reader.ReadVarLen(), 0, reader.GetRemaining());
    std::vector<BYTE> body(static_cast<size_t>(length));
    if (length > 0)
        reader.Read(length, body.data());
    return body;
}

// Wraps the bytes in a buffer and leaves the decision to the kind's ReadData, so its length rules
// and clamping apply here as they do when a file is read.
bool CMidiMetaEvent::SetData(const std::vector<BYTE>& bytes)
{
    CMidiByteBuffer buffer(static_cast<int>(bytes.size()), bytes.data());
    return ReadData(static_cast<int>(bytes.size()), buffer);
}

// The chain stops at the first write that fails, and bytes written before it stay in the buffer.
// An empty body ends after its length byte, as in FF 01 00, without asking the buffer to write
// zero bytes.
bool CMidiMetaEvent::WriteMeta(CMidiByteBuffer& buffer, const std::vector<BYTE>& body) const
{
    return buffer.WriteByte(static_cast<BYTE>(kMeta)) && buffer.WriteByte(static_cast<BYTE>(m_type))
        && buffer.WriteVarLen(static_cast<DWORD>(body.size()))
        && (body.empty() || buffer.Write(static_cast<int>(body.size()), body.data()));
}

CMetaEvChunk* CMidiMetaEvent::GetMetaEvChunk() const
{
    return GetScorePartner<CMetaEvChunk>();
}

// The body comes from the event itself through GetData, so a caller must store the new value in
// the event before calling, as the number and SMPTE kinds do.
bool CMidiMetaEvent::UpdateChunk(COperationRecorder& recorder)
{
    CMetaEvChunk* chunk = GetMetaEvChunk();
    if (chunk == nullptr)
        return true;
    const std::vector<BYTE> body = GetData();
    // Tested before the chunk is touched, so a refused body leaves the chunk with its former data.
    if (body.size() > static_cast<size_t>(CMidiChunk::kMaxDataLength))
        return false;
    chunk->SetData(recorder, body);
    return true;
}

CMidiMetaEvent* CMidiMetaEvent::InsertInScore(COperationRecorder& recorder, int type, CMidiMeasure& measure,
                                              LONG tick, const std::vector<BYTE>& bytes)
{
    CMeasure* scoreMeasure = measure.GetScoreMeasure();
    const CMidiSystem* system = measure.GetSystem();
    // All refusals come before an id is taken or a transaction is opened, so a refused insertion
    // records nothing.
    if (scoreMeasure == nullptr || system == nullptr
        || bytes.size() > static_cast<size_t>(CMidiChunk::kMaxDataLength))
        return nullptr;
    const DWORD id = recorder.NewId();
    // The chunk is placed in score units, so the tick is converted by the measure's system, which
    // is why a measure without a system is refused above.
    const int time = static_cast<int>(system->TicksToScoreUnits(tick));
    recorder.Begin(kInsertMetaEventName);
    CMetaEvChunk* chunk = CMetaEvChunk::Insert(recorder, *scoreMeasure, id, type, time, bytes);
    recorder.End();
    // The event is reached through the chunk rather than created here. The cast also gives null
    // when the chunk's event is of another class.
    return chunk != nullptr ? dynamic_cast<CMidiMetaEvent*>(chunk->GetMidiEvent()) : nullptr;
}

bool CMidiMetaEvent::HasModel(const CMidiMeasure& measure)
{
    const CMidiTrack* track = measure.GetTrack();
    return track != nullptr && track->GetPart() != nullptr;
}

// The new event still has its kind's default values. The Insert methods of the kinds set the real
// ones afterwards through their Change methods, inside the transaction they opened.
CMidiTrackEvent* CMidiMetaEvent::InsertPlain(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick,
                                             int type)
{
    CMidiTrack* track = measure.GetTrack();
    // This test covers both the track and its part, which are dereferenced below, and it comes
    // before any change to the score measure.
    if (!HasModel(measure))
        return nullptr;
    CMidi& model = track->GetPart()->GetModel();
    measure.PrepareScoreInsert(recorder, 0);
    const DWORD id = recorder.NewId();
    if (recorder.HasUndoHistory()) {
        recorder.Perform(std::make_unique<COpMidiEventIns>(model, measure, id, tick, kMeta, type));
    } else if (std::unique_ptr<CMidiTrackEvent> made = CreateMidiEvent(static_cast<LONG>(id), kMeta, type)) {
        made->SetTimes(tick, tick);
        // release ends the unique_ptr's hold, so the event outlives this block and the measure is
        // left holding it. If the factory makes nothing, this branch is skipped and the lookup by
        // id below decides the result.
        measure.AddEvent(*made.release());
    }
    track->UpdateEndOfTrack(recorder, false);
    // Perform hands back no event pointer, so both paths find the event by the id that they share.
    return measure.FindEventById(static_cast<LONG>(id));
}

CMidiMeasure& CMidiMetaEvent::FirstMeasureOf(CMidiMeasure& measure)
{
    const CMidiSystem* system = measure.GetSystem();
    CMidiMeasure* first = system != nullptr ? system->GetFirstMeasure() : nullptr;
    return first != nullptr ? *first : measure;
}

bool CMidiMetaEvent::AttachToFirstMeasure(CMidiMeasure& measure)
{
    return CMidiTrackEvent::AttachToMeasure(FirstMeasureOf(measure));
}

bool CMidiMetaEvent::DetachFromFirstMeasure(CMidiMeasure& measure, bool destroy)
{
    // An event that a system's first measure did not take (placed before
    // the track order changed) still leaves the measure that holds it.
    CMidiMeasure& first = FirstMeasureOf(measure);
    return CMidiTrackEvent::DetachFromMeasure(GetMeasure() == &first ? first : measure, destroy);
}

const CMidiTrackEvent* CMidiMetaEvent::FindInForceBefore() const
{
    const CMidiTrack* track = GetTrack();
    return track != nullptr ? track->FindLastEventBefore(GetAbsoluteTime(), kMeta, m_type) : nullptr;
}

} // namespace ov
