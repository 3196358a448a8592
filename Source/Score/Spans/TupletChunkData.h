#pragma once

// CTupletChunkData: a tuplet (kind 'tup-'): the duration chunks between its
// start marker ('tup[') and end marker ('tup]') play first-number notes in
// the time of second-number ones (3 in the time of 2 by default), under a
// bracket with a number or ratio text. One piece (CTupletChunk, 'tup~',
// never written) stands for it in every measure it crosses.
//
// Its members are duration chunks (rests, note and tablature stems) of its
// voice (every voice for -1); the link is two-sided: a member's tuplet list
// names the tuplet (CDurationChunk::AddTuplet, RemoveTuplet), the tuplet's
// member list names the member, and that list is what changes the member's
// played length. Destroying either side clears the other's link. Members
// follow the markers: every rebuild collects them again.
//
// Heights are vertical codes (staff step << 8 with 8 fraction bits, plus a
// staff selector; 0x8000000 own staff). x values are layout units.
//
// Edits take a COperationRecorder: ratio, text and bracket heights are
// recorded (COpTupletSetData, COpTupletParam), the voice through
// COpLongChunkVoice, the span itself through COpLongChunkCreate and
// COpLongChunkDel, its markers through COpLongChunkEndCreate and
// COpLongChunkEndDel; without a history each applies directly. GUI thread, or
// the worker thread that builds a score no view shows yet.

#include "Mac/MacMFC/Collections/String.h"
#include "Score/Spans/LongChunkData.h"

#include <array>
#include <utility>
#include <vector>

namespace ov {

class CBeamChunkData;
class CDurationChunk;
class CMeasure;
class CPasteAssociationsMap;

class CTupletChunkData : public CLongChunkData {
public:
    static constexpr int kDefaultFirst = 3;
    static constexpr int kDefaultSecond = 2;
    // Own staff, sixteen steps above the bottom line.
    static constexpr int kDefaultHeight = 0x8801000;
    // Document settings: the bracket style (EStyle) and whether the text
    // stands inside the bracket.
    static constexpr UINT kStyleSetting = 8208;
    static constexpr UINT kInsideSetting = 8209;
    enum EStyle { kStyleFlat = 0, kStyleBeamed = 1, kStyleRound = 2, kStyleNone = 3 };
    static constexpr UINT kInsertTupletStep = 44081;
    static constexpr UINT kDeleteTupletStep = 44082;

    // A ratio as the callers hand it: (second, first).
    using RatioPair = std::pair<int, int>;

    // 3 in the time of 2, text "3", every voice, both heights 0x8801000, no
    // members.
    explicit CTupletChunkData(DWORD id);
    // Every member drops the tuplet from its list; the base lets the
    // markers and the staff go and destroys the pieces.
    ~CTupletChunkData() override;

    // Makes the tuplet in the start measure's staff with a start marker at
    // (startMeasure, startPos) and an end marker at (endMeasure, endPos).
    // With a history the span and its markers are a recorded
    // COpLongChunkCreate and two COpLongChunkEndCreate, each under the
    // recorder's next id; otherwise they are made directly under the
    // recorder's next ids, or without a recorder the next values of the
    // staff's document counter. None without a staff or an id.
    static CTupletChunkData* Create(COperationRecorder* recorder, CMeasure& startMeasure, int startPos,
                                    CMeasure& endMeasure, int endPos);

    // --- Ratio and text ---
    // How many notes are played, in the time of how many.
    int GetFirstNumber() const { return m_first; }
    int GetSecondNumber() const { return m_second; }
    const CString& GetText() const { return m_text; }
    // What COpTupletSetData applies: both numbers and the text; numbers
    // below 1 or above 0xFFFF change nothing (false): a member's played
    // length is divided by the first one, and the record keeps 16 bits.
    // The members' measures recompute their timing.
    bool SetRatio(int first, int second, const CString& text);
    // Records the ratio and text (COpTupletSetData), or sets them without a
    // history.
    bool RecordRatio(COperationRecorder& recorder, int first, int second, const CString& text);
    // The pair is (second, first); the text is DefaultText (first, second).
    bool RecordRatioWithDefaultText(COperationRecorder& recorder, RatioPair pair);
    // "2" for 2:3, "3" for 3:2, "4" for 4:3, "5" for 5:4, "6" for 6:4, "7"
    // for 7:4; any other ratio "first:second".
    static CString DefaultText(int first, int second);
    // The ratio a recognised number stands for (2 -> 2:3 ... 7 -> 7:4, 8 to
    // 10 -> n:12) with the number as its text; false, changing nothing, for
    // any other number.
    bool SetFromNumber(int n);
    // value x first / second (truncating) for the pair (second, first).
    static int ScaleByRatio(RatioPair pair, int value);
    // 3:2, 4:3, 5:4, 6:4 and 7:4 as pairs (second, first), in this order.
    static const std::array<RatioPair, 5>& StandardRatios();

