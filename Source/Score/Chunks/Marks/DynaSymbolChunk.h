#pragma once

// CDynaSymbolChunk: a dynamic symbol ('dyns': pppp to ffff, sf, sfz, fp) at
// one place of a measure. Besides being drawn it sets the loudness of the
// notes after it on its staff: a note plays at its own velocity x the
// symbol's velocity / 85 until the next symbol.
//
// The staff's dynamics relink (CStaff::RelinkDynamics, CMeasure::
// ChainDynamic) decides which symbol governs which measure and column; the
// symbol keeps the other side of those links: the measures that start
// (list 0) or end (list 1) under it, sorted by their column's index, and
// the vertical events it governs. Links are two-sided: a measure or event
// that goes or takes another symbol drops itself from the lists, and a
// symbol that goes tells its measures and events to forget it. Not owned.
//
// A symbol of velocity 0 (types 0 to 2 as set up by default) governs
// nothing: the symbol before it stays in force, so that an invisible symbol
// never silences playback. GUI thread.

#include "Mac/MacMFC/Collections/String.h"
#include "Score/Chunks/SimpleMeasureChunk.h"

#include <array>
#include <vector>

namespace ov {

class CVerticalEventChunk;

class CDynaSymbolChunk : public CSimpleMeasureChunk {
public:
    static constexpr int kTypeCount = 16;
    static constexpr int kStartList = 0;
    static constexpr int kEndList = 1;
    // The velocity that leaves a note's own velocity unchanged.
    static constexpr int kNeutralVelocity = 85;
    static constexpr int kDefaultPitch = 0x8800C00;

    // The type is clamped into 0 to 15; the velocity is the type's setting.
    explicit CDynaSymbolChunk(DWORD id, int type = 0);
    // Every measure and event it governs forgets it.
    ~CDynaSymbolChunk() override;

    CDynaSymbolChunk(const CDynaSymbolChunk&) = delete;
    CDynaSymbolChunk& operator=(const CDynaSymbolChunk&) = delete;

    // A type's letters ("" for 0 to 2), box width, default velocity (the
    // application setting 1031 + type, else the built-in value) and palette
    // command; the type is clamped into 0 to 15.
    static const char* GetTypeLetters(int type);
    static int GetTypeWidth(int type);
    static int GetDefaultVelocity(int type);
    static UINT GetTypeCommandId(int type);
    // The name of the step that inserts a symbol of the type; 0 for the
    // types the page view does not insert.
    static UINT GetInsertStepName(int type);

    // Clamps the type into 0 to 15 and gives the symbol its velocity.
    void SetTypeDirect(int type) override;

    int GetVelocity() const { return m_velocity; }
    // Stores the velocity; the MIDI measure of every measure it governs
    // refreshes. A change from or to 0 relinks the staff's dynamics.
    void SetVelocityDirect(int velocity);
    // "Dynamic symbol properties": recorded with an undo history
    // (COpDynamicsSymbolVolume), else applied directly.
    bool SetVelocity(COperationRecorder& recorder, int velocity);
    // Whether the symbol governs the notes after it (velocity above 0).
    bool GovernsNotes() const { return m_velocity > 0; }

    // The governed measures of list 0 or 1, sorted by column index.
    const std::vector<CMeasure*>& GetGovernedMeasures(int list) const;
    // Appends the measure to the list; both lists are sorted again.
    void AddGovernedMeasure(CMeasure& measure, int list);
    // Removes every occurrence from the list; both lists are sorted again.
    void RemoveGovernedMeasure(CMeasure& measure, int list);
    const std::vector<CVerticalEventChunk*>& GetGovernedEvents() const { return m_events; }
    void AddGovernedEvent(CVerticalEventChunk& event);
    void RemoveGovernedEvent(CVerticalEventChunk& event);

    // What Draw puts on the page for a box anchored at x: the letters (or
    // the uncommon name) at (x, the pitch); nothing for types 0 to 2
    // without a name.
    struct SDrawing {
        bool draws = false;
        bool text = false;
        int x = 0;
        int position = 0;
        int type = 0;
        CString letters;
    };
    SDrawing GetDrawing(int x) const;

    void Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int extra) override;
    // "Delete symbol": with an undo history pitch, shown state, velocity
    // and an empty name are recorded first, so that undoing restores them.
    bool Delete(COperationRecorder& recorder) override;
    bool MatchesTool(DWORD toolFlags, UINT command, int mode) const override;
    UINT GetCommandId() const override;
    void SetUncommonNameDirect(const CString& text) override;
    CString GetUncommonName() const override { return m_name; }
    // Inserted at position + offset, noted in the map, then pitch, name and
    // velocity of this symbol.
    void Paste(CMeasure& measure, COperationRecorder& recorder, CPasteAssociationsMap& map,
               const SPasteOptions* options, int offset) override;
    // The name's length with a name; else the type's width (types 0 to 2,
    // 11 and 12 keep the width they have).
    void UpdateBoxWidth() override;
    void DropLinks() override;

    // After the single-symbol body: the 16-bit velocity and the name; a
    // type outside 0 to 15 is clamped.
    void ReadBody(CENFReader& reader) override;
    void WriteBody(CENFWriter& writer, bool includedOnly) override;

private:
    int m_velocity = 0;
    CString m_name;
    std::array<std::vector<CMeasure*>, 2> m_measures;
    std::vector<CVerticalEventChunk*> m_events;
};

// Inserts a dynamic symbol of the type at the position under a new id
// (recorded with an undo history); the caller names the step. The new
// symbol, or none.
CDynaSymbolChunk* CreateDynamicSymbol(COperationRecorder& recorder, CMeasure& measure, int type, int position);

// The built-in playback velocity of a dynamics kind (0 to 15, the defaults
// of the settings 1031 to 1046); 85 for any other kind.
int GetDefaultDynamicVelocity(int kind);

} // namespace ov
