#pragma once

// The small locators: the kinds of found symbols that need no analysis of
// their own. Other passes add the items; these keep them, answer overlap
// questions, paint them into the occupancy mask and export each to one
// creator of the page score builder.

#include "Recognition/locators/LocMgr.h"
#include "Recognition/locators/stems/LocStem.h"

#include <vector>

namespace ov {

// Clef kinds as the builder's clef creator takes them; 0x80 marks a clef
// change inside a staff.
class CLocMgrClef : public CLocMgr {
public:
    using CLocMgr::CLocMgr;
    void ExportItem(int i, CScoreBuilder& builder, int cursor) override;
    // A treble clef at a staff's start is painted a sixth of its height
    // taller above and below. One with an 8 below the staff at its right
    // becomes the treble clef an octave lower, and the 8 is painted too.
    void MaskItems(CLocPageMask& mask) override;
};

// Fingering digits from the text pass.
class CLocMgrFingering : public CLocMgr {
public:
    using CLocMgr::CLocMgr;
    // The text with twice the mean height of the staff's fingerings.
    void ExportItem(int i, CScoreBuilder& builder, int cursor) override;
    // FilterDigits in place of the sort.
    void Sort() override;
    // Whether the rect covers 600 per mille of some fingering.
    bool OverlapsDigit(const CRect& rect) const;
    // Deletes every fingering unless at least three of the digits 1 to 5
    // occur three times or more.
    void FilterDigits();
};

class CLocMgrGuitarChord : public CLocMgr {
public:
    using CLocMgr::CLocMgr;
    void ExportItem(int, CScoreBuilder&, int) override {}
};

// Segno ('S') and coda ('C') signs.
class CLocMgrJumps : public CLocMgr {
public:
    using CLocMgr::CLocMgr;
    void ExportItem(int i, CScoreBuilder& builder, int cursor) override;
};

struct TLocMgrLongPedalItem : TLocMgrData {
    using TLocMgrData::TLocMgrData;
    // x of the line's step notches, in order along the line.
    std::vector<int> steps;
};

class CLocMgrLongPedal : public CLocMgr {
public:
    using CLocMgr::CLocMgr;
    void ExportItem(int i, CScoreBuilder& builder, int cursor) override;
    void AddLongPedal(int staff, const CRect& rect, const std::vector<int>& steps);
};

class CLocMgrMeasureRepeat : public CLocMgr {
public:
    using CLocMgr::CLocMgr;
    void ExportItem(int i, CScoreBuilder& builder, int cursor) override;
    void Sort() override {}
};

class CLocMgrMultiMeasureRests : public CLocMgr {
public:
    using CLocMgr::CLocMgr;
    void ExportItem(int i, CScoreBuilder& builder, int cursor) override;
};

class CLocMgrTrill : public CLocMgr {
public:
    using CLocMgr::CLocMgr;
    void ExportItem(int i, CScoreBuilder& builder, int cursor) override;
    void AddTrill(int staff, const CRect& rect);
    // Whether the rect shares a row and a column with some trill.
    bool Overlaps(const CRect& rect) const;
};

struct TLocMgrGraceNoteItem : TLocMgrData {
    using TLocMgrData::TLocMgrData;
    // One stem record per grace note.
    std::vector<CLocStem> stems;
    // Played on the beat for its printed length (its length code, 5 an
    // eighth) rather than just before it.
    bool appoggiatura = false;
    int lengthCode = 5;
};

class CLocMgrGraceNotes : public CLocMgr {
public:
    using CLocMgr::CLocMgr;
    // At the first stem's note 0; an item without stems exports nothing.
    void ExportItem(int i, CScoreBuilder& builder, int cursor) override;
    // The new item, or null when it covers 500 per mille of the smaller
    // area of an item already held.
    TLocMgrGraceNoteItem* AddGraceNote(int staff, const CRect& rect);
    // The name the stem passes use.
    TLocMgrGraceNoteItem* AddGraceItem(int staff, const CRect& rect) { return AddGraceNote(staff, rect); }
};

class CLocMgrOssia : public CLocMgr {
public:
    using CLocMgr::CLocMgr;
    void ExportItem(int, CScoreBuilder&, int) override {}
};

// Kept but never exported, and never sorted on their own.
class CLocMgrTrash : public CLocMgr {
public:
    using CLocMgr::CLocMgr;
    void ExportItem(int, CScoreBuilder&, int) override {}
    void Sort() override {}
};

class CLocMgrGuitar : public CLocMgr {
public:
    using CLocMgr::CLocMgr;
    void ExportItem(int, CScoreBuilder&, int) override {}
    void Sort() override {}
};

class CLocMgrText : public CLocMgr {
public:
    using CLocMgr::CLocMgr;
    void ExportItem(int, CScoreBuilder&, int) override {}
    void Sort() override {}
};

} // namespace ov
