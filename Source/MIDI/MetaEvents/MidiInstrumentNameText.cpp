/*
 * Gives an instrument-name event two sources of text: the linked instrument's name and the event's
 * own stored text, which shows when there is no link. Setting the text writes both. The link
 * changes through LinkInstrument, which Insert, CopyTo and Delete call inside the recorder's Begin
 * and End, and which records an operation when the event belongs to a model. Writing to a file
 * uses the link once more, for the channel.
 */
#include "MIDI/MetaEvents/MidiInstrumentNameText.h"

#include "MIDI/Files/MidiByteBuffer.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/MetaEvents/MidiMetaNumber.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "Score/Operations/Midi/MidiValueOperations.h"
#include "Score/Operations/OperationRecorder.h"

namespace ov {

namespace {

constexpr UINT kInstrumentNameInsertName = 44181;
constexpr UINT kInstrumentNameDeleteName = 44182;

} // namespace

CString CMidiInstrumentNameText::GetString() const
{
    return m_pInstrument != nullptr ? m_pInstrument->GetName() : GetOwnText();
}

void CMidiInstrumentNameText::SetString(const CString& text)
{
    if (m_pInstrument != nullptr)
        m_pInstrument->SetName(text);
    CMidiMetaText::SetString(text);
}

void CMidiInstrumentNameText::LinkInstrument(COperationRecorder& recorder, CMidiInstrument* instrument)
{
    CMidi* model = GetMidi();
    // Id 0 stands for no instrument, which is how Delete unlinks.
    const DWORD id = instrument != nullptr ? static_cast<DWORD>(instrument->GetId()) : 0;
    RecordOrApply(
        model != nullptr ? &recorder : nullptr,
        [&] { return std::make_unique<COpMidiTextInstrChg>(*model, *this, id); },
        [&] { SetInstrument(instrument); });
}

CMidiInstrumentNameText* CMidiInstrumentNameText::Insert(COperationRecorder& recorder, CMidiMeasure& measure,
                                                         LONG tick, CMidiInstrument* instrument)
{
    recorder.Begin(kInstrumentNameInsertName);
    // Null when nothing was inserted; the link is made afterwards because it needs the event to
    // exist.
    auto* made = dynamic_cast<CMidiInstrumentNameText*>(InsertPlain(recorder, measure, tick, kType));
    if (made != nullptr)
        made->LinkInstrument(recorder, instrument);
    recorder.End();
    return made;
}

CMidiTrackEvent* CMidiInstrumentNameText::Clone() const
{
    auto* copy = new CMidiInstrumentNameText(GetId());
    copy->SetTimes(GetTime(), GetSecondTime());
    // The shown name becomes the copy's own text, so the copy keeps it if unlinked later. The base
    // SetString stores it without renaming an instrument.
    copy->CMidiMetaText::SetString(GetString());
    copy->m_pInstrument = m_pInstrument;
    return copy;
}

std::vector<BYTE> CMidiInstrumentNameText::GetData() const
{
    const CString text = GetString();
    const auto* bytes = reinterpret_cast<const BYTE*>(static_cast<LPCSTR>(text));
    // Takes GetLength bytes, so the closing zero of the string is left out.
    return std::vector<BYTE>(bytes, bytes + text.GetLength());
}

bool CMidiInstrumentNameText::WriteToFile(CMidiByteBuffer& buffer, int which) const
{
    if (m_pInstrument != nullptr) {
        CMidiMetaNumber prefix(-1, 1, kChannelPrefixType);
        prefix.SetValue(m_pInstrument->GetChannel());
        // The zero byte is the delta time between prefix and name event: for channel 3 the bytes
        // are FF 20 01 03 00, then the text event.
        if (!prefix.WriteToFile(buffer, which) || !buffer.WriteByte(0))
            return false;
    }
    return CMidiMetaText::WriteToFile(buffer, which);
}

void CMidiInstrumentNameText::Delete(COperationRecorder& recorder)
{
    recorder.Begin(kInstrumentNameDeleteName);
    // Unlinks while the event is still in its model, so that the change is recorded together with
    // the deletion.
    LinkInstrument(recorder, nullptr);
    CMidiMetaText::Delete(recorder);
    recorder.End();
}

CMidiTrackEvent* CMidiInstrumentNameText::CopyTo(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick)
{
    return Insert(recorder, measure, tick, m_pInstrument);
}

} // namespace ov
