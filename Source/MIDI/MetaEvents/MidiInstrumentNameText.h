#pragma once

// CMidiInstrumentNameText: the instrument-name meta event (type 4). Linked
// to an instrument of the model (not owned), it shows and writes the
// instrument's name, renames it when its text is set, and is written after
// a channel prefix of the instrument's channel. GUI thread.

#include "MIDI/MetaEvents/MidiMetaText.h"

namespace ov {

class CMidiInstrument;

class CMidiInstrumentNameText : public CMidiMetaText {
public:
    static constexpr int kType = 4;
    static constexpr int kChannelPrefixType = 32;

    explicit CMidiInstrumentNameText(LONG id) : CMidiMetaText(id, kType) {}

    // The instrument named (not the base GetInstrument, which only channel
    // events answer).
    CMidiInstrument* GetNamedInstrument() const { return m_pInstrument; }
    void SetInstrument(CMidiInstrument* instrument) { m_pInstrument = instrument; }

    // The instrument's name when it has one, else the own text.
    CString GetString() const override;
    // The instrument takes the name first; then the text is stored.
    void SetString(const CString& text) override;
    // "Insert midi event" of an instrument name at the tick of the measure,
    // linked to the instrument (recorded with an undo history); it shows
    // the instrument's name. The new event, or none.
    static CMidiInstrumentNameText* Insert(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick,
                                           CMidiInstrument* instrument);

    CMidiTrackEvent* Clone() const override;
    // The text's bytes: the channel prefix written before the event is no
    // part of its body.
    std::vector<BYTE> GetData() const override;
    // With an instrument: FF 20 01 and its channel, a delta time of 0,
    // then the text event.
    bool WriteToFile(CMidiByteBuffer& buffer, int which) const override;
    // "Delete midi event": the instrument is unlinked first.
    void Delete(COperationRecorder& recorder) override;
    CMidiTrackEvent* CopyTo(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick) override;

private:
    // Links the instrument, recorded with an undo history.
    void LinkInstrument(COperationRecorder& recorder, CMidiInstrument* instrument);

    CMidiInstrument* m_pInstrument = nullptr;
};

} // namespace ov
