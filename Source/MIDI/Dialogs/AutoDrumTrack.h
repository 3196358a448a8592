#pragma once

// CAutoDrumTrack: a score's automatic drum track, the sequence of drum
// patterns (CDrumData items) each repeated from its first to its last
// measure column of the drum-track part. After every change the items are
// in order, cover the columns 0 to the open end without gap or overlap
// (gaps are silent items) and no two neighbours share a name: such
// neighbours merge. The score keeps the named items as its
// CDrumTrackSettings, the one form the score file and the undoable change
// carry; a track is made from those settings (reading the pattern files)
// and turned back into them.
//
// It is also what the MIDI model fills the drum track's measures from.
// GUI thread only.

#include "Score/Parts/DrumData.h"
#include "Score/Parts/DrumPattern.h"

#include <list>

namespace ov {

class CDrumTrackSettings;
class CENFReader;
class CENFWriter;

class CAutoDrumTrack : public IDrumTrackPatterns {
public:
    using Items = std::list<CDrumData>;

    CAutoDrumTrack() = default;
    CAutoDrumTrack(const CAutoDrumTrack& other);
    CAutoDrumTrack& operator=(const CAutoDrumTrack& other);

    // The pattern, loaded with its notes, from the measure column to the
    // start of the next item: it replaces what began there.
    void Insert(const CString& name, LONG firstMeasure);
    // A copy at the end, left unsorted and unmerged.
    void Append(const CDrumData& pattern);
    // One silent item remains.
    void RemoveAll();
    // The selected item becomes silence and merges with silent neighbours;
    // a silent open end hands the open end to the item before it first.
    void SilenceSelected();

    // -1 clears the index and keeps the selected item; a position past the
    // end selects the last item.
    void Select(int index);
    int GetSelectedIndex() const { return m_selectedIndex; }
    CDrumData* GetSelected();
    // The selected pattern and its neighbour change places; the measure
    // ranges stay. False without a neighbour there.
    bool SwapWithNext();
    bool SwapWithPrevious();
    bool IsFirstSelected() const;
    bool IsLastSelected() const;
    CDrumData* GetNextOfSelected();
    // The bounds the dialog's measure fields keep for the selected item.
    LONG GetLowerLimit() const;
    LONG GetUpperLimit() const;

    void ResetIterator();
    // The cursor's item, and the cursor moves on; none at the end.
    CDrumData* GetNext();
    // The cursor goes to the item holding the column (the end: none).
    void SeekMeasure(LONG measure);

    // Loads the notes of named items without them up to the first item
    // with notes; whether there is one.
    bool LoadPatterns();
    // Restores the order and coverage (see the class comment).
    void Normalize(bool removeSilent);

    // From the score's settings (the patterns read by name) and back.
    void ReadSettings(const CDrumTrackSettings& settings);
    CDrumTrackSettings ToSettings() const;
    // The block of the score file, in the settings' format.
    void Read(CENFReader& reader);
    void Write(CENFWriter& writer) const;

    const Items& GetItems() const { return m_items; }
    int GetItemCount() const { return static_cast<int>(m_items.size()); }

    // IDrumTrackPatterns
    bool HasNotes() override { return LoadPatterns(); }
    IDrumPattern* FindPattern(DWORD column, DWORD& lastColumn) override;

private:
    void FillGaps();
    void SortByFirstMeasure();
    // Erases the item, letting go of the selection and cursor on it.
    Items::iterator Erase(Items::iterator item);
    bool SwapWith(Items::iterator other);
    // The index of the selected item once the list changed.
    void ReindexSelection();

    Items m_items;
    Items::iterator m_cursor = m_items.end();
    Items::iterator m_selected = m_items.end();
    int m_selectedIndex = -1;
};

} // namespace ov
