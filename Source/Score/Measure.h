#pragma once

// CMeasure: the cell of one staff (row) in one measure column (CSystem) of a
// part's grid (kind 'meas'). The column owns it, the staff lists it. It owns
// its chunks in position order and the key signature that starts in it, and
// carries the staff geometry of the bar (the seven layout parameters), the
// visible and repeat-last flags, the whole-measure selection and mark, and
// the rectangle of the scanned page it was recognised from.
//
// Chunks without a class of their own yet are kept as read (CRawChunk), in
// file order.
//
// GUI thread, or the loading task of a score no view shows yet.

#include "Score/RecogRect.h"
#include "Score/ScoreObject.h"

#include <array>

namespace ov {

class CChunk;
class CENFWriter;
class COperationRecorder;
class CStaff;
class CSystem;
class CVerticalEventChunk;

class CMeasure : public CScoreObject {
public:
    // Layout parameters, addressed by number.
    enum EParam {
        kSpaceAbove = 0, // layout units
        kSpaceBelow = 1, // layout units
        kLineSpacing = 2, // layout units; 16 bits in the file
        kLowerMark = 3, // vertical position code
        kLineCount = 4,
        kBottomLine = 5, // staff step of the lowest line
        kHiddenLines = 6, // bit i hides line i
        kParamCount = 7,
    };
    static constexpr int kMaxLineCount = 32;

    // The defaults: 2286, 2286, 609, 0x87FF900, 5 lines, bottom line 0x8000,
    // no hidden lines; visible; no chunks, on no page.
    explicit CMeasure(DWORD id);
    // Deletes its chunks and the key signature that starts in it.
    ~CMeasure() override;

    CSystem* GetSystem() const { return m_pSystem; }
    CStaff* GetStaff() const { return m_pStaff; }
    void SetSystem(CSystem* system) { m_pSystem = system; }
    void SetStaff(CStaff* staff) { m_pStaff = staff; }

    // The numbered layout parameter; 0 for other numbers.
    int GetParam(int param) const;
    // Stores it; other numbers change nothing.
    void SetParamDirect(int param, int value);
    // Places a new measure at the crossing of the column and the staff, in
    // both slots, hidden; creates its MIDI measure when neither the staff
    // is an ossia staff nor the column or staff lacks a MIDI counterpart.
    void AttachToSystem(CSystem& system, CStaff& staff);
    // Gives the target this measure's layout: parameters 0 to 2 (scaled
    // between ossia and normal staves), 3, unless keepLines 4 and 5; with
    // withVisibility also the visible flag and a set repeat-last flag.
    void CopySettings(CMeasure& target, COperationRecorder& recorder, bool withVisibility, bool keepLines) const;
    bool IsOnOssiaStaff() const;

    bool IsVisible() const { return m_visible != 0; }
    void SetVisible(bool visible) { m_visible = visible ? 1 : 0; }
    bool IsRepeatLast() const { return m_repeatLast != 0; }
    void SetRepeatLast(bool repeat) { m_repeatLast = repeat ? 1 : 0; }
    // Set by the page layout for a measure on a laid-out page line.
    bool IsPlaced() const { return m_placed != 0; }
    void SetPlaced(bool placed) { m_placed = placed ? 1 : 0; }
    const CRecogRect& GetRecogRect() const { return m_recogRect; }
    void SetRecogRect(const CRecogRect& rect) { m_recogRect = rect; }

    virtual bool IsWhollySelected() const { return m_whollySelected != 0; }
    virtual void SelectWhole() { m_whollySelected = 1; }
    virtual void DeselectWhole() { m_whollySelected = 0; }
    virtual bool IsWhollyMarked() const { return m_whollyMarked != 0; }
    virtual void MarkWhole() { m_whollyMarked = 1; }
    virtual void UnmarkWhole() { m_whollyMarked = 0; }

    // The chunks in list order.
    const CScoreObjectList& GetChunks() const { return m_chunks; }
    // True when the list holds nothing but clefs, MIDI meta chunks and span
    // markers.
    bool IsEmpty() const;
    // The key signature when its id matches, else the first chunk of the
    // list with the id, or none.
    CChunk* FindChunk(DWORD id) const;
    // Appends a chunk the measure takes over. False, taking nothing, when
    // the chunk already has an owner.
    bool AppendChunk(CChunk& chunk);
    // The key signature that starts in this measure, or none.
    CChunk* GetKeySignature() const { return m_pKeySignature; }
    // Takes over a key signature that starts here. False when it already
    // has an owner or the measure has one.
    bool SetKeySignature(CChunk& keySignature);

