#pragma once

// CRawChunk: a chunk read from a record whose kind has no class of its own
// yet. It keeps the record body as it was read and writes it back unchanged,
// so a file holding such chunks loads and saves without loss. The ids inside
// the body are not resolved or renumbered.

#include "Score/Chunks/Chunk.h"

#include <vector>

namespace ov {

class CRawChunk : public CChunk {
public:
    CRawChunk(DWORD kind, DWORD id);

    // Keeps the rest of the record.
    void ReadBody(CENFReader& reader) override;
    // The kept body names other objects by their stored ids.
    bool KeepsStoredIds() const override;
    void WriteBody(CENFWriter& writer, bool includedOnly) override;

    const std::vector<BYTE>& GetBody() const { return m_body; }

private:
    std::vector<BYTE> m_body;
};

} // namespace ov
