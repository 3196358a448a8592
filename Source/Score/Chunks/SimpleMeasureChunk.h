#pragma once

// CSimpleMeasureChunk: a single symbol in a measure (breath marks,
// dynamics, expressions, pedal marks, tempo words): a symbol type, whose
// meaning belongs to each subclass, and the width of its drawing box in
// width units right of its x.

#include "Score/Chunks/MeasureSimplePosChunk.h"

namespace ov {

class CSimpleMeasureChunk : public CMeasureSimplePosChunk {
public:
    static constexpr int kDefaultBoxWidth = 2;

    // Type 0, box width 2.
    CSimpleMeasureChunk(DWORD kind, DWORD id);

    int GetType() const { return m_type; }
    // Classes whose type indexes their tables clamp it here.
    virtual void SetTypeDirect(int type) { m_type = static_cast<WORD>(type); }
    int GetBoxWidth() const { return m_boxWidth; }
    void SetBoxWidth(int width) { m_boxWidth = width; }

    // Steps the drawing box reaches below and above the pitch: 1 each.
    virtual int GetExtentBelow() const;
    virtual int GetExtentAbove() const;
    // Sets the box width from the symbol (each class knows its own).
    virtual void UpdateBoxWidth() = 0;

    bool IsSingleSymbol() const override;
    // One box around the symbol at x = xOffset + GetX: from half a width
    // unit left of x to the box width in units right of it, from the
    // extent below the pitch to the extent above it.
    void RegisterBoxes(CChunkBoxPool& pool, int xOffset, int width, std::vector<int>& rowBoxes) override;
    // "Delete symbol": the pitch is recorded, then the symbol's deletion
    // (COpSimpleMeasureChunkDel).
    bool Delete(COperationRecorder& recorder) override;
    // Inserts a symbol of the same kind and type at position + offset into
    // the measure under a new id, notes it in the map and gives it this
    // symbol's pitch. The options do not matter.
    void Paste(CMeasure& measure, COperationRecorder& recorder, CPasteAssociationsMap& map,
               const SPasteOptions* options, int offset) override;
    // The box width follows the loaded symbol.
    void SortChildren() override;

    // After the simple-position body: the 16-bit type.
    void ReadBody(CENFReader& reader) override;
    void WriteBody(CENFWriter& writer, bool includedOnly) override;

protected:
    // What every paste of a single symbol does first: a new symbol of the
    // kind and type at position + offset (carried on into the following
    // measures of the staff while above 0x8000), noted in the map, with
    // this symbol's pitch. None when the carry runs past the staff's last
    // measure or nothing was made.
    CSimpleMeasureChunk* PasteCopy(CMeasure& measure, COperationRecorder& recorder, CPasteAssociationsMap& map,
                                   int offset);
    // The symbol's deletion atom (recorded with an undo history, else the
    // symbol is detached and destroyed at once); true when done.
    bool DeleteSymbolAtom(COperationRecorder& recorder);

private:
    int m_boxWidth = kDefaultBoxWidth;
    WORD m_type = 0;
};

// Inserts a single symbol of the kind and type at the position of the
// measure under a new id from the recorder (recorded with an undo history:
// COpSimpleMeasureChunkIns); the new symbol, or none when the kind makes no
// single symbol.
CSimpleMeasureChunk* InsertSimpleChunk(COperationRecorder& recorder, CMeasure& measure, DWORD kind, int type,
                                       int position);

} // namespace ov
