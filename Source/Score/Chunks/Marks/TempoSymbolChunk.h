#pragma once

// CTempoSymbolChunk ('temp'): a tempo word (Lento ... Prestissimo, a tempo)
// at one place of a measure. It sets the tempo of playback from its place
// on: its own tempo in quarter notes per minute, or the score's default
// tempo when that is 0 (as "a tempo" has by default). An uncommon name is
// drawn instead of the word and sets the box width.

#include "Mac/MacMFC/Collections/String.h"
#include "Score/Chunks/Marks/TempoChange.h"
#include "Score/Chunks/SimpleMeasureChunk.h"

namespace ov {

class CTempoSymbolChunk : public CSimpleMeasureChunk, public ITempoChange {
public:
    static constexpr int kFirstType = 1;
    static constexpr int kLastType = 9;
    static constexpr int kDefaultPitch = 0x8800C00;

    // The type is clamped into 1 to 9; the tempo is the type's setting.
    explicit CTempoSymbolChunk(DWORD id, int type = kFirstType);

    // A type's word, box width, default tempo (the application setting,
    // else the built-in value) and palette command; the type is clamped.
    static const char* GetTypeWord(int type);
    static int GetTypeWidth(int type);
    static int GetDefaultTempo(int type);
    static UINT GetTypeCommandId(int type);
    // The name of the step that inserts a word of the type; 0 for Allegro,
    // which the page view does not insert.
    static UINT GetInsertStepName(int type);

    // Clamps the type into 1 to 9 and gives the word the type's tempo.
    void SetTypeDirect(int type) override;

    // The stored tempo (0: the score's default).
    int GetTempoValue() const { return m_tempo; }
    // Stores the tempo and refreshes the linked tempo event.
    void SetTempoDirect(int tempo);
    // Records COpChangeTempo (applied directly without an undo history).
    bool SetTempoValue(COperationRecorder& recorder, int tempo);

    // The stored tempo, or the score's default tempo when it is 0.
    int GetTempo() const override;
    void ChangeTempo(COperationRecorder& recorder, int quarterTempo) override;
    int GetTicks() const override;
    void MoveToTick(COperationRecorder& recorder, CMidiSyncObject& midiMeasure, int tick) override;

    // The uncommon name, else the type's word, at the box's anchor.
    void Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int extra) override;
    // "Delete symbol": with an undo history pitch, tempo, an empty name and
    // the shown state are recorded first, so that undoing restores them.
    bool Delete(COperationRecorder& recorder) override;
    bool MatchesTool(DWORD toolFlags, UINT command, int mode) const override;
    UINT GetCommandId() const override;
    void SetUncommonNameDirect(const CString& text) override;
    CString GetUncommonName() const override { return m_name; }
    // Inserted at position + offset, noted in the map, then pitch, name and
    // tempo of this word.
    void Paste(CMeasure& measure, COperationRecorder& recorder, CPasteAssociationsMap& map,
               const SPasteOptions* options, int offset) override;
    // The name's length with a name, else the type's width.
    void UpdateBoxWidth() override;

    // After the single-symbol body: the 16-bit tempo, the name and the
    // hidden byte again; a type outside 1 to 9 is clamped.
    void ReadBody(CENFReader& reader) override;
    void WriteBody(CENFWriter& writer, bool includedOnly) override;

private:
    int m_tempo = 0;
    CString m_name;
};

// Inserts a tempo word of the type at the position under the id
// (recorded with an undo history); the caller names the step. The new
// word, or none.
CTempoSymbolChunk* CreateTempoSymbol(COperationRecorder& recorder, CMeasure& measure, int type, int position,
                                     DWORD id);

} // namespace ov
