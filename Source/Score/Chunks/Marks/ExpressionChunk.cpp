/*
 * Keeps a text mark whose box width is its character count, and draws, edits, pastes and stores
 * it. The text and the width are set separately: SetUncommonNameDirect changes only the text, so
 * code that changes it calls UpdateBoxWidth afterwards, as Delete and Paste do. Edits go through
 * the recorder, while the reading and writing methods add the text after the base class's body.
 */
#include "Score/Chunks/Marks/ExpressionChunk.h"

#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFWriter.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/Texts/TextEncoding.h"

namespace ov {

namespace {

constexpr UINT kExpressionDeleteStep = 44191;
constexpr DWORD kExpressionInsertMode = 0x10;
constexpr DWORD kExpressionDeleteMode = 0x40;
constexpr DWORD kExpressionSelectMode = 0x100;
constexpr DWORD kExpressionPropertiesMode = 0x100000;
constexpr DWORD kExpressionHideToggle = 0x10010;
constexpr int kExpressionHitTest = 1;
constexpr DWORD kExpressionSelectedFlag = 1;

} // namespace

CExpressionChunk::CExpressionChunk(DWORD id) : CSimpleMeasureChunk(MakeKind("expr"), id)
{
    SetPitchDirect(kDefaultPitch);
    // The text is still empty here, so a new expression starts with width 0.
    UpdateBoxWidth();
}

CExpressionChunk::SDrawing CExpressionChunk::GetDrawing(int x) const
{
    return { x, GetPitch(), m_text };
}

void CExpressionChunk::Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int /*extra*/)
{
    if (box == nullptr)
        return;
    const SDrawing drawing = GetDrawing(box->GetAnchor());
    // The selected bit is added to the caller's flags, so the other state bits reach BeginDraw
    // unchanged.
    if (IsSelected())
        stateFlags |= kExpressionSelectedFlag;
    dc.BeginDraw(stateFlags, -1, 0);
    dc.DrawExpressionAt(drawing.x, drawing.position, drawing.text);
    dc.EndDraw(1);
}

bool CExpressionChunk::Delete(COperationRecorder& recorder)
{
    recorder.Begin(kExpressionDeleteStep);
    SetUncommonName(recorder, CString());
    // Setting the name leaves the width alone, so it is measured again here, before the base class
    // deletes the mark.
    UpdateBoxWidth();
    const bool deleted = CSimpleMeasureChunk::Delete(recorder);
    recorder.End();
    return deleted;
}

bool CExpressionChunk::MatchesTool(DWORD toolFlags, UINT command, int mode) const
{
    // A hit test matches whatever the tool and command are, so it is decided first.
    if ((mode & kExpressionHitTest) != 0)
        return true;
    // The delete tool takes this mark with no command chosen (0) or with the expression command,
    // but not with another symbol's command.
    if ((toolFlags & kExpressionDeleteMode) != 0 && (command == 0 || command == kCommandId))
        return true;
    if ((toolFlags & kExpressionInsertMode) != 0 && command == kCommandId)
        return true;
    if ((toolFlags & (kExpressionSelectMode | kExpressionPropertiesMode)) != 0)
        return true;
    // Both bits of 0x10010 must be set: flags of 0x10 alone leave 0x10 after the mask and fail the
    // comparison.
    return (toolFlags & kExpressionHideToggle) == kExpressionHideToggle && command == 0;
}

UINT CExpressionChunk::GetCommandId() const
{
    return kCommandId;
}

void CExpressionChunk::SetUncommonNameDirect(const CString& text)
{
    m_text = text;
}

void CExpressionChunk::Paste(CMeasure& measure, COperationRecorder& recorder, CPasteAssociationsMap& map,
                             const SPasteOptions* /*options*/, int offset)
{
    CSimpleMeasureChunk* copy = PasteCopy(measure, recorder, map, offset);
    if (copy == nullptr)
        return;
    copy->SetUncommonName(recorder, m_text);
    // The copy's width must follow its new text, which the name setter does not see to.
    copy->UpdateBoxWidth();
}

void CExpressionChunk::UpdateBoxWidth()
{
    SetBoxWidth(m_text.GetLength());
}

void CExpressionChunk::ReadBody(CENFReader& reader)
{
    // The base body comes first in the stream, so this order must stay the same as in WriteBody.
    CSimpleMeasureChunk::ReadBody(reader);
    reader.ReadString(m_text, kEncodingUtf8);
}

void CExpressionChunk::WriteBody(CENFWriter& writer, bool includedOnly)
{
    CSimpleMeasureChunk::WriteBody(writer, includedOnly);
    writer.WriteString(m_text, kEncodingUtf8);
}

CExpressionChunk* CreateExpression(COperationRecorder& recorder, CMeasure& measure, int position)
{
    return dynamic_cast<CExpressionChunk*>(InsertSimpleChunk(recorder, measure, MakeKind("expr"), 0, position));
}

} // namespace ov
