#pragma once

// CRawChunk: a chunk read from a record whose kind has no class of its own
// yet. It keeps the record body as it was read and writes it back unchanged,
// so a file holding such chunks loads and saves without loss. The ids inside
// the body are not resolved or renumbered.
//
// Records that followed it in the file and that no object of the load took
// (the children its body names) travel with it as trailing records: kept,
// written after it as its children and deleted with it.

#include "Score/Chunks/Chunk.h"

#include <vector>

namespace ov {

class CRawChunk final : public CChunk {
public:
    CRawChunk(DWORD kind, DWORD id);
    // Deletes its trailing records.
    ~CRawChunk() override;

    // Keeps the rest of the record.
    void ReadBody(CENFReader& reader) override;
    // The kept body names other objects by their stored ids.
    bool KeepsStoredIds() const override;
    void WriteBody(CENFWriter& writer, bool includedOnly) override;
    // The trailing records, in the order they were read.
    void WriteChildren(CENFWriter& writer, bool includedOnly) override;
    // The trailing records, then the chunk itself.
    void CollectInto(CScoreObjectList& list) override;
    void DropLinks() override;
    // Span start and end markers ('[' and ']') and pedal steps ('ped^').
    bool IsSpanMarker() const override;

    // Takes a record that followed it in the file into its keeping. False,
    // taking nothing, when the object already has an owner.
    bool AddTrailingRecord(CScoreObject& object);

    const std::vector<BYTE>& GetBody() const { return m_body; }

private:
    std::vector<BYTE> m_body;
    CScoreObjectList m_trailing;
};

} // namespace ov
