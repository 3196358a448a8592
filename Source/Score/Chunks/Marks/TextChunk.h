#pragma once

// CTextChunk ('text'): a block of text lines placed in a measure, drawn in
// one of the score's text styles (CETextStyleMgr; an index outside the
// library draws in the first style). The width and height are those of
// the last measuring, done when the measure lays out its chunks; they are
// not saved. A chunk that the in-place editor is editing is not drawn.

#include "Score/Chunks/MeasureSimplePosChunk.h"
#include "Score/PageLayout/Texts/TextData.h"

namespace ov {

class CDC;
class CMeasure;

class CTextChunk : public CMeasureSimplePosChunk {
public:
    static constexpr int kDefaultPitch = 0x8801000;
    static constexpr UINT kCommand = 16529;

    // One empty line in style 0.
    explicit CTextChunk(DWORD id);

    const CTextData& GetText() const { return m_text; }
    int GetStyle() const { return m_text.GetStyle(); }
    // Widest line in layout units (-1 until measured) and the negated
    // height of the block, -(lines x line height).
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    bool IsEditing() const { return m_editing != 0; }
    void SetEditing(bool editing) { m_editing = editing ? 1 : 0; }

    // Records the block in a step "Change text".
    void SetText(COperationRecorder& recorder, const CTextData& text);
    // The lines in another style; nothing when the chunk has it already.
    void SetStyle(COperationRecorder& recorder, int style);
    // The lines in style 0 when the chunk uses the style (which is being
    // removed from the library).
    void ResetStyle(COperationRecorder& recorder, int style);
    // Takes the lines and the style of the block.
    virtual void SetTextDirect(const CTextData& text);
    // Measures the block in its style of the score's library at 100 percent
    // on the device context; nothing outside a score.
    void Measure(CDC* dc);

    // The block at the box's anchor and the pitch, in its style's colour.
    void Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int extra) override;
    // "Delete text": the block is recorded for undo, then the simple-position
    // deletion.
    bool Delete(COperationRecorder& recorder) override;
    bool MatchesTool(DWORD toolFlags, UINT command, int mode) const override;
    UINT GetCommandId() const override;
    // From x to x + width, from the pitch to the pitch less the measured
    // height (512 position units per line spacing): the lines run down the
    // page from the pitch.
    void RegisterBoxes(CChunkBoxPool& pool, int xOffset, int width, std::vector<int>& rowBoxes) override;
    // A text chunk at position + offset under a new id (a rehearsal mark is
    // pasted as text too) with the lines in the style the paste maps the
    // chunk's style to (its own without a mapping), which joins the paste's
    // used styles, and this chunk's pitch.
    void Paste(CMeasure& measure, COperationRecorder& recorder, CPasteAssociationsMap& map,
               const SPasteOptions* options, int offset) override;

    // After the simple-position body: the text block.
    void ReadBody(CENFReader& reader) override;
    void WriteBody(CENFWriter& writer, bool includedOnly) override;

protected:
    CTextChunk(DWORD kind, DWORD id);
    CTextData& Text() { return m_text; }

private:
    CTextData m_text;
    int m_width = -1;
    int m_height = 0;
    BYTE m_editing = 0;
};

// Records the insertion of a text chunk under a new id at the position;
// the new chunk, or none.
CTextChunk* CreateText(COperationRecorder& recorder, CMeasure& measure, int position);

} // namespace ov
