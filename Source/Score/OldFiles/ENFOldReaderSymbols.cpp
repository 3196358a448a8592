// CENFOldReader: the walk over a staff's record block and the single
// symbols it places in the staff's measures.

#include "Score/OldFiles/ENFOldReader.h"

#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/JumpChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Chunks/Marks/BreathChunk.h"
#include "Score/Chunks/Marks/DynaSymbolChunk.h"
#include "Score/Chunks/Marks/GuitarChordChunk.h"
#include "Score/Chunks/Marks/PedalChunk.h"
#include "Score/Chunks/Marks/RehearsalChunk.h"
#include "Score/Chunks/Marks/TempoMarkChunk.h"
#include "Score/Chunks/Marks/TempoSymbolChunk.h"
#include "Score/Chunks/Marks/TextChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Measures/Measure.h"
#include "Score/OldFiles/ENFOldRecord.h"
#include "Score/PageLayout/Texts/TextData.h"
#include "Score/Score.h"
#include "Score/Systems/System.h"
#include "Score/Texts/ETextStyleMgr.h"
#include "Score/Texts/TextEncoding.h"

#include <QString>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace ov {

namespace {

// A repeat record of this value marks a measure that repeats the one
// before; the others are jump symbols.
constexpr int kOldRepeatLastValue = 10;
// A jump standing before this position belongs to its column's left
// barline.
constexpr int kOldJumpMidPosition = 0x4000;

// Keeps the low six bits of a chord's root or bass byte for the range test: 0x45 is tested as 5.
// The upper two bits play no part in the test but stay in the record.
constexpr BYTE kOldChordLetterMask = 0x3F;

// The ISO 8859-1 field of at most size bytes as UTF-8 of at most size
// bytes, cut after the last whole character that fits.
std::string OldUtf8Field(const char* field, int size)
{
    // strnlen stops at the field's end, so a field filled to its last byte needs no closing zero.
    const std::string text =
        DecodeToUtf8Text(std::string(field, strnlen(field, static_cast<std::size_t>(size))), kEncodingLatin1);
    // Characters from 0x80 up take two bytes in UTF-8, so the text can outgrow its field. In a
    // field of 4, "abcé" becomes 5 bytes; the cut at 4 would fall inside the é, so end steps back
    // to 3 and "abc" remains.
    std::size_t end = std::min(text.size(), static_cast<std::size_t>(size));
    // Step back over continuation bytes to the start of a cut character.
    if (end < text.size()) {
        while (end > 0 && (static_cast<BYTE>(text[end]) & 0xC0) == 0x80)
            --end;
    }
    return text.substr(0, end);
}

} // namespace

// Converts the records strictly in file order. Beams, ties, tuplets and arpeggios attach to
// whatever stem, note or event the reader currently holds, so sorting or grouping the records
// would attach them wrongly.
bool CENFOldReader::ConvertStaffBlock(int row, int lineSpace)
{
    for (const auto& owned : m_records) {
        const CENFOldRecord& record = *owned;
        const std::string kind = KindToText(record.kind);
        bool converted = true;
        if (kind == "brth")
            converted = ConvertBreath(row, record, lineSpace);
        else if (kind == "clef")
            converted = ConvertClef(row, record);
        else if (kind == "dyns")
            converted = ConvertDynamic(row, record, lineSpace);
        else if (kind == "fing")
            converted = ConvertFingering(row, record, lineSpace);
        else if (kind == "grcn" || kind == "vrte")
            converted = ConvertVerticalEvent(row, record);
        else if (kind == "guch")
            converted = ConvertGuitarChord(row, record, lineSpace);
        else if (kind == "kysg")
            converted = ConvertKeySignature(row, record);
        else if (kind == "not~")
            ConvertNoteHead(record);
        else if (kind == "pedl")
            converted = ConvertPedalMark(row, record, lineSpace);
        else if (kind == "repe")
            converted = ConvertRepeat(row, record);
        else if (kind == "stem")
            converted = ConvertStemOrRest(record, lineSpace);
        else if (kind == "temk")
            converted = ConvertTempoMark(row, record, lineSpace);
        else if (kind == "temp")
            converted = ConvertTempoSymbol(row, record, lineSpace);
        else if (kind == "text")
            converted = ConvertText(row, record, lineSpace);
        else if (kind == "tmsg")
            converted = ConvertTimeSignature(row, record);
        else
            converted = ConvertSpan(row, record, lineSpace);
        // Some handlers return nothing and leave converted true, so a load that failed inside them
        // shows only in IsCorrupt.
        if (!converted || IsCorrupt())
            return false;
    }
    return true;
}