    // The measure of the same row in the next (previous) column; the row is
    // the staff's, or the measure's slot in its column without a staff.
    CMeasure* GetNext() const;
    CMeasure* GetPrevious() const;
    // The measure of the next row in the same column; with placedOnly rows
    // whose measure is not placed are skipped. None at the bottom.
    CMeasure* GetMeasureBelow(bool placedOnly) const;

    // Record.
    void ReadBody(CENFReader& reader) override;
    // Chunks listed in the record and the key signature that starts here;
    // the column and staff are set when the grid is linked.
    void ResolveReference(CScoreObject* object) override;
    // The 'meas' record, then the chunks' records (with includedOnly only
    // the included ones, never a MIDI meta chunk), then the key signature's
    // when it starts here (with includedOnly when it is included).
    void WriteRecord(CENFWriter& writer, bool includedOnly) const;
    // The chunks, then the key signature; not the measure itself.
    void CollectInto(CScoreObjectList& list) override;
    void DropLinks() override;
    // Own flag, then every chunk (MIDI meta chunks always false) and the key
    // signature.
    void SetIncluded(bool included) override;
    // Included when wholly selected (then every chunk but MIDI meta chunks
    // and the key signature too); otherwise when a chunk or the key
    // signature includes itself.
    bool IncludeIfSelected() override;

    // --- Timing and lyric lines (MeasureTiming.cpp) ---
    // Durations in ticks, 43008 per quarter note.
    // The timing pass: every vertical event gets its time offset from the
    // measure's start, the measure its filled duration (the latest end of
    // its voices) and the column its own; unless noGracePlacement, grace
    // columns are then placed before the column that follows them (-1 when
    // they cannot be); last the timing check sets the timing-mismatch flag,
    // which is returned.
    bool UpdateTiming(bool noGracePlacement = false);
    // Places an appoggiatura column (grace kind 2) and the columns beamed
    // with it on the beat of the next main column, which moves later by the
    // time they take and remembers it as its grace borrow. Nothing happens
    // when that column has a borrow already or the grace column has no
    // voice 0.
    void TimeGraceGroup(CVerticalEventChunk* grace);
    // Whether the voices fail the duration the column expects: a voice
    // whose chunk does not start where its previous one ended, or, in a
    // locked column with a time signature, a voice ending 5 or more ticks
    // off the signature's duration. In any other column such an end sets
    // wholeColumn instead (the column's own duration is in question). A
    // measure without staff or column, on an ossia staff, repeating the last
    // measure, in a multi-measure rest or holding one whole rest answers
    // false and leaves wholeColumn alone.
    bool CheckTiming(bool& wholeColumn) const;
    int GetFilledDuration() const { return m_filledDuration; }
    bool HasTimingMismatch() const { return m_timingMismatch; }
    void SetTimingMismatch(bool mismatch) { m_timingMismatch = mismatch; }
    // The rest when the measure holds exactly one vertical event with
    // exactly one voice, a whole rest; else none.
    CChunk* FindWholeRest() const;
    // The largest number of lyric verses of a vertical event of the measure.
    int GetLyricLineCount() const { return m_lyricLines; }
    void CountLyricLines();

private:
    // The row the measure stands in, or -1.
    int GetRow() const;

    CSystem* m_pSystem = nullptr;
    CStaff* m_pStaff = nullptr;
    CChunk* m_pKeySignature = nullptr;
    std::array<int, kParamCount> m_params;
    BYTE m_visible = 1;
    BYTE m_placed = 0;
    BYTE m_repeatLast = 0;
    BYTE m_whollySelected = 0;
    BYTE m_whollyMarked = 0;
    CScoreObjectList m_chunks;
    CRecogRect m_recogRect;
    int m_filledDuration = 0;
    bool m_timingMismatch = false;
    int m_lyricLines = 0;
};

} // namespace ov
