// CMidiMetaKeySignature: values, body, columns and the recorded edits,
// through the score measure where the event's measure stands for one.

#include "MIDI/MetaEvents/MidiMetaKeySignature.h"

#include "MIDI/Files/MidiByteBuffer.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Params/MidiKeySignatureParams.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/Midi/MidiValueOperations.h"
#include "Score/Operations/OperationRecorder.h"

#include <algorithm>
#include <cstdlib>

namespace ov {

namespace {

constexpr UINT kChangeKeyName = 44069;
constexpr UINT kKeyInsertName = 44181;
constexpr UINT kKeyDeleteName = 44182;
constexpr UINT kKeyTitle = 25013;
constexpr UINT kTonalityTitle = 25014;
constexpr int kKeyBodyLength = 2;
constexpr int kKeyColumn = CMidiTrackEvent::kColumnP1;
constexpr int kTonalityColumn = CMidiTrackEvent::kColumnP1 + 1;
// The accidental kinds of a score key signature.
constexpr int kSharpsKind = 128;
constexpr int kFlatsKind = 32;

} // namespace

// Out-of-range keys are pulled to the nearest limit rather than refused: 9 is stored as 7 and -12
// as -7.
void CMidiMetaKeySignature::SetKey(int key)
{
    m_key = std::clamp(key, kMostFlats, kMostSharps);
}

void CMidiMetaKeySignature::SetMode(int mode)
{
    m_mode = std::clamp(mode, 0, 1);
}

bool CMidiMetaKeySignature::InScoreColumn() const
{
    const CMidiSystem* system = GetMeasure() != nullptr ? GetMeasure()->GetSystem() : nullptr;
    return system != nullptr && system->GetScoreSystem() != nullptr;
}

// The recorder is passed on only when the event has a model, because the operation is built from
// *model. The second lambda sets the values directly, and its setters clamp them.
void CMidiMetaKeySignature::RecordKey(COperationRecorder& recorder, int key, int mode)
{
    CMidi* model = GetMidi();
    RecordOrApply(
        model != nullptr ? &recorder : nullptr,
        [&] { return std::make_unique<COpMidiKeySignatureChg>(*model, *this, key, mode); },
        [&] {
            SetKey(key);
            SetMode(mode);
        });
}

// A linked measure gets two edits: the score measure's key signature first, then the event's own
// key and mode. The signed key is split into a count and an accidental kind: -3 becomes 3 with the
// flats kind, 2 becomes 2 with the sharps kind, and 0 becomes 0 with the flats kind. The score
// call carries no mode, so the mode reaches the event only through RecordKey.
void CMidiMetaKeySignature::ChangeKey(COperationRecorder& recorder, int key, int mode)
{
    if (Is(key, mode) || GetMeasure() == nullptr)
        return;
    if (CMeasure* scoreMeasure = GetMeasure()->GetScoreMeasure())
        scoreMeasure->SetKeySignature(recorder, std::abs(key), key > 0 ? kSharpsKind : kFlatsKind, false);
    RecordKey(recorder, key, mode);
}

// Leaves the score measure alone and records the present key again beside the new mode, since the
// operation takes both.
void CMidiMetaKeySignature::ChangeMode(COperationRecorder& recorder, int mode)
{
    if (mode == m_mode || GetMeasure() == nullptr)
        return;
    RecordKey(recorder, m_key, mode);
}

CMidiMetaKeySignature* CMidiMetaKeySignature::Insert(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick,
                                                     int key, int mode)
{
    const CMidiSystem* system = measure.GetSystem();
    // In a score column the measure places the key signature, so the tick is not used and no
    // transaction is opened here.
    if (system != nullptr && system->GetScoreSystem() != nullptr)
        return measure.GetScoreMeasure() != nullptr ? measure.SetKeySignature(recorder, key, mode) : nullptr;
    recorder.Begin(kKeyInsertName);
    auto* made = dynamic_cast<CMidiMetaKeySignature*>(InsertPlain(recorder, measure, tick, kMetaKeySignature));
    // The plain event starts at key 0 and mode 0. For that same pair ChangeKey returns at once and
    // the event is already right; any other pair is set inside the transaction opened above.
    if (made != nullptr)
        made->ChangeKey(recorder, key, mode);
    recorder.End();
    return made;
}

// The copy keeps the id and both times but is not placed in a measure. Key and mode are copied
// directly because the setters have already clamped them.
CMidiTrackEvent* CMidiMetaKeySignature::Clone() const
{
    auto* copy = new CMidiMetaKeySignature(GetId());
    copy->SetTimes(GetTime(), GetSecondTime());
    copy->m_key = m_key;
    copy->m_mode = m_mode;
    return copy;
}

bool CMidiMetaKeySignature::ReadData(int length, CMidiByteBuffer& buffer)
{
    BYTE body[kKeyBodyLength] = {};
    // The bytes go to a local array first, so a short body or a failed read leaves the event
    // unchanged. With a longer body only the first two bytes are taken from the buffer.
    if (length < kKeyBodyLength || !buffer.Read(kKeyBodyLength, body))
        return false;
    // The key byte is signed, and the cast must come before the clamp. 0xFD becomes -3, three
    // flats; taken as 253 it would clamp to 7, seven sharps.
    SetKey(static_cast<signed char>(body[0]));
    SetMode(body[1]);
    return true;
}

bool CMidiMetaKeySignature::WriteToFile(CMidiByteBuffer& buffer, int /*which*/) const
{
    // The negative key goes out as its two's complement byte, which mirrors ReadData: -3 is
    // written as FD, so three flats in minor give FF 59 02 FD 01.
    return WriteMeta(buffer, { static_cast<BYTE>(static_cast<signed char>(m_key)), static_cast<BYTE>(m_mode) });
}

CMidiParam* CMidiMetaKeySignature::CreateParam(int column)
{
    switch (column) {
    case kColumnTime:
        return InScoreColumn() ? nullptr : CMidiMetaEvent::CreateParam(column);
    case kKeyColumn:
        return new CMidiKeySignatureParam(this, column, CString());
    case kTonalityColumn:
        return new CMidiTonalityParam(this, column, CString());
    default:
        return CMidiMetaEvent::CreateParam(column);
    }
}

// A parameter for a column this kind does not own goes to the base. False means the parameter is
// not numeric; an unchanged value still returns true, with nothing recorded between Begin and End.
bool CMidiMetaKeySignature::ApplyParam(COperationRecorder& recorder, CMidiParam& param)
{
    const int column = param.GetColumn();
    if (column != kKeyColumn && column != kTonalityColumn)
        return CMidiMetaEvent::ApplyParam(recorder, param);
    auto* number = dynamic_cast<CMidiNumericParam*>(&param);
    if (number == nullptr)
        return false;
    const int value = number->GetValue();
    recorder.Begin(kChangeKeyName);
    if (column == kKeyColumn && value != m_key && GetMeasure() != nullptr) {
        // A score measure's key signature alone: its synchronisation
        // brings the event along.
        if (CMeasure* scoreMeasure = GetMeasure()->GetScoreMeasure())
            scoreMeasure->SetKeySignature(recorder, std::abs(value), value >= 1 ? kSharpsKind : kFlatsKind, false);
        else
            RecordKey(recorder, value, m_mode);
    } else if (column == kTonalityColumn && value != m_mode && GetMeasure() != nullptr) {
        // The key signature call on the score measure takes no mode, so a mode edit goes to the
        // event itself even in a linked measure.
        RecordKey(recorder, m_key, value);
    }
    recorder.End();
    return true;
}

CString CMidiMetaKeySignature::GetColumnTitle(int column) const
{
    if (column != kKeyColumn && column != kTonalityColumn)
        return CMidiMetaEvent::GetColumnTitle(column);
    CString title;
    title.LoadString(column == kKeyColumn ? kKeyTitle : kTonalityTitle);
    return title;
}

CString CMidiMetaKeySignature::GetParamText(int column, int which) const
{
    if (column == kKeyColumn)
        return CMidiKeySignatureParam::KeyText(m_key);
    if (column == kTonalityColumn)
        return CMidiTonalityParam::ModeText(m_mode);
    return CMidiMetaEvent::GetParamText(column, which);
}

// In a measure with a score measure the key signature chunk is deleted instead, and this method
// does not remove the event itself. If the score measure has no such chunk, nothing happens. Only
// an event without a score measure is removed directly, under its own transaction.
void CMidiMetaKeySignature::Delete(COperationRecorder& recorder)
{
    if (const CMeasure* scoreMeasure = GetMeasure() != nullptr ? GetMeasure()->GetScoreMeasure() : nullptr) {
        if (CKeySignatureChunk* inForce = scoreMeasure->GetKeySignature())
            inForce->Delete(recorder);
        return;
    }
    recorder.Begin(kKeyDeleteName);
    CMidiTrackEvent::Delete(recorder);
    recorder.End();
}

// The target measure, not the source, decides whether the copy is made through the score or as a
// plain event, because Insert makes that choice.
CMidiTrackEvent* CMidiMetaKeySignature::CopyTo(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick)
{
    return Insert(recorder, measure, tick, m_key, m_mode);
}

} // namespace ov
