#pragma once

// CRawScoreObject: a score object that is not a chunk (span data, for now)
// read from a record whose kind has no class of its own yet. It keeps the
// record body as it was read and writes the record back unchanged. The ids
// inside the body are not resolved or renumbered.
//
// Records that followed a kept record in the file and that no object of the
// load took (the children a kept body names, such as the stems and notes of
// a vertical event) travel with it as trailing records: kept, written right
// after it and deleted with it. CRawChunk does the same for chunks.

#include "Score/ScoreObject.h"

#include <vector>

namespace ov {

class CENFWriter;

class CRawScoreObject final : public CScoreObject {
public:
    CRawScoreObject(DWORD kind, DWORD id);
    // Deletes its trailing records.
    ~CRawScoreObject() override;

    // Keeps the rest of the record.
    void ReadBody(CENFReader& reader) override;
    // The kept body names other objects by their stored ids.
    bool KeepsStoredIds() const override;
    // The trailing records, then the object itself.
    void CollectInto(CScoreObjectList& list) override;
    void DropLinks() override;
    // The object's record (head, the kept body, closed length), then its
    // trailing records.
    void WriteRecord(CENFWriter& writer) const;

    // Takes a record that followed it in the file into its keeping. False,
    // taking nothing, when the object already has an owner.
    bool AddTrailingRecord(CScoreObject& object);

    const std::vector<BYTE>& GetBody() const { return m_body; }

private:
    std::vector<BYTE> m_body;
    CScoreObjectList m_trailing;
};

// Writes the record of an object of the grid's loose kinds: a chunk (with
// its children), span data or a raw score object (with its trailing
// records); other objects write nothing here.
void WriteLooseRecord(CENFWriter& writer, CScoreObject& object, bool includedOnly);

} // namespace ov
