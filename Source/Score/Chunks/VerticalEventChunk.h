#pragma once

// CVerticalEventChunk: one time column of one staff in a measure (kind
// 'vert'): everything that starts at the same moment there. It owns up to
// four voice chunks (note stems, rests, tablature stems; slots 0 to 3) and
// an optional arpeggio, holds one lyric syllable per verse and a grace kind
// that turns the whole column into grace notes. The measure's timing pass
// gives it its time offset and grace borrow; the pitch-context pass its clef
// and accidentals; the dynamic chain the dynamic in force.
//
// The voice chunks and the arpeggio are kept as read until their classes
// exist; their records follow the column's.

#include "Score/Chunks/LyricSyllable.h"
#include "Score/Chunks/VeBaseChunk.h"

#include <array>
#include <vector>

namespace ov {

class COperationRecorder;

class CVerticalEventChunk : public CVeBaseChunk {
public:
    static constexpr int kVoiceCount = 4;
    // Grace kinds.
    static constexpr int kNormal = 0;
    static constexpr int kAcciaccatura = 1;
    static constexpr int kAppoggiatura = 2;

    // Four empty slots, no arpeggio, grace kind 0, no lyrics.
    explicit CVerticalEventChunk(DWORD id);
    // Deletes its voices and its arpeggio.
    ~CVerticalEventChunk() override;

    // The chunk of a slot, or none (also outside 0..3).
    CChunk* GetVoiceChunk(int slot) const;
    bool IsVoiceFree(int slot) const;
    // The first empty slot, or -1.
    int FirstFreeVoice() const;
    // Takes the chunk into the slot (-1: the first free one, written back);
    // false, taking nothing, when the slot is taken or outside 0..3, when
    // every slot is taken, or when the chunk already has an owner. A column
    // standing in a measure of a column then reruns that column's timing.
    bool AddVoice(CChunk& chunk, int& slot);
    // Empties the slot that holds the chunk, which then has no owner; a
    // column standing in a measure of a column reruns that column's timing.
    // False when no slot holds it.
    bool RemoveVoice(CChunk& chunk);
    // The occupied slots; with stemsOnly only those holding a 'stem'.
    int CountVoices(bool stemsOnly) const;
    // Slot i receives the chunk of slot order[i]; false, changing nothing,
    // unless order names each of 0..3 once. Timing reruns as for AddVoice.
    bool ReorderVoices(const std::array<int, kVoiceCount>& order);
    // Records the reordering (COpVeReorderVoices), or applies it without an
    // undo history.
    bool ReorderVoicesRecorded(COperationRecorder& recorder, const std::array<int, kVoiceCount>& order);
    CChunk* GetArpeggio() const { return m_pArpeggio; }
    bool HasContent() const override;
    // Never by the hit test (mode 1). With the insertion flag 0x10: the
    // tempo-span commands; the lyric command unless the column is grace or
    // the staff an ossia; note commands while a slot is free (a grace column
    // only the eighth to the thirty-second); rest commands while a slot is
    // free and never in a grace column. Otherwise the selection flags
    // 0x1000 and 0x2000 decide.
    bool MatchesTool(DWORD toolFlags, UINT command, int mode) const override;
    // The voice with the id (slots in order), else the arpeggio, else none.
    CChunk* FindChild(DWORD id) override;

    // The length of one voice in ticks (0 when empty), and the largest
    // non-zero length of its voices; without full, borrow-reduced.
    int GetVoiceTicks(int slot, bool full) const;
    int GetMaxTicks(bool full) const;

