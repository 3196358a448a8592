#pragma once

// CTimeSignatureChunk: a time signature (kind 'tmsg'). It starts in one
// measure column of a part and governs it and the following columns up to
// the next time signature, for all staves. Numerator over denominator; a
// denominator of 0 makes it a symbol: numerator 2 is cut time, any other
// common time, each worth numerator / numerator. Durations in ticks, 43008
// per quarter note.
//
// The column it starts in owns it (and writes its record after its
// measures); every column it governs refers to it, and it lists them sorted
// by column index, the first being the one it starts in. The list follows
// the columns' own links (CSystem::SetTimeSignature keeps both sides in
// step); a time signature that is destroyed makes its columns forget it.
// It keeps the time signatures of the columns' MIDI counterparts in step.
//
// Edits take a COperationRecorder: with an undo history they perform the
// undoable atoms (COpTimeSignatureIns, COpTimeSignatureDel,
// COpTimeSignatureChg, COpHideTimeSignature), without one they change the
// model directly through what those atoms apply. GUI thread.

#include "Score/Chunks/Chunk.h"

#include <vector>

namespace ov {

class CPasteAssociationsMap;
class CSystem;

class CTimeSignatureChunk : public CChunk {
public:
    static constexpr int kWholeTicks = 0x2A000;

    // Common time (4 over symbol), shown at a line end, no columns.
    explicit CTimeSignatureChunk(DWORD id);
    // The columns it still governs forget it.
    ~CTimeSignatureChunk() override;

    int GetNumerator() const { return m_numerator; }
    int GetDenominator() const { return m_denominator; }
    bool ShowsAtLineEnd() const { return m_showAtLineEnd != 0; }
    // Stores the values; a numerator below 1 or a negative denominator
    // changes nothing (false).
    bool SetSignatureDirect(int numerator, int denominator, bool showAtLineEnd);
    // SetSignatureDirect, then every governed column with a MIDI counterpart
    // refreshes its MIDI time signature.
    bool SetSignature(int numerator, int denominator, bool showAtLineEnd);

    // The numerator and the denominator (the numerator for a symbol).
    void GetFraction(int& numerator, int& denominator) const;
    // numerator x 0x2A000 / denominator; 0x2A000 for a symbol.
    int GetMeasureTicks() const;
    // 0x2A000 / denominator; 0x2A000 / numerator for a symbol.
    int GetBeatTicks() const;

    // --- The governed columns (TimeSignatureSystems.cpp) ---
    const std::vector<CSystem*>& GetSystems() const { return m_systems; }
    // The first listed column (where it starts), or none.
    CSystem* GetFirstSystem() const;
    // The list side of a column's link, kept by CSystem::SetTimeSignature:
    // appends the column once / takes it out.
    void NoteSystem(CSystem& system);
    void ForgetSystem(CSystem& system);
    // The list side of a column linked while a load links its records: a
    // column names its signature once, so the list cannot hold it yet and
    // is not searched (thousands of columns share one signature).
    void NoteLinkedSystem(CSystem& system);
    // Sorts the list by column index.
    void SortSystems();
    // The column governs by the time signature: the column lets go of the
    // one it had (destroyed when that one started there and governs nothing
    // else), joins the list (as the start when the signature starts
    // nowhere yet), refreshes its MIDI time signature and, with sort, the
    // list is sorted.
    static void AddSystem(CTimeSignatureChunk& signature, CSystem& system, bool sort);
    // The column no longer governs by the time signature: it has none; when
    // the signature started there it starts in the next column it governs.
    // The column's MIDI time signature is refreshed; with deleteWhenEmpty a
    // signature left without columns is destroyed.
    static void RemoveSystem(CTimeSignatureChunk& signature, CSystem& system, bool deleteWhenEmpty);
    // What COpTimeSignatureIns applies: a new time signature with the id
    // takes the column and every following column that had the time
    // signature in force at the column (none included), up to the first
    // that has another. One left governing nothing is destroyed. Answers the
    // new time signature.
    static CTimeSignatureChunk* InsertDirect(CSystem& system, DWORD id);
    // What COpTimeSignatureDel applies: every column the signature governs
    // takes the time signature of the column before its first one (none
    // without one); the signature is destroyed.
    static void DeleteDirect(CTimeSignatureChunk& signature);

    // --- Edits (TimeSignatureEdit.cpp) ---
    // Inserts a time signature with the id starting in the column
    // (COpTimeSignatureIns); answers the column's time signature after it.
    static CTimeSignatureChunk* Insert(COperationRecorder& recorder, CSystem& system, DWORD id);
    // Records the values (COpTimeSignatureChg), or sets them without an undo
    // history.
    static void Change(CTimeSignatureChunk& signature, COperationRecorder& recorder, int numerator, int denominator,
                       bool showAtLineEnd);
    // The hidden state in its own step "Change chunk visibility"
    // (COpHideTimeSignature).
    static void SetHidden(CTimeSignatureChunk& signature, COperationRecorder& recorder, bool hidden);
    // In the step "Change time signature": the present values and the shown
    // state are recorded (so that undo restores them), then the deletion.
    bool Delete(COperationRecorder& recorder) override;
    // Into the target column: a time signature is inserted there (fresh id)
    // unless one starts there already; the copy is noted in the map and
    // takes this one's values.
    void Paste(CSystem& target, COperationRecorder& recorder, CPasteAssociationsMap& map);

    // --- Palette and drawing ---
    // 16474 common time, 16475 cut time, 16476 2/2, 16477 2/4, 16478 3/4,
    // 16479 4/4, 16480 3/8, 16481 6/8, 16497 any other.
    UINT GetCommandId() const override;
    // The signature a fixed palette command stands for (common and cut time
    // with the denominator 0); false for 16497 and any other command.
    static bool SignatureOfCommand(UINT command, int& numerator, int& denominator);
    // Hit test; insertion of a time-signature command; deletion with none
    // or such a command; selection, properties, and the hidden-symbols
    // toggle without a command.
    bool MatchesTool(DWORD toolFlags, UINT command, int mode) const override;
    // One box from x to x + 2 x unit over steps 0x7FFF to 0x8009 of the own
    // staff.
    void RegisterBoxes(CChunkBoxPool& pool, int x, int unit, std::vector<int>& rowBoxes);
    // The figures or symbol at the centre of the box, through the drawing
    // context; on a tablature staff only for the active row on screen, in
    // the hidden colour.
    void Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int extra) override;

    // --- Record ---
    // After the empty chunk body: numerator, denominator, show-at-line-end
    // and hidden. A numerator below 1 or a negative denominator is corrupt:
    // the durations divide by them.
    void ReadBody(CENFReader& reader) override;
    void WriteBody(CENFWriter& writer, bool includedOnly) override;
    // Sorts the columns a load linked.
    void SortChildren() override;
    // Forgets the columns without touching them (a failed load).
    void DropLinks() override;

private:
    // Each governed column with a MIDI counterpart refreshes its MIDI time
    // signature.
    void RefreshMidi() const;

    std::vector<CSystem*> m_systems;
    int m_numerator = 4;
    int m_denominator = 0;
    BYTE m_showAtLineEnd = 1;
};

} // namespace ov
