/*
 * Implements the life of a MIDI event chunk around one parameter block. Recorded changes go
 * through ApplyParams, which checks the block and either records an operation or calls SetParams;
 * SetParams stores it and asks the MIDI model to refresh the linked event. InsertMidiChunk first
 * creates the chunk in a measure, then applies its block, and Paste reaches it through InsertLike.
 * Direct setters and reading from a file bypass the recorder.
 */
#include "Score/Chunks/MidiEvents/MidiChunk.h"

#include "Score/Format/ENFValues.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/MidiModel.h"
#include "Score/MidiSyncObject.h"
#include "Score/ModelOperations/Chunks/MeasureChunkOperations.h"
#include "Score/ModelOperations/Chunks/MidiChunkOperations.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Score.h"
#include "Score/Systems/System.h"

namespace ov {

namespace {

constexpr BYTE kSysExStart = 0xF0;
constexpr BYTE kSysExEnd = 0xF7;
constexpr BYTE kMidiStatusBit = 0x80;
// These two are compared with the block's sub-type; they equal 0xF0 and 0xF7, the framing bytes
// above, which are looked for in the data.
constexpr int kSysExStatus = 240;
constexpr int kSysExEscapeStatus = 247;

} // namespace

bool SMidiChunkParams::operator==(const SMidiChunkParams& other) const
{
    return kind == other.kind && time == other.time && voice == other.voice && subType == other.subType
        && param1 == other.param1 && param2 == other.param2 && data == other.data;
}

bool IsWellFormedSysEx(int status, const std::vector<BYTE>& data)
{
    if (status == kSysExEscapeStatus)
        return true;
    if (status != kSysExStatus || data.empty() || data.back() != kSysExEnd)
        return false;
    // The leading 0xF0 is optional, so both F0 7E F7 and 7E F7 leave just 7E to be checked, while
    // F0 90 F7 is refused because 90 has its high bit set.
    const auto first = data.begin() + (data.front() == kSysExStart ? 1 : 0);
    const auto last = data.end() - 1;
    if (first > last)
        return false;
    for (auto byte = first; byte != last; ++byte) {
        if ((*byte & kMidiStatusBit) != 0)
            return false;
    }
    return true;
}

bool IsPlayableMidiBlock(const SMidiChunkParams& params)
{
    if (params.data.size() > static_cast<std::size_t>(CMidiChunk::kMaxDataLength))
        return false;
    return params.kind != MakeKind("sysx") || IsWellFormedSysEx(params.subType, params.data);
}

CMidiChunk::CMidiChunk(DWORD kind, DWORD id, int subType) : CMeasureChunk(kind, id)
{
    m_params.kind = kind;
    m_params.subType = subType;
}

int CMidiChunk::GetMidiSubType() const
{
    return m_params.subType;
}

void CMidiChunk::SetParams(const SMidiChunkParams& params)
{
    m_params = params;
    // The incoming block may name another kind; the chunk's class is fixed, so its own kind is put
    // back.
    m_params.kind = GetKind();
    CMeasure* measure = GetMeasure();
    // Without a MIDI measure there is no linked event to refresh; the block is stored all the
    // same.
    if (measure == nullptr || measure->GetMidiObject() == nullptr || measure->GetScore() == nullptr)
        return;
    if (IMidiModel* midi = measure->GetScore()->GetMidi())
        midi->UpdateChunkEvent(*measure, *this);
}

bool CMidiChunk::ApplyParams(COperationRecorder& recorder, const SMidiChunkParams& params)
{
    SMidiChunkParams block = params;
    // The kind is set before the check, so the system-exclusive rules depend on what this chunk is
    // and not on the caller's block.
    block.kind = GetKind();
    if (!IsPlayableMidiBlock(block))
        return false;
    return RecordOrApply(
        &recorder, [&] { return std::make_unique<COpMidiChunkChg>(*this, block); }, [&] { SetParams(block); });
}

int CMidiChunk::GetVoice() const
{
    return m_params.voice;
}

void CMidiChunk::SetVoice(COperationRecorder& recorder, int voice)
{
    if (voice == m_params.voice)
        return;
    SMidiChunkParams block = m_params;
    block.voice = voice;
    ApplyParams(recorder, block);
}

bool CMidiChunk::Delete(COperationRecorder& recorder)
{
    // Must come before the deletion: the block is recorded while the chunk still stands in its
    // measure. A chunk without a measure has nothing to record here.
    if (GetMeasure() != nullptr)
        ApplyParams(recorder, m_params);
    return CMeasureChunk::Delete(recorder);
}

void CMidiChunk::MoveToTime(COperationRecorder& recorder, CMidiSyncObject& midiSystem, int time)
{
    CMeasure* measure = GetMeasure();
    CSystem* own = measure != nullptr ? measure->GetSystem() : nullptr;
    if (own == nullptr)
        return;
    // Another MIDI system means another column: the measure's index in its own system picks the
    // same staff there.
    if (own->GetMidiObject() != &midiSystem) {
        auto* column = dynamic_cast<CSystem*>(midiSystem.GetScoreObject());
        CMeasure* destination = column != nullptr ? column->GetMeasure(own->IndexOfMeasure(measure)) : nullptr;
        if (destination == nullptr)
            return;
        ChangeMeasure(recorder, *destination);
    }
    // Tested after the change of measure, so a move to the same time in another column still moves
    // the chunk but records no new block.
    if (time == m_params.time)
        return;
    SMidiChunkParams block = m_params;
    block.time = time;
    ApplyParams(recorder, block);
}

void CMidiChunk::SetTimeDirect(int time)
{
    m_params.time = time;
    CMeasure* measure = GetMeasure();
    const LONGLONG duration = measure != nullptr ? measure->GetDuration() : 0;
    // The product needs 64 bits: in a 4/4 measure of 172032 ticks, time 43008 gives 43008 * 0x8000
    // / 172032 = 0x2000, a quarter of the way.
    SetPositionDirect(duration > 0 ? static_cast<int>(static_cast<LONGLONG>(time) * kMeasureEnd / duration) : 0);
    // Passing the chunk its own block changes no value; it is done for the refresh of the linked
    // event, after the position is set.
    SetParams(m_params);
}

int CMidiChunk::PositionOfTime(const CMeasure& /*measure*/, int /*time*/) const
{
    return 0;
}

CMidiChunk* CMidiChunk::InsertLike(COperationRecorder& recorder, CMeasure& measure,
                                   const SMidiChunkParams& params) const
{
    return InsertMidiChunk(recorder, measure, recorder.NewId(), PositionOfTime(measure, params.time), params);
}

void CMidiChunk::Paste(CMeasure& measure, COperationRecorder& recorder, CPasteAssociationsMap& map,
                       const SPasteOptions* /*options*/, int offset)
{
    int position = GetPosition() + offset;
    CMeasure* target = &measure;
    // Each step into the next measure takes off one full measure: 0x9000 becomes 0x1000 in the
    // next one. Exactly kMeasureEnd stays in the current measure.
    while (position > kMeasureEnd) {
        target = target->GetNext();
        if (target == nullptr)
            return;
        position -= kMeasureEnd;
    }
    SMidiChunkParams block = m_params;
    // The time is worked out anew from the target's duration: position 0x1000 in a measure of
    // 172032 ticks gives 21504, an eighth note.
    block.time = static_cast<int>(static_cast<LONGLONG>(position) * target->GetDuration() / kMeasureEnd);
    if (CMidiChunk* copy = InsertLike(recorder, *target, block))
        map.AddAssociation(GetId(), copy);
}

void CMidiChunk::ReadBody(CENFReader& reader)
{
    CMeasureChunk::ReadBody(reader);
    m_params.subType = ReadEnfI32(reader);
    m_params.time = ReadEnfI32(reader);
    // The voice is stored as one byte, so -1 is written as 255; the signed cast turns it back into
    // -1.
    m_params.voice = static_cast<signed char>(ReadEnfU8(reader));
}

void CMidiChunk::WriteBody(CENFWriter& writer, bool includedOnly)
{
    CMeasureChunk::WriteBody(writer, includedOnly);
    WriteEnfI32(writer, m_params.subType);
    WriteEnfI32(writer, m_params.time);
    WriteEnfU8(writer, m_params.voice);
}

CMidiChunk* InsertMidiChunk(COperationRecorder& recorder, CMeasure& measure, DWORD id, int position,
                            const SMidiChunkParams& params)
{
    // Checked before anything is created, so a refused block leaves no empty chunk behind.
    if (!IsPlayableMidiBlock(params))
        return nullptr;
    // The sub-type goes with the insertion because the chunk's constructor needs it, before the
    // block is applied.
    const auto extra = static_cast<DWORD>(params.subType);
    RecordOrApply(
        &recorder,
        [&] { return std::make_unique<COpMeasureChunkIns>(measure, params.kind, position, id, extra); },
        [&] { return CreateMeasureChunk(params.kind, id, measure, position, extra); });
    // The chunk is looked up by id, as the insertion may have run inside a recorded operation; a
    // chunk of another kind under that id counts as a failure.
    auto* chunk = dynamic_cast<CMidiChunk*>(measure.FindChunk(id));
    if (chunk == nullptr || chunk->GetKind() != params.kind)
        return nullptr;
    chunk->ApplyParams(recorder, params);
    return chunk;
}

} // namespace ov
