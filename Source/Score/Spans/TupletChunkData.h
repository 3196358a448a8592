#pragma once

// CTupletChunkData: the data of a tuplet (kind 'tup-'): the duration chunks
// under its bracket play first-number notes in the time of second-number
// ones (3 in the time of 2 by default). Its members are duration chunks
// (rests, note and tablature stems); the link is two-sided: a member's
// tuplet list names the tuplet (CDurationChunk::AddTuplet, RemoveTuplet),
// the tuplet's member list names the member. Destroying either side clears
// the other's link.
//
// The pieces, the bracket and the record come with the tuplet's drawing and
// editing; each concrete kind supplies them. GUI thread.

#include "Mac/MacMFC/String.h"
#include "Score/Spans/LongChunkData.h"

#include <vector>

namespace ov {

class CDurationChunk;

class CTupletChunkData : public CLongChunkData {
public:
    static constexpr int kDefaultFirst = 3;
    static constexpr int kDefaultSecond = 2;

    // 3 in the time of 2, text "3", every voice, no members.
    explicit CTupletChunkData(DWORD id);
    // Every member drops the tuplet from its list.
    ~CTupletChunkData() override;

    // How many notes are played, in the time of how many.
    int GetFirstNumber() const { return m_first; }
    int GetSecondNumber() const { return m_second; }
    const CString& GetText() const { return m_text; }
    // Stores both numbers and the text; numbers below 1 change nothing
    // (false): a member's played length is divided by the first one.
    bool SetRatio(int first, int second, const CString& text);

    // A tuplet stands whenever its data exists.
    bool IsComplete() const override;

    // The members, in the order they joined.
    const std::vector<CDurationChunk*>& GetMembers() const { return m_members; }
    // Appends the chunk once (its own list is the chunk's business).
    void AddMember(CDurationChunk& chunk);
    // Takes the chunk out of the member list.
    void RemoveMember(CDurationChunk& chunk);

private:
    int m_first = kDefaultFirst;
    int m_second = kDefaultSecond;
    CString m_text;
    std::vector<CDurationChunk*> m_members;
};

} // namespace ov
