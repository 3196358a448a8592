#pragma once

// CPart: one separately formatted part of a score (kind 'part'), in the
// score's list of parts, which owns it and keeps its index.
//
// The part's grid of staves and systems arrives with its own classes; until
// then a part read from a file keeps its record body as read, and the
// records that followed it in the file (its staves, span data, systems,
// barlines, measures and chunks, in the order of the part's records), and
// writes them back unchanged.
//
// GUI thread, or the loading task of a score no view shows yet.

#include "Score/ScoreObject.h"

#include <vector>

namespace ov {

class CENFWriter;
class CScore;

class CPart : public CScoreObject {
public:
    explicit CPart(DWORD id);
    // Deletes the records it holds.
    ~CPart() override;

    // Keeps the rest of the record.
    void ReadBody(CENFReader& reader) override;
    // The kept body and records name other objects by their stored ids.
    bool KeepsStoredIds() const override;
    // Passes the flag on to the part's staves and systems.
    void SetIncluded(bool included) override;
    // Asks every staff and system (all of them); included when any answered
    // true. Returns the part's included mark.
    bool IncludeIfSelected() override;
    // The records it holds, in order, then the part itself.
    void CollectInto(CScoreObjectList& list) override;

    // Joins the score (which keeps the part's index).
    void AttachToScore(CScore* score) { m_pScore = score; }
    CScore* GetScore() const { return m_pScore; }
    int GetIndex() const { return m_index; }
    void SetIndex(int index) { m_index = index; }

    // Takes a record read after the part's own into its keeping (the part
    // adopts and deletes it). False, taking nothing, when the object already
    // has an owner.
    bool AddRecord(CScoreObject& object);
    const CScoreObjectList& GetRecords() const { return m_records; }

    // The part's records: its own, then those it holds, in order.
    void WriteRecords(CENFWriter& writer) const;

private:
    CScore* m_pScore = nullptr;
    int m_index = -1;
    std::vector<BYTE> m_body;
    CScoreObjectList m_records;
};

} // namespace ov