// Finds the measure under x in the given row and turns x into a position within its content.
// Measure and chunk then name each other by id. It fails when the content has no width, as no
// position can be worked out.
bool CENFOldReader::PlaceInMeasure(int row, CMeasureChunk& chunk, int x)
{
    // Comes first so that the chunk is on record in m_loaded even if the placing fails below;
    // callers must not add it a second time.
    m_loaded.push_back(&chunk);
    int column = 0;
    int start = 0;
    ColumnOf(x, column, start);
    CMeasure* measure = MeasureAt(row, column);
    int position = 0;
    if (!PositionIn(row, x, position))
        return Fail("a symbol in a measure whose content has no width");
    chunk.SetOwnerId(measure->GetId());
    chunk.SetPositionDirect(position);
    measure->AddPendingChunkId(chunk.GetId());
    return true;
}

// The common end of the symbol handlers: it sets height and hidden state, then leaves the
// horizontal place to PlaceInMeasure. Callers choose which point of the rectangle counts as x and
// y.
bool CENFOldReader::PlaceSymbol(int row, CMeasureSimplePosChunk& chunk, int x, int y, int lineSpace,
                                const CENFOldRecord& record)
{
    // A symbol's vertical position always names its staff: a loaded one
    // without a selector is taken as on its own staff.
    chunk.SetPitchDirect(OwnStaffVerticalCode(y, lineSpace));
    if (record.IsHidden())
        chunk.SetHiddenState(true);
    return PlaceInMeasure(row, chunk, x);
}

bool CENFOldReader::ConvertBreath(int row, const CENFOldRecord& record, int lineSpace)
{
    auto* breath = new CBreathChunk(NextId());
    // originX counts from the rectangle's left edge: a left of 300 and an originX of 12 place the
    // breath at 312.
    return PlaceSymbol(row, *breath, record.rect.left + record.originX, record.rect.bottom, lineSpace, record);
}

bool CENFOldReader::ConvertDynamic(int row, const CENFOldRecord& record, int lineSpace)
{
    auto* dynamic = new CDynaSymbolChunk(NextId(), record.value);
    return PlaceSymbol(row, *dynamic, record.rect.left + record.originX, record.rect.bottom, lineSpace, record);
}

bool CENFOldReader::ConvertFingering(int row, const CENFOldRecord& record, int lineSpace)
{
    // The record's value counts from one and the chunk's from zero, so 1 becomes 0.
    auto* rehearsal = new CRehearsalChunk(NextId(), record.value - 1);
    return PlaceSymbol(row, *rehearsal, record.rect.left + record.originX, record.rect.bottom, lineSpace, record);
}

