#pragma once

// CNoteRecord: the notes of one vertical event filed by pitch, as the
// tablature alignment compares a notation staff with the tablature staff
// below it. One pitch group per distinct MIDI pitch among the event's note
// heads (note stems) and tablature notes (tablature stems), in ascending
// order of pitch; the heads of a group are ordered by their stem's duration
// code and then by its dots. The partner is the record of the other staff
// the event was matched with; both records name each other.
//
// A record holds plain pointers into the score: it is valid while the heads
// it lists stay in the score (they may change stems). GUI thread, or the
// worker thread that assembles a recognised score.

#include <vector>

namespace ov {

class CNoteBaseChunk;
class CVerticalEventChunk;

class CNoteRecord {
public:
    struct SPitchGroup {
        int pitch = 0;
        std::vector<CNoteBaseChunk*> heads;
    };

    CNoteRecord() = default;
    // The record of the event's heads.
    explicit CNoteRecord(const CVerticalEventChunk& event);

    CNoteRecord* GetPartner() const { return m_pPartner; }
    bool HasPartner() const { return m_pPartner != nullptr; }
    // Both records name each other.
    static void Pair(CNoteRecord& a, CNoteRecord& b);

    const std::vector<SPitchGroup>& GetGroups() const { return m_groups; }
    int GetGroupCount() const { return static_cast<int>(m_groups.size()); }
    // Files one head under its pitch (kept sorted as above).
    void AddHead(CNoteBaseChunk& head, int pitch);

private:
    CNoteRecord* m_pPartner = nullptr;
    std::vector<SPitchGroup> m_groups;
};

} // namespace ov
