/*
 * Keeps a block of text lines in one style as a chunk of a measure. Changes of text or style build
 * a complete new block and hand it over as one operation, so the stored block is not edited piece
 * by piece. Measure fills in the width and height from the score's style library, and
 * RegisterBoxes builds the page box from them, so measuring has to come first. The style is an
 * index into that library, which is why pasting can translate it through a map.
 */
#include "Score/Chunks/Marks/TextChunk.h"

#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/ModelOperations/Chunks/MeasureChunkOperations.h"
#include "Score/ModelOperations/Chunks/TextOperations.h"
#include "Score/Operations/Clipboard/PasteAssociationsMap.h"
#include "Score/Operations/Clipboard/PasteOptions.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ChunkBox.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/PageLayout/Texts/TextDataDrawer.h"
#include "Score/Score.h"
#include "Score/Texts/ETextStyleMgr.h"

namespace ov {

namespace {

constexpr UINT kChangeTextStep = 44126;
constexpr UINT kDeleteTextStep = 44127;
// Drawing keeps the colour it is given.
constexpr DWORD kTextExplicitColour = 0x40;
// A line spacing is two staff steps of 256 position units.
constexpr int kTextUnitsPerSpacing = 512;
constexpr double kTextMeasureScale = 100.0;

constexpr int kTextHitTest = 1;
constexpr DWORD kTextInsertTool = 0x10;
constexpr DWORD kTextDeleteTool = 0x40;
constexpr DWORD kTextSelectTool = 0x100;

} // namespace

CTextChunk::CTextChunk(DWORD id) : CTextChunk(MakeKind("text"), id) {}

CTextChunk::CTextChunk(DWORD kind, DWORD id) : CMeasureSimplePosChunk(kind, id)
{
    SetPitchDirect(kDefaultPitch);
}

void CTextChunk::SetText(COperationRecorder& recorder, const CTextData& text)
{
    recorder.Begin(kChangeTextStep);
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpTextChangeData>(*this, text); }, [&] { SetTextDirect(text); });
    recorder.End();
}

void CTextChunk::SetStyle(COperationRecorder& recorder, int style)
{
    if (style == GetStyle())
        return;
    // Works on a copy, so that m_text keeps the old style until the change is applied.
    CTextData text = m_text;
    text.SetStyle(style);
    SetText(recorder, text);
}

void CTextChunk::ResetStyle(COperationRecorder& recorder, int style)
{
    // When style 3 is reset, a chunk in style 3 moves to style 0 and one in style 2 stays as it
    // is.
    if (style != GetStyle())
        return;
    CTextData text = m_text;
    text.SetStyle(0);
    SetText(recorder, text);
}

void CTextChunk::SetTextDirect(const CTextData& text)
{
    m_text = text;
}

void CTextChunk::Measure(CDC* dc)
{
    const CMeasure* measure = GetMeasure();
    const CScore* score = measure != nullptr ? measure->GetScore() : nullptr;
    // Without a score there is no style library to measure with; the former width and height then
    // remain.
    if (score == nullptr || dc == nullptr)
        return;
    CTextDataDrawer drawer(dc, &m_text, &score->GetTextStyles(), kTextMeasureScale, 0);
    m_width = drawer.GetBlockWidth();
    m_height = drawer.GetBlockHeight();
}

void CTextChunk::Draw(CScoreDrawContext& dc, CChunkBox* box, DWORD stateFlags, int /*extra*/)
{
    if (box == nullptr || IsEditing())
        return;
    const CMeasure* measure = GetMeasure();
    const CScore* score = measure != nullptr ? measure->GetScore() : nullptr;
    COLORREF colour = 0;
    if (score != nullptr && score->GetTextStyles().GetSize() > 0) {
        const CETextStyleMgr& styles = score->GetTextStyles();
        // An index outside the library falls back to 0, and the test above ensures that a first
        // style exists. With an empty library the colour stays 0, which is black.
        const int style = GetStyle() >= 0 && GetStyle() < styles.GetSize() ? GetStyle() : 0;
        colour = styles[style].color;
    }
    dc.BeginDraw(stateFlags | kTextExplicitColour, -1, colour);
    dc.DrawTextBlock(box->GetAnchor(), GetPitch(), m_text);
    dc.EndDraw(1);
}

