// CMidiMetaText: the text body, the text column and the recorded edits.

#include "MIDI/MetaEvents/MidiMetaText.h"

#include "MIDI/Files/MidiByteBuffer.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Params/MidiStringParam.h"
#include "Score/Operations/Midi/MidiValueOperations.h"
#include "Score/Operations/OperationRecorder.h"

#include <cstring>
#include <vector>

namespace ov {

namespace {

constexpr UINT kChangeTextName = 44126;
constexpr UINT kTextInsertName = 44181;

// Takes exactly GetLength() bytes, so a zero byte inside the text is kept and no terminator is
// added. Empty text gives an empty body.
std::vector<BYTE> BytesOf(const CString& text)
{
    const auto* bytes = reinterpret_cast<const BYTE*>(static_cast<LPCSTR>(text));
    return std::vector<BYTE>(bytes, bytes + text.GetLength());
}

} // namespace

bool SameTextBytes(const CString& left, const CString& right)
{
    // The length test comes first so that memcmp stays within both buffers. Comparing by length
    // instead of stopping at a zero byte keeps two texts apart that differ only after one.
    return left.GetLength() == right.GetLength()
        && std::memcmp(static_cast<LPCSTR>(left), static_cast<LPCSTR>(right), static_cast<size_t>(left.GetLength())) == 0;
}

void CMidiMetaText::ChangeString(COperationRecorder& recorder, const CString& text)
{
    // The text must be set before UpdateChunk, because what goes to the chunk is the body built
    // from the current text. No operation name is opened here; ApplyParam and the plain branch of
    // Insert do that around the call.
    if (GetMetaEvChunk() != nullptr) {
        SetString(text);
        UpdateChunk(recorder);
        return;
    }
    // The operation holds on to the model by reference, so it can only be built when there is one.
    // An event outside a model passes no recorder and has its text set directly.
    CMidi* model = GetMidi();
    RecordOrApply(
        model != nullptr ? &recorder : nullptr,
        [&] { return std::make_unique<COpMidiTextChg>(*model, *this, text); }, [&] { SetString(text); });
}

CMidiMetaText* CMidiMetaText::Insert(COperationRecorder& recorder, int type, CMidiMeasure& measure, LONG tick,
                                     const CString& text)
{
    if (CMidiMeasure::IsScoreLinked(measure)) {
        // A temporary event with id -1 that is never placed in a measure. It only turns the text
        // into body bytes, which InsertInScore then takes for the new chunk.
        CMidiMetaText body(-1, type);
        body.SetString(text);
        return dynamic_cast<CMidiMetaText*>(InsertInScore(recorder, type, measure, tick, body.GetData()));
    }
    recorder.Begin(kTextInsertName);
    // The event is inserted first and given its text second, both between one Begin and End, so
    // they form a single named operation. When no text event comes back, End still runs and the
    // result is null.
    auto* made = dynamic_cast<CMidiMetaText*>(InsertPlain(recorder, measure, tick, type));
    if (made != nullptr)
        made->ChangeString(recorder, text);
    recorder.End();
    return made;
}

void CMidiMetaText::CopyTextInto(CMidiMetaText& copy) const
{
    // Id and type are already set by the constructor call in each Clone. The text is read through
    // the virtual GetString, so a kind that overrides it copies the text it stands for and not
    // just m_text.
    copy.SetTimes(GetTime(), GetSecondTime());
    copy.SetString(GetString());
}

CMidiTrackEvent* CMidiMetaText::Clone() const
{
    auto* copy = new CMidiMetaText(GetId(), GetMetaType());
    CopyTextInto(*copy);
    return copy;
}

CMidiTrackEvent* CMidiCopyrightText::Clone() const
{
    // The base Clone would build a plain CMidiMetaText of type 2, so the class needs its own
    // override to keep its dynamic type.
    auto* copy = new CMidiCopyrightText(GetId());
    CopyTextInto(*copy);
    return copy;
}

bool CMidiMetaText::ReadData(int length, CMidiByteBuffer& buffer)
{
    // Must come before the cast to size_t, which would turn -1 into a huge size.
    if (length < 0)
        return false;
    std::vector<BYTE> bytes(static_cast<size_t>(length));
    // Read is called only for a length that is positive and fully available. With length 5 and 3
    // bytes remaining, nothing is read, the text becomes empty and the result is still true.
    if (length == 0 || length > buffer.GetRemaining() || !buffer.Read(length, bytes.data()))
        SetString(CString());
    else
        SetString(CString(reinterpret_cast<const char*>(bytes.data()), length));
    return true;
}

bool CMidiMetaText::WriteToFile(CMidiByteBuffer& buffer, int /*which*/) const
{
    return WriteMeta(buffer, BytesOf(GetString()));
}

CMidiParam* CMidiMetaText::CreateParam(int column)
{
    if (column != kColumnP1)
        return CMidiMetaEvent::CreateParam(column);
    return new CMidiStringParam(GetString(), this, column, CString());
}

bool CMidiMetaText::ApplyParam(COperationRecorder& recorder, CMidiParam& param)
{
    if (param.GetColumn() != kColumnP1)
        return CMidiMetaEvent::ApplyParam(recorder, param);
    auto* text = dynamic_cast<CMidiStringParam*>(&param);
    // Unchanged text returns before Begin, so no operation is opened for it.
    if (text == nullptr || SameTextBytes(text->GetText(), GetString()))
        return false;
    recorder.Begin(kChangeTextName);
    ChangeString(recorder, text->GetText());
    recorder.End();
    return true;
}

CString CMidiMetaText::GetParamText(int column, int which) const
{
    if (column != kColumnP1)
        return CMidiMetaEvent::GetParamText(column, which);
    return GetString();
}

CMidiTrackEvent* CMidiMetaText::CopyTo(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick)
{
    // Insert looks at the target measure again, so a copy of a plain event into a score-linked
    // measure becomes a score chunk, and the other way round.
    return Insert(recorder, GetMetaType(), measure, tick, GetString());
}

} // namespace ov
