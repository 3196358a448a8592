#pragma once

// CMidiMetaData: a meta event whose body is kept as raw bytes: the
// sequencer-specific event (type 127) and every type without a class of its
// own. The event list shows and edits the bytes in hexadecimal (column 5).
// GUI thread.

#include "MIDI/MetaEvents/MidiMetaEvent.h"

namespace ov {

class CMidiMetaData : public CMidiMetaEvent {
public:
    // An empty body.
    CMidiMetaData(LONG id, int type) : CMidiMetaEvent(id, type) {}

    const std::vector<BYTE>& GetBody() const { return m_body; }
    // Direct.
    void AssignData(const std::vector<BYTE>& bytes);
    // Recorded; nothing for the same bytes. A linked event takes the bytes
    // and hands them to its chunk, unless the chunk cannot hold them (the
    // event then keeps its body).
    void ChangeData(COperationRecorder& recorder, const std::vector<BYTE>& bytes);
    // "Insert midi event" of a raw-data event of the type with the bytes at
    // the tick of the measure: through the score on a score-linked measure,
    // else into the MIDI measure. The new event, or none.
    static CMidiMetaData* Insert(COperationRecorder& recorder, int type, CMidiMeasure& measure, LONG tick,
                                 const std::vector<BYTE>& bytes);

    CMidiTrackEvent* Clone() const override;
    bool ReadData(int length, CMidiByteBuffer& buffer) override;
    std::vector<BYTE> GetData() const override { return m_body; }
    bool SetData(const std::vector<BYTE>& bytes) override;
    bool WriteToFile(CMidiByteBuffer& buffer, int which) const override;
    CMidiParam* CreateParam(int column) override;
    bool ApplyParam(COperationRecorder& recorder, CMidiParam& param) override;
    // Column 5: each byte as two upper-case hexadecimal digits and a blank.
    CString GetParamText(int column, int which) const override;
    CMidiTrackEvent* CopyTo(COperationRecorder& recorder, CMidiMeasure& measure, LONG tick) override;

private:
    std::vector<BYTE> m_body;
};

// Each byte as "%02X " (empty for no bytes), as the hexadecimal parameter
// shows bytes.
CString FormatHexBytes(const std::vector<BYTE>& bytes);

} // namespace ov