bool CENFOldReader::ConvertGuitarChord(int row, const CENFOldRecord& record, int lineSpace)
{
    CGuitarChordChunk::ChordRecord chordRecord = CGuitarChordChunk::EmptyRecord();
    // Copies the whole stored chord over the empty one, so record.chord must not be longer than a
    // ChordRecord.
    std::copy(record.chord.begin(), record.chord.end(), chordRecord.begin());
    // Tested before the chunk is created, so a refused chord leaves nothing behind.
    if ((chordRecord[CGuitarChordChunk::kRootByte] & kOldChordLetterMask) > CGuitarChordChunk::kLastLetter
        || (chordRecord[CGuitarChordChunk::kBassByte] & kOldChordLetterMask) > CGuitarChordChunk::kLastLetter)
        return Fail("a chord symbol names a note letter outside C to B");
    // The name fields hold ISO 8859-1; the chord keeps UTF-8, cut at a
    // whole character within each field.
    const std::pair<int, int> fields[] = { { CGuitarChordChunk::kKindByte, CGuitarChordChunk::kKindSize },
                                           { CGuitarChordChunk::kExtensionByte, CGuitarChordChunk::kExtensionSize },
                                           { CGuitarChordChunk::kAlterationByte, CGuitarChordChunk::kAlterationSize } };
    for (const auto& [offset, size] : fields) {
        char* field = reinterpret_cast<char*>(chordRecord.data() + offset);
        const std::string text = OldUtf8Field(field, size);
        // The text is a copy by now, so its field can be cleared. Without this a shorter text
        // would keep the tail of the old bytes. A text that fills the field ends without a zero.
        std::fill(field, field + size, 0);
        std::copy(text.begin(), text.end(), field);
    }
    auto* chord = new CGuitarChordChunk(NextId());
    chord->SetChordDirect(chordRecord, 0);
    // A chord symbol is placed by the middle of its rectangle: edges at 200 and 260 give 230.
    return PlaceSymbol(row, *chord, (record.rect.left + record.rect.right) / 2, record.rect.bottom, lineSpace,
                       record);
}

bool CENFOldReader::ConvertPedalMark(int row, const CENFOldRecord& record, int lineSpace)
{
    auto* pedal = new CPedalChunk(NextId(), record.value);
    return PlaceSymbol(row, *pedal, record.rect.left + record.originX, record.rect.bottom, lineSpace, record);
}

bool CENFOldReader::ConvertTempoSymbol(int row, const CENFOldRecord& record, int lineSpace)
{
    auto* tempo = new CTempoSymbolChunk(NextId(), record.value);
    return PlaceSymbol(row, *tempo, record.rect.left + record.originX, record.rect.bottom, lineSpace, record);
}

bool CENFOldReader::ConvertTempoMark(int row, const CENFOldRecord& record, int lineSpace)
{
    auto* mark = new CTempoMarkChunk(NextId());
    // paramA packs two values, the low byte first: 0x0203 passes 3 and then 2. paramB follows as a
    // whole.
    mark->SetTempo(record.paramA & 0xFF, (record.paramA >> 8) & 0xFF, record.paramB, true);
    return PlaceSymbol(row, *mark, record.rect.left, record.rect.bottom, lineSpace, record);
}

bool CENFOldReader::ConvertText(int row, const CENFOldRecord& record, int lineSpace)
{
    CString text;
    int style = 0;
    // The offset counts within the text pool of the current block, so it has a meaning only while
    // that block's pool is loaded.
    if (!m_pool.GetText(m_reader.GetVersion(), record.poolOffset, text, style))
        return Fail("a text outside its block's text pool");
    // The style number comes from the file and is checked against the score's list before the text
    // keeps it.
    if (style < 0 || style >= m_score.GetTextStyles().GetSize())
        return Fail("a text in a style the score does not have");
    auto* chunk = new CTextChunk(NextId());
    chunk->SetTextDirect(CTextData(text.ToQString().toStdU32String(), style));
    // Text hangs from the top of its rectangle, whereas the other symbols placed here use the
    // bottom.
    return PlaceSymbol(row, *chunk, record.rect.left, record.rect.top, lineSpace, record);
}

// A clef within a measure is placed like any other symbol. One at the start gets the fixed
// position 0 and moves the beginning of the measure's content, so it does not go through
// PlaceInMeasure and needs no content width.
bool CENFOldReader::ConvertClef(int row, const CENFOldRecord& record)
{
    if (!CClefChunk::IsValidKind(record.ClefKind()))
        return Fail("a clef of a kind the program does not know");
    const int x = record.rect.left + record.originX;
    auto* clef = new CClefChunk(NextId());
    clef->SetKindDirect(record.ClefKind());
    if (record.IsHidden())
        clef->SetHiddenState(true);
    if (record.IsMidMeasureClef())
        return PlaceInMeasure(row, *clef, x);
    // A clef at the start of the measure stands before its content, which
    // then begins right of the clef.
    m_loaded.push_back(clef);
    int column = 0;
    int start = 0;
    ColumnOf(x, column, start);
    CMeasure* measure = MeasureAt(row, column);
    clef->SetOwnerId(measure->GetId());
    clef->SetPositionDirect(0);
    measure->AddPendingChunkId(clef->GetId());
    // Only ever moves the content start to the right. In a measure starting at 500, a clef with
    // its right edge at 560 asks for 60; a start already at 80 stays.
    measure->SetImageContentStart(std::max(measure->GetImageContentStart(), record.rect.right - start));
    return true;
}

