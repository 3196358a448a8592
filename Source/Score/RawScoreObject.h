#pragma once

// CRawScoreObject: a score object that is not a chunk (a part, staff,
// system, measure or span data) read from a record whose kind has no class
// of its own yet. It keeps the record body as it was read and writes the
// record back unchanged. The ids inside the body are not resolved or
// renumbered.

#include "Score/ScoreObject.h"

#include <vector>

namespace ov {

class CENFWriter;

class CRawScoreObject : public CScoreObject {
public:
    CRawScoreObject(DWORD kind, DWORD id);

    // Keeps the rest of the record.
    void ReadBody(CENFReader& reader) override;
    // The kept body names other objects by their stored ids.
    bool KeepsStoredIds() const override;
    // The object's record: head, the kept body, closed length.
    void WriteRecord(CENFWriter& writer) const;

    const std::vector<BYTE>& GetBody() const { return m_body; }

private:
    std::vector<BYTE> m_body;
};

} // namespace ov
