// CScoreBuilder: the creators of single symbols in a measure (pedal marks,
// dynamics, tempo symbols, texts) and of grace notes.

#include "Recognition/builder/ScoreBuilder.h"

#include "Mac/MacMFC/Collections/String.h"
#include "Mac/MacMFC/Rect.h"
#include "Recognition/RecognitionGeometry.h"
#include "Score/Chunks/Durations/DurationCode.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/Marks/TextChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Chunks/SimpleMeasureChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/PageLayout/Texts/TextData.h"
#include "Score/Score.h"
#include "Score/Texts/ETextStyleMgr.h"

#include <QString>

#include <algorithm>

namespace ov {

namespace {

// A vertical position on the chunk's own staff, as symbols keep it.
constexpr int kSymbolOwnStaff = 0x8000000;

} // namespace

// Common path of the pedal, dynamics and tempo creators. The left edge of the rectangle alone
// picks the measure and the position in it; y gives only the height. Without a measure there,
// nothing is inserted.
CSimpleMeasureChunk* CScoreBuilder::AddSymbol(int n, const CRect& rect, DWORD kind, int type, int y)
{
    int offset = 0;
    CMeasure* measure = MeasureAtPixel(n, rect.left, &offset);
    if (measure == nullptr)
        return nullptr;
    // Positions run from 0 to 0x8000 across a measure, so halfway is 0x4000. A symbol found
    // slightly before the measure's start is held at 0.
    const int position = std::clamp(GetMeasureFraction(measure, offset), 0, 0x8000);
    CSimpleMeasureChunk* symbol = InsertSimpleChunk(*m_pRecorder, *measure, kind, type, position);
    if (symbol != nullptr)
        symbol->SetPitchDirect(StaffStep(n, y) | kSymbolOwnStaff);
    return symbol;
}

CSimpleMeasureChunk* CScoreBuilder::AddPedal(int n, const CRect& rect, int kind)
{
    return AddSymbol(n, rect, MakeKind("pedl"), kind, (rect.top + rect.bottom) / 2);
}

CSimpleMeasureChunk* CScoreBuilder::AddDynamics(int n, const CRect& rect, int kind)
{
    return AddSymbol(n, rect, MakeKind("dyns"), kind, (rect.top + rect.bottom) / 2);
}

CSimpleMeasureChunk* CScoreBuilder::AddTempoSymbol(int n, const CRect& rect, int kind)
{
    // The bottom edge sets the height here, where pedals and dynamics use the middle: a box from
    // 100 to 120 gives 120 instead of 110.
    return AddSymbol(n, rect, MakeKind("temp"), kind, rect.bottom);
}

CTextChunk* CScoreBuilder::AddText(int n, const CRect& rect, const CString& text, int height, bool italic)
{
    int offset = 0;
    CMeasure* measure = MeasureAtPixel(n, rect.left, &offset);
    if (measure == nullptr)
        return nullptr;
    // Text recognition reads a flat sign as "%"; its doubtful-character
    // marks become spaces, so no mark of the text chunk's own survives.
    CString cleaned = text;
    // Every percent sign is replaced, so a genuine one in the text becomes a "b" too.
    cleaned.Replace('%', 'b');
    CleanRecognizedText(cleaned);
    CETextStyleMgr& styles = m_pScore->GetTextStyles();
    // The division truncates, so 1270 and 1396 score units both give 10 points, and texts of
    // nearly equal height can share a style.
    const int points = ToScoreUnits(height) / 127;
    // A style is added only when none fits the size and slant, which keeps repeated texts from
    // filling the style list.
    int style = styles.FindRecognitionStyle(points, italic);
    if (style < 0)
        style = styles.AddRecognitionStyle(points, italic);
    CTextChunk* chunk =
        CreateText(*m_pRecorder, *measure, std::clamp(GetMeasureFraction(measure, offset), 0, 0x8000));
    if (chunk == nullptr)
        return nullptr;
    chunk->SetTextDirect(CTextData(cleaned.ToQString().toStdU32String(), style));
    chunk->SetPitchDirect(StaffStep(n, rect.top) | kSymbolOwnStaff);
    return chunk;
}

CNoteChunk* CScoreBuilder::AddGraceNotes(int n, int x, int step)
{
    // A grace note whose length the page does not tell is an eighth.
    return AddGraceEvent(n, x, step, CVerticalEventChunk::kAcciaccatura, kDurationEighth);
}

CNoteChunk* CScoreBuilder::AddAppoggiatura(int n, int x, int step, int code)
{
    return AddGraceEvent(n, x, step, CVerticalEventChunk::kAppoggiatura, code);
}

// Builds the grace note from the outside in: the event in the measure, the stem in the event, the
// note on the stem. Each insert needs the one before it, so the order is fixed. The kind is set on
// the event, while the code goes to the stem.
CNoteChunk* CScoreBuilder::AddGraceEvent(int n, int x, int step, int kind, int code)
{
    int offset = 0;
    CMeasure* measure = MeasureAtPixel(n, x, &offset);
    if (measure == nullptr)
        return nullptr;
    CVerticalEventChunk* event =
        CVerticalEventChunk::Insert(*m_pRecorder, *measure, std::max(0, GetMeasureFraction(measure, offset)));
    if (event == nullptr)
        return nullptr;
    event->SetGraceKindDirect(kind);
    // The cast gives null both for a failed insert and for a chunk of another type, so one test
    // covers both.
    auto* stem = dynamic_cast<CStemChunk*>(CStemChunk::Insert(*m_pRecorder, *event, 0, code));
    if (stem == nullptr)
        return nullptr;
    // Grace notes get half the length the new stem was given, so this has to follow the insert.
    stem->SetStemLengthRaw(stem->GetStemLength() / 2);
    // The sum stays below the 0x80000 bit for ordinary steps, so the OR leaves the step intact:
    // step 4 gives 0x7F84, then 0x87F84.
    return CNoteChunk::Insert(*m_pRecorder, *stem, (step + 32640) | 0x80000);
}

} // namespace ov