    int GetGraceKind() const { return m_graceKind; }
    void SetGraceKindDirect(int kind) { m_graceKind = static_cast<BYTE>(kind); }
    // Stores the kind; a column standing in a measure of a column then
    // reruns that column's timing (a grace column takes no time of its own).
    void SetGraceKind(int kind);
    // Records the kind (COpVeGrace), or stores it without an undo history.
    void SetGraceRecorded(COperationRecorder& recorder, int kind);
    bool IsGrace() const { return m_graceKind != kNormal; }
    // Ticks from the measure's start; -1 for a grace column without a time.
    int GetTimeOffset() const { return m_timeOffset; }
    // Whether a voice chunk of the kind (0 any) is selected.
    bool IsSelectedWithin(DWORD kind) const override;
    // The time offset: a column's time is its own.
    DWORD GetTime() const override { return static_cast<DWORD>(m_timeOffset); }
    void SetTimeOffset(int ticks) { m_timeOffset = ticks; }
    // Ticks grace columns before this one take from its voices.
    int GetGraceBorrow() const { return m_graceBorrow; }
    void SetGraceBorrow(int ticks) override { m_graceBorrow = ticks; }

    // The dynamic symbol ('dyns') that governs the column, or none. The
    // symbol's list of the columns it governs comes with its class; the link
    // is renewed by every relink of the staff's dynamics.
    CChunk* GetDynamicInForce() const { return m_pDynamic; }
    void SetDynamicInForce(CChunk* dynamic) { m_pDynamic = dynamic; }

    // One syllable per verse, the first verse first.
    const std::vector<CLyricSyllable>& GetLyrics() const { return m_lyrics; }
    // A copy of the verse's syllable; an empty one past the last verse.
    CLyricSyllable GetLyric(int verse) const;
    // Stores the syllable at the verse (growing the array with empty
    // syllables); an empty syllable then trims the empty verses at the end,
    // and one beyond the end changes nothing (false). The measure recounts
    // its lyric lines when the count changed.
    bool SetLyric(const CLyricSyllable& syllable, int verse);
    // When the last syllable is empty, cuts the array after the last
    // non-empty one (to nothing when all are empty).
    void TrimLyrics();
    // The non-empty syllables.
    int CountSyllables() const;
    // Records the syllable of the verse (COpVeLyric) in its own step "Set
    // lyric"; without an undo history it is stored at once.
    void SetLyricRecorded(COperationRecorder& recorder, int verse, const CLyricSyllable& syllable);
    // The syllable made of the text and separator, numbered with the verse,
    // recorded.
    void SetLyricText(COperationRecorder& recorder, int verse, const CString& text, char separator);
    // Moves the syllables from the verse on one verse down (each renumbered)
    // and records an empty syllable in the verse.
    void InsertVerse(COperationRecorder& recorder, int verse);
    // Inside the array: each verse from this one on takes the syllable of
    // the verse after it, the last an empty one.
    void RemoveVerse(COperationRecorder& recorder, int verse);

    // Unmarks itself, its voices and its arpeggio.
    void UnmarkAll();
    // Own flag, then the voices and the arpeggio.
    void SetIncluded(bool included) override;
    // Included when a voice or the arpeggio includes itself.
    bool IncludeIfSelected() override;
    // The voices (with what they hold), the arpeggio, then the column.
    void CollectInto(CScoreObjectList& list) override;
    void DropLinks() override;

    // Record: after the measure-chunk body the grace kind, the four voice
    // ids, the arpeggio id and the syllables. With includedOnly a voice (or
    // the arpeggio) that is not included is written as 0 and its record is
    // left out.
    void PrepareRead() override;
    void ReadBody(CENFReader& reader) override;
    // A 'rest', 'stem' or 'tstm' named in a slot fills it; the 'arpg' named
    // becomes the arpeggio.
    void ResolveReference(CScoreObject* object) override;
    void WriteBody(CENFWriter& writer, bool includedOnly) override;
    void WriteChildren(CENFWriter& writer, bool includedOnly) override;

private:
    // Reruns the timing of the column the event's measure stands in.
    void UpdateColumnTiming();
    bool IsWritten(const CChunk* child, bool includedOnly) const;

    std::array<CChunk*, kVoiceCount> m_voices{};
    CChunk* m_pArpeggio = nullptr;
    int m_timeOffset = 0;
    int m_graceBorrow = 0;
    BYTE m_graceKind = kNormal;
    std::vector<CLyricSyllable> m_lyrics;
    CChunk* m_pDynamic = nullptr;
};

} // namespace ov
