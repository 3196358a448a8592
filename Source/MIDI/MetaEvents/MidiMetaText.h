#pragma once

// CMidiMetaText: a meta event whose body is a byte string: general text
// (type 1), marker (6), cue point (7), program name (8), device name (9),
// and the base of the copyright, track-name, instrument-name and lyric
// kinds. The text holds the body bytes as they are (no code-page
// conversion either way). A text event of a model built from a score may
// stand for a score meta-event chunk and then changes through it. The event
// list edits the text in column 5. GUI thread.

#include "MIDI/MetaEvents/MidiMetaEvent.h"

namespace ov {

class CMidiMetaText : public CMidiMetaEvent {
public:
    CMidiMetaText(LONG id, int type) : CMidiMetaEvent(id, type) {}

    // The text the event stands for; its own here.
    virtual CString GetString() const { return m_text; }
    // Direct.
    virtual void SetString(const CString& text) { m_text = text; }
    // Recorded: a linked event takes the text and hands its body to its
    // chunk; otherwise a text operation.
    virtual void ChangeString(COperationRecorder& recorder, const CString& text);
    const CString& GetOwnText() const { return m_text; }

    // "Insert midi event" of a text event of the type at the tick of the
    // measure: a score meta-event chunk with the text as its body in a
    // score-linked measure, else a MIDI insertion. The new event, or none.
    static CMidiMetaText* Insert(COperationRecorder& recorder, int type, CMidiMeasure& measure, LONG tick,
                                 const CString& text);

    CMidiTrackEvent* Clone() const override;
    // A negative length fails; the next length bytes become the text
    // (empty when fewer remain).
    bool ReadData(int length, CMidiByteBuffer& buffer) override;
    // FF, type, the length of GetString and its bytes.
    bool WriteToFile(CMidiByteBuffer& buffer, int which) const override;
    // Column 5: the text.
    CMidiParam* CreateParam(int column) override;
    // "Change text"; false for the same text.
    bool ApplyParam(COperationRecorder& recorder, CMidiParam& param) override;
    CString GetParamText(int column, int which) const override;
    CMidiTrackEvent* CopyTo(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick) override;

protected:
    // The copy's id, type, times and text; kinds add their own.
    void CopyTextInto(CMidiMetaText& copy) const;

private:
    CString m_text;
};

// Whether two texts hold the same bytes (zero bytes included).
bool SameTextBytes(const CString& left, const CString& right);

// The copyright notice (type 2).
class CMidiCopyrightText : public CMidiMetaText {
public:
    static constexpr int kType = 2;

    explicit CMidiCopyrightText(LONG id) : CMidiMetaText(id, kType) {}

    CMidiTrackEvent* Clone() const override;
};

} // namespace ov