    // --- Bracket ---
    // End 0 the start height, 1 the end height; 0 for any other end.
    int GetBracketHeight(int end) const;
    // What COpTupletParam applies; other ends change nothing.
    void SetBracketHeight(int end, int value);
    // Records the height (COpTupletParam), or sets it without a history.
    void RecordBracketHeight(COperationRecorder& recorder, int end, int value);
    // The bracket lies below the notes while the two heights sum to less
    // than 0x11000802.
    bool IsBelow() const;
    // Both heights clear the members: below, 6 steps under the lowest
    // bottom and never above 0x87FF700; above, 3 steps over the highest top
    // and never under 0x8800E00 (nothing when no top lies above 0). Nothing
    // without members. Recorded with a recorder that keeps a history.
    void AutoBracketHeights(COperationRecorder* recorder);
    // The document's bracket style (setting 8208, Flat without one) and
    // whether the text stands inside (8209).
    int GetStyle() const;
    bool IsTextInside() const;
    // Flat and None brackets are level: their end is drawn at the start
    // height. Beamed and Round ones use the end height.
    int GetUsedEndHeight() const;

    // --- Members ---
    const std::vector<CDurationChunk*>& GetMembers() const { return m_members; }
    // Appends the chunk once (its own list is the chunk's business).
    void AddMember(CDurationChunk& chunk);
    // Takes the chunk out of the member list.
    void RemoveMember(CDurationChunk& chunk);
    // Every member drops the tuplet; then the duration chunks of the
    // tuplet's voice slots (all four for -1) of the vertical events between
    // the markers join it, in staff order.
    void RebuildMembers();
    // The member after the chunk; none after the last or for a chunk that
    // is no member.
    CDurationChunk* NextMember(const CDurationChunk* chunk) const;
    // What a member shows: rest or not, duration code, dots.
    struct SMemberRhythm {
        bool rest = false;
        int code = 0;
        int dots = 0;
        bool operator==(const SMemberRhythm& other) const
        {
            return rest == other.rest && code == other.code && dots == other.dots;
        }
    };
    std::vector<SMemberRhythm> ListMembers() const;
    // A copy of the tuplet's member list.
    static std::vector<CDurationChunk*> GetTupletMembers(const CTupletChunkData& tuplet);
    // Beam tests over chunks[first, end): whether one of them is beamed;
    // the beam they all share (none when two differ, when fewer than two
    // chunks or when none is beamed); whether they are exactly one whole
    // beam (at least two chunks of one beam, from its first stem to its
    // last).
    static bool AnyBeamed(const std::vector<CDurationChunk*>& chunks, int first, int end);
    static CBeamChunkData* CommonBeam(const std::vector<CDurationChunk*>& chunks, int first, int end);
    static bool IsWholeBeam(const std::vector<CDurationChunk*>& chunks, int first, int end);
    // 0 when the members are one whole beam, 1 when they share a beam, 2
    // otherwise.
    int GetBeamGroupingMode() const;
    // The written value the members add up to per played note, for ticks
    // per quarter q: (duration code, dots). False without members, when the
    // sum does not divide by the first number or no value up to a
    // double-dotted double whole reaches it.
    bool GetNormalType(int ticksPerQuarter, int& code, int& dots) const;
    // After recognition: the voice of the outermost member, markers moved
    // onto whole beams, heights clear of the members (see the .cpp).
    void FitTuplet();

    // --- Span data ---
    // Pieces from the start marker's measure to the end marker's, the
    // members, the layout.
    void RebuildChunks() override;
    // x extents of the pieces and their lengths before and after; the
    // total length (at least 1).
    void UpdateGeometry() override;
    bool PlacesPiecesOnRebuild() const override { return true; }
    // A tuplet stands whenever its data exists.
    bool IsComplete() const override;
    int GetTotalLength() const { return m_totalLength; }
    int GetVoice() const override { return m_voice; }
    void SetVoiceDirect(int voice) override { m_voice = voice; }
    // b + b / 2 with b = 9s/16 on a tablature staff and 9s/8 otherwise.
    int GetEndHandleOffset(int lineSpacing) const override;
    void UpdateAssociations() override { RebuildMembers(); }
    void MarkChunks(bool mark) override;
    // "Delete tuplet": with a history the voice, ratio, text, heights and
    // shown state are recorded first, then the markers and the span go.
    bool Delete(COperationRecorder& recorder, int flag) override;
    // The other tuplet's numbers and text, then its voice.
    void CopyPropertiesFrom(COperationRecorder& recorder, const CLongChunkData& other) override;
    // A copy in the staff, between the measures the map gives for the
    // markers' measures, positions shifted (carrying across 0x8000 into the
    // next measures). The copy is made first and stays without markers when
    // a measure is missing. The copy, or none when it could not be made.
    CTupletChunkData* PasteInto(CStaff& staff, COperationRecorder& recorder, const CPasteAssociationsMap& map,
                                int shift);

    // Span body, voice (from 524), second and first number (a 0 is
    // corrupt), text, heights (from 514).
    void ReadBody(CENFReader& reader) override;
    // Row 2 (members named by an old file): a duration chunk joins; any
    // other object fails the load.
    void ResolveReference(CScoreObject* object) override;
    void WriteBody(CENFWriter& writer) override;
    void DropLinks() override;

protected:
    CLongChunk* MakePiece(DWORD id) override;

private:
    std::vector<CDurationChunk*> m_members;
    int m_totalLength = 1;
    int m_first = kDefaultFirst;
    int m_second = kDefaultSecond;
    CString m_text;
    int m_voice = -1;
    int m_startHeight = kDefaultHeight;
    int m_endHeight = kDefaultHeight;
};

} // namespace ov