bool CTextChunk::Delete(COperationRecorder& recorder)
{
    recorder.Begin(kDeleteTextStep);
    // The block is recorded ahead of the deletion, so that undo has the chunk back before it
    // restores the lines. The step that SetText opens nests inside this one.
    if (recorder.HasUndoHistory())
        SetText(recorder, m_text);
    const bool deleted = CMeasureSimplePosChunk::Delete(recorder);
    recorder.End();
    return deleted;
}

bool CTextChunk::MatchesTool(DWORD toolFlags, UINT command, int mode) const
{
    if ((mode & kTextHitTest) != 0)
        return true;
    // Inserting demands the exact command, while the delete tool below also accepts 0.
    if ((toolFlags & kTextInsertTool) != 0 && command == kCommand)
        return true;
    if ((toolFlags & kTextSelectTool) != 0)
        return true;
    return (toolFlags & kTextDeleteTool) != 0 && (command == kCommand || command == 0);
}

UINT CTextChunk::GetCommandId() const
{
    return kCommand;
}

void CTextChunk::RegisterBoxes(CChunkBoxPool& pool, int xOffset, int width, std::vector<int>& rowBoxes)
{
    const int x = xOffset + GetX();
    // The width parameter serves as the line spacing here. The measured height is negative: -40 at
    // a spacing of 8 gives -40 * 512 / 8 = -2560, so the second pitch becomes the pitch + 2560. A
    // width of 0 gives a box without height instead of a division by zero.
    const long long rise = width != 0 ? static_cast<long long>(m_height) * kTextUnitsPerSpacing / width : 0;
    const int index = pool.Take();
    pool.GetRecord(index).Set(this, x, GetPitch(), x + m_width, static_cast<int>(GetPitch() - rise), x);
    rowBoxes.push_back(index);
}

void CTextChunk::Paste(CMeasure& measure, COperationRecorder& recorder, CPasteAssociationsMap& map,
                       const SPasteOptions* options, int offset)
{
    constexpr DWORD kind = MakeKind("text");
    const DWORD id = recorder.NewId();
    const int position = GetPosition() + offset;
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpMeasureChunkIns>(measure, kind, position, id, 0); },
        [&] { return CreateMeasureChunk(kind, id, measure, position, 0); });
    auto* copy = dynamic_cast<CTextChunk*>(measure.FindChunk(id));
    if (copy == nullptr)
        return;
    map.AddAssociation(GetId(), copy);
    CTextData text = m_text;
    if (options != nullptr && options->textStyleMap != nullptr) {
        // With a map of 2 to 5, text in style 2 arrives in style 5, while text in style 3, which
        // has no entry, keeps 3.
        const auto mapped = options->textStyleMap->find(text.GetStyle());
        if (mapped != options->textStyleMap->end())
            text.SetStyle(mapped->second);
    }
    // Uses the operation itself and not SetText, which would open a "Change text" step of its own
    // during the paste.
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpTextChangeData>(*copy, text); },
        [&] { copy->SetTextDirect(text); });
    // Reads the style from the copy, so the mapped index is noted; this has to follow the change
    // of text.
    if (options != nullptr && options->usedTextStyles != nullptr)
        options->usedTextStyles->insert(copy->GetStyle());
    // A new text chunk starts at kDefaultPitch, so the pitch is carried over separately.
    copy->SetPitch(recorder, GetPitch());
}

void CTextChunk::ReadBody(CENFReader& reader)
{
    CMeasureSimplePosChunk::ReadBody(reader);
    m_text.Read(reader);
}

void CTextChunk::WriteBody(CENFWriter& writer, bool includedOnly)
{
    // The base body goes first and the block second, the order in which ReadBody takes them.
    CMeasureSimplePosChunk::WriteBody(writer, includedOnly);
    m_text.Write(writer);
}

CTextChunk* CreateText(COperationRecorder& recorder, CMeasure& measure, int position)
{
    constexpr DWORD kind = MakeKind("text");
    const DWORD id = recorder.NewId();
    RecordOrApply(
        &recorder, [&] { return std::make_unique<COpMeasureChunkIns>(measure, kind, position, id, 0); },
        [&] { return CreateMeasureChunk(kind, id, measure, position, 0); });
    return dynamic_cast<CTextChunk*>(measure.FindChunk(id));
}

} // namespace ov
