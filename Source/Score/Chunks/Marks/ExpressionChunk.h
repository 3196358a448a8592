#pragma once

// CExpressionChunk: an expression mark ('expr'), a free word such as an
// expression direction, drawn in the expression text style at one place of
// a measure. Its box is as wide as its text has characters.

#include "Mac/MacMFC/Collections/String.h"
#include "Score/Chunks/SimpleMeasureChunk.h"

namespace ov {

class CExpressionChunk : public CSimpleMeasureChunk {
public:
    static constexpr UINT kCommandId = 16563;
    static constexpr int kDefaultPitch = 0x8800C00;

    // Type 0, no text.
    explicit CExpressionChunk(DWORD id);

    // What Draw puts on the page for a box anchored at x.
    struct SDrawing {
        int x = 0;
        int position = 0;
        CString text;
    };
    SDrawing GetDrawing(int x) const;

    void Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int extra) override;
    // "Delete expression": the empty text is recorded, then the deletion of
    // a single symbol.
    bool Delete(COperationRecorder& recorder) override;
    bool MatchesTool(DWORD toolFlags, UINT command, int mode) const override;
    UINT GetCommandId() const override;
    // The text, stored without touching the width.
    void SetUncommonNameDirect(const CString& text) override;
    CString GetUncommonName() const override { return m_text; }
    // Inserted at position + offset, noted in the map, then pitch and text
    // of this expression.
    void Paste(CMeasure& measure, COperationRecorder& recorder, CPasteAssociationsMap& map,
               const SPasteOptions* options, int offset) override;
    // The width is the text's length.
    void UpdateBoxWidth() override;

    // After the single-symbol body: the text.
    void ReadBody(CENFReader& reader) override;
    void WriteBody(CENFWriter& writer, bool includedOnly) override;

private:
    CString m_text;
};

// Inserts an expression at the position under a new id (recorded with an
// undo history); the caller names the step and sets the text. The new
// expression, or none.
CExpressionChunk* CreateExpression(COperationRecorder& recorder, CMeasure& measure, int position);

} // namespace ov
