#pragma once

// CMidiMetaKeySignature: a key-signature meta event (type 89): the signed
// number of sharps (negative: flats), -7..7, and the mode (0 major, 1
// minor). It stays in the measure it is given; a system keeps one per
// track only where the key changes. In a measure that stands for a score
// measure its key edits go to the score measure's key signature as well.
// GUI thread.

#include "MIDI/MetaEvents/MidiMetaEvent.h"

namespace ov {

class CMidiMetaKeySignature : public CMidiMetaEvent {
public:
    static constexpr int kMostFlats = -7;
    static constexpr int kMostSharps = 7;

    explicit CMidiMetaKeySignature(LONG id) : CMidiMetaEvent(id, kMetaKeySignature) {}

    int GetKey() const { return m_key; }
    int GetMode() const { return m_mode; }
    // Stored clamped to -7..7 and 0..1.
    void SetKey(int key);
    void SetMode(int mode);
    bool Is(int key, int mode) const { return m_key == key && m_mode == mode; }

    // Recorded; nothing unplaced or for the same key and mode. A measure
    // standing for a score measure sets that measure's key signature
    // first.
    void ChangeKey(COperationRecorder& recorder, int key, int mode);
    // Recorded; nothing unplaced or for the same mode.
    void ChangeMode(COperationRecorder& recorder, int mode);
    // The key at the tick of the measure: through the score measure when
    // the system stands for a score column (none without a score measure),
    // else a MIDI insertion. The event, or none.
    static CMidiMetaKeySignature* Insert(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick, int key,
                                         int mode);

    CMidiTrackEvent* Clone() const override;
    // Fails below two bytes; a signed key and the mode, both clamped.
    bool ReadData(int length, CMidiByteBuffer& buffer) override;
    // FF 59 02, key, mode.
    bool WriteToFile(CMidiByteBuffer& buffer, int which) const override;
    int GetParamCount() const override { return 7; }
    // Column 2 has none in a system standing for a score column; column 5
    // the key, 6 the mode.
    CMidiParam* CreateParam(int column) override;
    bool ApplyParam(COperationRecorder& recorder, CMidiParam& param) override;
    CString GetColumnTitle(int column) const override;
    CString GetParamText(int column, int which) const override;
    void Delete(COperationRecorder& recorder) override;
    CMidiTrackEvent* CopyTo(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick) override;

private:
    // Key and mode through the key-signature operation.
    void RecordKey(COperationRecorder& recorder, int key, int mode);
    // Whether the measure's system stands for a score column.
    bool InScoreColumn() const;

    int m_key = 0;
    int m_mode = 0;
};

} // namespace ov
