#pragma once

// CMetaEvChunk: a meta event ('meta'; texts, the track name, markers and
// the like) of a meta type, which is its sub-type. It belongs to no voice.
// Its record adds the data (16-bit length, bytes). Texts are the data's
// bytes as they stand.

#include "Mac/MacMFC/Collections/String.h"
#include "Score/Chunks/MidiEvents/MidiChunk.h"

namespace ov {

class CMetaEvChunk : public CMidiChunk {
public:
    static constexpr int kTrackName = 3;

    CMetaEvChunk(DWORD id, int metaType);

    // A meta event of the type at position 0 of the measure under the id
    // (the type travels with the insertion); the new chunk, or none (data
    // longer than 0xFFFF bytes).
    static CMetaEvChunk* Insert(COperationRecorder& recorder, CMeasure& measure, DWORD id, int metaType, int time,
                                const std::vector<BYTE>& data);
    // The same with the text as data.
    static CMetaEvChunk* InsertText(COperationRecorder& recorder, CMeasure& measure, DWORD id, int metaType,
                                    int time, const CString& text);

    int GetMetaType() const { return GetParams().subType; }
    const std::vector<BYTE>& GetData() const { return GetParams().data; }
    // Nothing when the data are the same.
    void SetData(COperationRecorder& recorder, const std::vector<BYTE>& data);
    void SetText(COperationRecorder& recorder, const CString& text);
    // Not recorded; the linked event follows.
    void SetTextDirect(const CString& text);
    CString GetText() const;

    // A track name is never pasted; other meta events are.
    void Paste(CMeasure& measure, COperationRecorder& recorder, CPasteAssociationsMap& map,
               const SPasteOptions* options, int offset) override;
    void ReadBody(CENFReader& reader) override;
    void WriteBody(CENFWriter& writer, bool includedOnly) override;
};

} // namespace ov