// Keys belong to one staff, so the signature is left with the measure of this row, unlike a time
// signature, which the whole column shares. It takes no position.
bool CENFOldReader::ConvertKeySignature(int row, const CENFOldRecord& record)
{
    int column = 0;
    int start = 0;
    ColumnOf(record.rect.left + record.originX, column, start);
    WidenInset(row, column, record.rect.right);
    auto* key = new CKeySignatureChunk(NextId());
    m_loaded.push_back(key);
    MeasureAt(row, column)->SetPendingKeySignatureId(key->GetId());
    key->SetKey(record.number, record.Kind(), true);
    if (record.IsHidden())
        key->SetHiddenState(true);
    return true;
}

bool CENFOldReader::ConvertTimeSignature(int row, const CENFOldRecord& record)
{
    int column = 0;
    int start = 0;
    ColumnOf(record.rect.left + record.originX, column, start);
    // Runs before the test for an existing signature, because every staff's measure needs the room
    // even though only one staff's record creates the chunk.
    WidenInset(row, column, record.rect.right);
    const auto index = static_cast<std::size_t>(column);
    if (m_columnHasTime[index])
        return true;
    auto* signature = new CTimeSignatureChunk(NextId());
    m_loaded.push_back(signature);
    // A first number of 0 means that number2 stands alone: 3 and 4 are passed on as 3 and 4, but 0
    // and 2 as 2 and 0.
    const bool counted = record.number != 0 ? signature->SetSignatureDirect(record.number, record.number2, false)
                                            : signature->SetSignatureDirect(record.number2, 0, false);
    if (!counted)
        return Fail("a time signature without beats");
    // Set only after the signature has been accepted. From here on, records of other staves in
    // this column add no second one.
    m_columnHasTime[index] = true;
    m_columns[index]->SetTimeSignatureId(signature->GetId());
    if (record.IsHidden())
        signature->SetHiddenState(true);
    return true;
}

// Handles two different things: one value flags the measure as a repeat of the one before, and the
// others become a jump attached to a barline of the column. The middle of the rectangle decides
// the column.
bool CENFOldReader::ConvertRepeat(int row, const CENFOldRecord& record)
{
    const int x = (record.rect.left + record.rect.right) / 2;
    int column = 0;
    int start = 0;
    ColumnOf(x, column, start);
    CMeasure* measure = MeasureAt(row, column);
    if (record.value == kOldRepeatLastValue) {
        measure->SetRepeatLast(true);
        return true;
    }
    int position = 0;
    if (!PositionIn(row, x, position))
        return Fail("a jump in a measure whose content has no width");
    const auto& barlines = m_columnBarlines[static_cast<std::size_t>(column)];
    // The pair holds the column's left and right barline. Position 16383 still selects the left
    // one, 16384 the right one.
    CBarlineChunk* barline = position < kOldJumpMidPosition ? barlines.first : barlines.second;
    if (barline == nullptr)
        return Fail("a jump beside a measure without a barline");
    auto* jump = new CJumpChunk(NextId(), record.value);
    m_loaded.push_back(jump);
    // A jump gets no measure and no position of its own. It hangs on the barline, and both sides
    // must be set so that each can find the other.
    jump->SetBarlineReference(barline->GetId());
    barline->AddJumpReference(jump->GetId());
    if (record.IsHidden())
        jump->SetHiddenState(true);
    return true;
}

} // namespace ov
