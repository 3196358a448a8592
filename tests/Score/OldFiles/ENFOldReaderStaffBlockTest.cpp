/*
 * Old-format score files are written in memory, converted and checked symbol by symbol. BlockScore
 * and OneColumnFile arrange records and text pools into a plan, OldScoreFileBuilder turns the plan
 * into bytes, and ConvertOldFile reads those into a CScore. The fixture tests share one large file
 * and look at symbols, chords and spans in turn, finding them with ChunksOf, SpansOf and
 * MeasureOf. The case tests build small files and separate records that are skipped from values
 * that make the whole conversion fail.
 */
#include "Score/OldFiles/ENFOldReader.h"

#include "Score/Chunks/ArpeggioChunk.h"
#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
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
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ScoreFileLoader.h"
#include "Score/Measures/Measure.h"
#include "Score/OldFiles/OldScoreFileBuilder.h"
#include "Score/PageLayout/Texts/TextData.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Spans/All8ChunkData.h"
#include "Score/Spans/Arcs/SlurChunkData.h"
#include "Score/Spans/Arcs/TieChunkData.h"
#include "Score/Spans/Beams/BeamChunkData.h"
#include "Score/Spans/Dynamics/AccelerandoChunkData.h"
#include "Score/Spans/Dynamics/CrescendoChunkData.h"
#include "Score/Spans/Dynamics/HairpinChunkData.h"
#include "Score/Spans/LongChunkEnd.h"
#include "Score/Spans/Pedals/LongPedalChunkData.h"
#include "Score/Spans/TrillChunkData.h"
#include "Score/Spans/TupletChunkData.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include "Score/ScoreTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace ov {
namespace {

using test::ConvertOldFile;
using test::OldBarline;
using test::OldBlockPlan;
using test::OldLineBegin;
using test::OldLineEnd;
using test::OldPagePlan;
using test::OldPartPlan;
using test::OldRecordBodies;
using test::OldRecordPlan;
using test::OldRecordWith;
using test::OldScoreFileBuilder;
using test::OldScorePlan;
using test::OldStaffPlan;
using test::OldSystemPlan;
using test::OldTextPoolBuilder;

constexpr int kBlockVersion = 299;
// Staff height 40 dots at 300 dots per inch.
constexpr int kBlockLineSpace = 40 * 9144 / 300 / 4;

// Turns dots at 300 per inch into units of 9144 per inch. The division comes last and drops the
// fraction: 100 dots give 3048 and 80 give 2438, not 2438.4. Sums and differences must therefore
// be taken in the order the reader takes them, or they can be off by one.
int BlockScaled(int dots)
{
    return dots * 9144 / 300;
}

// Uses the reader's own conversion with a line space of 304 units (40 dots give 1219, a quarter of
// which is 304). A test comparing with it shows which edge of a record was read, not that the
// conversion itself is right.
int BlockVertical(int dots)
{
    return CENFOldReader::OwnStaffVerticalCode(BlockScaled(dots), kBlockLineSpace);
}

// One part of two staves on one page; each system gives one block per
// staff.
OldScorePlan BlockScore(const std::vector<std::vector<std::vector<OldRecordPlan>>>& systems,
                        const std::vector<std::vector<BYTE>>& pools = {}, int version = kBlockVersion)
{
    OldScorePlan score;
    score.version = version;
    score.styles = { { "Normal", 24 }, { "Lyrics", 20 }, { "Title", 40 }, { "Composer", 30 }, { "Parts", 20 },
                     { "Rehearsal", 20 }, { "User", 30 } };
    // The 40 is the staff height that kBlockLineSpace is worked out from. If one changes without
    // the other, the pitches BlockVertical expects no longer fit the file.
    score.staffSizes = { { 0, 40 } };
    OldPartPlan part;
    part.staves = { OldStaffPlan(), OldStaffPlan() };
    OldPagePlan page;
    // Counts blocks through all systems, row by row, to pair them with pools: with two staves,
    // pool 0 belongs to the first system's top staff and pool 2 to the second system's. Blocks
    // past the end of the list keep an empty pool.
    std::size_t block = 0;
    for (const auto& blocks : systems) {
        OldSystemPlan system;
        for (std::size_t row = 0; row < blocks.size(); ++row) {
            system.entries.push_back({ static_cast<int>(row), 0, 100 });
            OldBlockPlan plan;
            plan.records = blocks[row];
            if (block < pools.size())
                plan.pool = pools[block];
            ++block;
            system.blocks.push_back(plan);
        }
        page.systems.push_back(system);
    }
    part.pages = { page };
    score.parts = { part };
    return score;
}


// Loaded through the score, as a user opens an old file; then the current
// file it saves loads and saves byte for byte.
void ExpectBlockFileRoundTrips(const std::vector<BYTE>& bytes)
{
    // The old bytes are not compared with anything. What must match are two saves in the current
    // format, one from the converted score and one from the score loaded from that first save,
    // both taken after a new layout. A failed ASSERT leaves only this function, so the calling
    // test goes on after it.
    test::KeepFuzzSeed(bytes);
    CScore converted;
    CENFReader oldReader(bytes.data(), static_cast<int>(bytes.size()), nullptr);
    ASSERT_TRUE(converted.Load(nullptr, oldReader));
    for (int part = 0; part < converted.GetPartCount(); ++part)
        converted.GetPart(part)->Relayout();
    const std::vector<BYTE> first = test::SavedScoreBytes(converted);
    test::KeepFuzzSeed(first);
    CScore loaded;
    CENFReader reader(first.data(), static_cast<int>(first.size()), nullptr);
    ASSERT_TRUE(loaded.Load(nullptr, reader));
    for (int part = 0; part < loaded.GetPartCount(); ++part)
        loaded.GetPart(part)->Relayout();
    EXPECT_EQ(test::SavedScoreBytes(loaded), first);
}

// Keeps the list's order and also finds derived classes: asking for CTextChunk answers
// CRehearsalChunk objects too, which SymbolsStandInTheirMeasures has to tell apart. The pointers
// are borrowed and must not outlive the score.
template <typename T>
std::vector<T*> ChunksOf(const CMeasure& measure)
{
    std::vector<T*> found;
    for (CScoreObject* object : measure.GetChunks()) {
        if (auto* chunk = dynamic_cast<T*>(object))
            found.push_back(chunk);
    }
    return found;
}

// Searches the staff rather than a measure, because a span is listed once in its staff even when
// it crosses barlines.
template <typename T>
std::vector<T*> SpansOf(const CStaff& staff)
{
    std::vector<T*> found;
    for (CScoreObject* object : staff.GetSpanData()) {
        if (auto* span = dynamic_cast<T*>(object))
            found.push_back(span);
    }
    return found;
}

// Columns are counted through the whole part, not per line of music: the first system of the
// fixture's file gives columns 0 and 1, the second gives column 2.
const CMeasure& MeasureOf(const CScore& score, int column, int row)
{
    return *score.GetPart(0)->GetSystemManager()->GetSystem(column)->GetMeasure(row);
}

// The file of every kind: a first system of two columns (barlines at 300
// and 600 dots) on two staves, a second system of one column.
class ENFOldReaderStaffBlockTest : public ::testing::Test {
protected:
    // Record order carries meaning: a stem joins the vertical event before it, a note the stem
    // before it, and the beam and tuplet pieces follow the chord they end on. Moving a record can
    // thus change what it belongs to.
    void SetUp() override
    {
        const OldRecordBodies body(kBlockVersion);
        OldTextPoolBuilder pool;
        // Texts lie in a pool apart from the records, which point to them by offset. A letter
        // takes a single byte, so 0xE9 must come out as U+00E9.
        const int title = pool.Add({ 'S', 0xE9, 'r', 0xE9, 'n', 'a', 'd', 'e' }, 6);
        // Read back as two lyrics, the first with the separator '-'. The bytes 4 and 12 between
        // them belong to neither text.
        const int lyric = pool.Add({ 'G', 'r', 0xF6, 4, 12, 0xDF, 'e' }, 1, 14);
        const auto offset = [&pool](int index) { return pool.OffsetOf(index); };
        const std::array<std::pair<int, int>, 4> tiePoints = { { { 110, 40 }, { 115, 50 }, { 125, 50 }, { 130, 40 } } };
        // As y grows downward, the slur's middle points lie above its ends. Those of the tie lie
        // below its ends, which is what IsBelow reports later.
        const std::array<std::pair<int, int>, 4> slurPoints = { { { 100, 20 }, { 120, 0 }, { 180, 0 }, { 200, 20 } } };

        // The four numbers after a record's name are its left, top, right and bottom in dots. The
        // first four arguments of body.Stem are the duration code, the dots, the direction and the
        // voice, where direction 8 gives an up stem, 1 a down stem and 0 a rest. Symbols need not
        // come in order of x: the tempo mark at 100 follows the jump at 280.
        std::vector<OldRecordPlan> top = {
            OldLineBegin(),
            OldRecordWith("clef", 10, 10, 30, 90, body.ValuePair(1)),
            OldRecordWith("kysg", 35, 10, 50, 90, body.KeySignature(true, 2)),
            OldRecordWith("tmsg", 55, 10, 65, 90, body.TimeSignature(3, 4)),
            OldRecordWith("tmsg", 55, 10, 80, 90, body.TimeSignature(2, 4)),
            OldRecordWith("text", 90, 5, 150, 15, body.Text(offset(title))),
            OldRecordWith("vrte", 100, 0, 110, 100, body.Event(offset(lyric))),
            OldRecordWith("stem", 100, 20, 110, 80, body.Stem(4, 1, 8, 0, 0xC0, 3)),
            OldRecordWith("not~", 0, 0, 0, 0, body.Note(0x86, 0)),
            OldRecordWith("not~", 0, 0, 0, 0, body.Note(0x88, 0)),
            OldRecordWith("tieb", 110, 40, 130, 50, body.Arc(false, 1, tiePoints, 0)),
            OldRecordWith("beam", 100, 10, 160, 20, body.Beam(true, 3)),
            OldRecordWith("tupl", 100, 5, 160, 15, body.Tuplet(4, 3, 2)),
            OldRecordWith("arpg", 90, 20, 98, 80, body.Arpeggio(6, 0, 2)),
            OldRecordWith("slur", 100, 0, 200, 20, body.Arc(true, 2, slurPoints, 1)),
            OldRecordWith("vrte", 150, 0, 160, 100, body.Event(0)),
            OldRecordWith("stem", 150, 20, 160, 80, body.Stem(4, 0, 1, 0)),
            OldRecordWith("not~", 0, 0, 0, 0, body.Note(0x87, 0)),
            OldRecordWith("bea~", 0, 0, 0, 0, body.Beam(false, 3)),
            OldRecordWith("tup~", 0, 0, 0, 0, body.TupletEnd(4)),
            OldRecordWith("vrte", 200, 0, 210, 100, body.Event(0)),
            // A rest whose bottom, a line space and a half down, gives
            // the step above the middle line.
            OldRecordWith("stem", 200, 0, 210, 15, body.Stem(3, 0, 0, 1)),
            OldRecordWith("brth", 220, 0, 225, 30, body.Value(1)),
            OldRecordWith("dyns", 230, 90, 240, 100, body.ValuePair(5)),
            OldRecordWith("fing", 240, 0, 250, 10, body.Value(3)),
            OldRecordWith("guch", 250, 0, 270, 10, body.Chord(2, 0, "maj7", "9", "", 0x64, 1, { 1, 2, 3, 4, 5, 6 })),
            OldRecordWith("pedl", 260, 100, 270, 110, body.Value(1)),
            OldRecordWith("repe", 280, 0, 296, 10, body.ValuePair(3)),
            OldRecordWith("temk", 100, 0, 120, 10, body.TempoMark(4, 1, 96)),
            OldRecordWith("temp", 130, 0, 150, 10, body.TempoSymbol(2)),
            OldRecordWith("acct", 100, 0, 200, 10, body.Span("acct", 10, 4, 0)),
            OldRecordWith("ritt", 200, 0, 280, 10, body.Span("ritt", 11, 0, 0)),
            OldRecordWith("all8", 100, 0, 250, 10, body.Span("all8", 12, 0x1000, 2)),
            OldRecordWith("cres", 100, 90, 250, 100, body.Span("cres", 13, 1, 1)),
            OldRecordWith("dyna", 100, 90, 250, 110, body.ValueSpan("dyna", 14, 2, 0)),
            OldRecordWith("tril", 100, 0, 150, 10, body.ValueSpan("tril", 15, 2, 0), 0, 2),
            OldRecordWith("pedd", 100, 100, 280, 120, body.PedalLine(5, 3, 16)),
            OldRecordWith("ped^", 0, 0, 0, 0, body.PedalStep(5, 50, 1, 16)),
            OldRecordWith("ped^", 0, 0, 0, 0, body.PedalStep(5, 60, 2, 16)),
            OldBarline(300),
            OldRecordWith("grcn", 350, 0, 360, 100, body.Event(0)),
            OldRecordWith("stem", 350, 20, 360, 80, body.Stem(5, 0, 8, 0)),
            OldRecordWith("not~", 0, 0, 0, 0, body.Note(0x88, 0)),
            OldRecordWith("repe", 400, 0, 500, 10, body.ValuePair(10)),
            OldBarline(600),
            OldLineEnd(),
        };
        // Holds the same barlines as the top staff, since both share the columns. The event at 400
        // dots comes before the barline at 300 and still counts for the second column, so a
        // record's place comes from its x and not from its turn. The arpeggio record matches the
        // one in the top block and is to be joined with it.
        std::vector<OldRecordPlan> bottom = {
            OldLineBegin(),
            OldRecordWith("clef", 10, 10, 30, 90, body.ValuePair(2)),
            OldRecordWith("vrte", 100, 0, 110, 100, body.Event(0)),
            OldRecordWith("stem", 100, 20, 110, 80, body.Stem(4, 0, 8, 0)),
            OldRecordWith("not~", 0, 0, 0, 0, body.Note(0x88, 0)),
            OldRecordWith("arpg", 90, 20, 98, 80, body.Arpeggio(6, 0, 2)),
            OldRecordWith("vrte", 400, 0, 410, 100, body.Event(0)),
            OldRecordWith("stem", 400, 20, 410, 90, body.Stem(12, 0, 0, 0)),
            OldBarline(300),
            OldBarline(600),
            OldLineEnd(),
        };
        // The tie of the first system ends at the first note of the next.
        std::vector<OldRecordPlan> next = {
            OldLineBegin(),
            OldBarline(5),
            OldRecordWith("vrte", 20, 0, 30, 100, body.Event(0)),
            OldRecordWith("stem", 20, 20, 30, 80, body.Stem(4, 0, 8, 0)),
            OldRecordWith("not~", 0, 0, 0, 0, body.Note(0x86, 0)),
            OldRecordWith("tie-", 0, 40, 20, 50, body.Arc(false, 1, tiePoints, 0)),
            OldBarline(700),
            OldLineEnd(),
        };
        std::vector<OldRecordPlan> nextBottom = { OldLineBegin(), OldBarline(5), OldBarline(700), OldLineEnd() };
        // One pool is given for four blocks. It goes to the first, the top staff of the first
        // system, where all the records with texts stand.
        m_bytes = OldScoreFileBuilder(kBlockVersion)
                      .Score(BlockScore({ { top, bottom }, { next, nextBottom } }, { pool.Get() }));
    }

    std::vector<BYTE> m_bytes;
};

TEST_F(ENFOldReaderStaffBlockTest, SymbolsStandInTheirMeasures)
{
    CScore score;
    ASSERT_TRUE(ConvertOldFile(score, m_bytes));
    const CMeasure& first = MeasureOf(score, 0, 0);
    const CMeasure& second = MeasureOf(score, 1, 0);

    const auto clefs = ChunksOf<CClefChunk>(first);
    ASSERT_EQ(clefs.size(), 1u);
    EXPECT_EQ(clefs[0]->GetClefKind(), 1);
    EXPECT_EQ(clefs[0]->GetPosition(), 0);
    // The clef, the key and the first time signature push the content
    // start right; the second time signature of the column makes nothing.
    EXPECT_EQ(first.GetImageContentStart(), BlockScaled(80));
    ASSERT_NE(first.GetKeySignature(), nullptr);
    EXPECT_EQ(first.GetKeySignature()->GetCount(), 2);
    EXPECT_EQ(first.GetKeySignature()->GetAccidentalKind(), 128);
    // The time signature is kept by the column, not by the measure. The first record, 3/4, is the
    // one that counts; the 2/4 after it is passed over.
    const auto* time = dynamic_cast<const CTimeSignatureChunk*>(first.GetSystem()->GetTimeSignature());
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->GetNumerator(), 3);
    EXPECT_EQ(time->GetDenominator(), 4);

    const auto texts = ChunksOf<CTextChunk>(first);
    ASSERT_EQ(texts.size(), 2u); // the text and the rehearsal mark
    const CTextChunk* text = dynamic_cast<CRehearsalChunk*>(texts[0]) == nullptr ? texts[0] : texts[1];
    EXPECT_EQ(text->GetText().GetLine(0), U"S\u00E9r\u00E9nade");
    EXPECT_EQ(text->GetText().GetStyle(), 6);
    // A text takes its pitch from the top edge of its record, 5 dots, while the breath mark below
    // takes the bottom edge, 30.
    EXPECT_EQ(text->GetPitch(), BlockVertical(5));

    const auto breaths = ChunksOf<CBreathChunk>(first);
    ASSERT_EQ(breaths.size(), 1u);
    EXPECT_EQ(breaths[0]->GetPitch(), BlockVertical(30));
    const auto dynamics = ChunksOf<CDynaSymbolChunk>(first);
    ASSERT_EQ(dynamics.size(), 1u);
    EXPECT_EQ(dynamics[0]->GetType(), 5);
    const auto chords = ChunksOf<CGuitarChordChunk>(first);
    ASSERT_EQ(chords.size(), 1u);
    EXPECT_EQ(chords[0]->GetRecord()[CGuitarChordChunk::kRootByte], 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&chords[0]->GetRecord()[CGuitarChordChunk::kKindByte]), 4),
              "maj7");
    EXPECT_EQ(ChunksOf<CPedalChunk>(first).size(), 1u);
    const auto marks = ChunksOf<CTempoMarkChunk>(first);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(ChunksOf<CTempoSymbolChunk>(first).size(), 1u);

    // A jump near the column's end stands at its right barline.
    const CBarlineChunk* right = first.GetSystem()->GetRightBarline();
    ASSERT_EQ(right->GetJumps().size(), 1u);
    EXPECT_EQ(right->GetJumpAt(0)->GetType(), 3);
    EXPECT_TRUE(second.IsRepeatLast());
}

TEST_F(ENFOldReaderStaffBlockTest, ChordsTakeTheirStemsRestsAndNotes)
{
    CScore score;
    ASSERT_TRUE(ConvertOldFile(score, m_bytes));
    const CMeasure& first = MeasureOf(score, 0, 0);
    const auto events = ChunksOf<CVerticalEventChunk>(first);
    ASSERT_EQ(events.size(), 3u);
    const CVerticalEventChunk* chord = events[0];
    ASSERT_EQ(chord->GetLyrics().size(), 2u);
    EXPECT_EQ(chord->GetLyrics()[0].text, CString("Gr\xC3\xB6"));
    EXPECT_EQ(chord->GetLyrics()[0].separator, '-');
    // The literal is split because a hexadecimal escape takes in every hex digit that follows:
    // without the break, the letter e would become part of the escape instead of a character of
    // its own.
    EXPECT_EQ(chord->GetLyrics()[1].text, CString("\xC3\x9F" "e"));
    auto* stem = dynamic_cast<CStemChunk*>(chord->GetVoiceChunk(0));
    ASSERT_NE(stem, nullptr);
    EXPECT_EQ(stem->GetDots(), 1);
    EXPECT_EQ(stem->GetFermata(), 1);
    EXPECT_EQ(stem->GetArticulations()[0], 1);
    EXPECT_GT(stem->GetStoredStemLength(), 0);
    ASSERT_EQ(stem->GetNoteCount(), 2);

    auto* down = dynamic_cast<CStemChunk*>(events[1]->GetVoiceChunk(0));
    ASSERT_NE(down, nullptr);
    EXPECT_LT(down->GetStoredStemLength(), 0);
    auto* rest = dynamic_cast<CRestChunk*>(events[2]->GetVoiceChunk(1));
    ASSERT_NE(rest, nullptr);
    // The lines lie 10 dots apart and the middle one at 20, so the record's bottom at 15 is one
    // step above it.
    EXPECT_EQ(rest->GetStaffPosition(), 0x88004);

    const CMeasure& second = MeasureOf(score, 1, 0);
    const auto graces = ChunksOf<CVerticalEventChunk>(second);
    ASSERT_EQ(graces.size(), 1u);
    EXPECT_TRUE(graces[0]->IsGrace());
    auto* grace = dynamic_cast<CStemChunk*>(graces[0]->GetVoiceChunk(0));
    ASSERT_NE(grace, nullptr);
    // A loose stem of the same duration code, 5, gives the normal length; the grace note's is
    // three quarters of it.
    CStemChunk plain(1, 5);
    EXPECT_EQ(grace->GetStoredStemLength(), plain.GetStemLength() * 3 / 4);

    // A rest of code 12 makes its column a multi-measure rest.
    EXPECT_EQ(second.GetSystem()->GetMultiRest(), 12);
    // The long rest is kept as a count on the column, so events left in the measure must hold no
    // voice; otherwise the rest would stand there twice.
    for (const CVerticalEventChunk* event : ChunksOf<CVerticalEventChunk>(MeasureOf(score, 1, 1)))
        EXPECT_EQ(event->CountVoices(false), 0);
}

TEST_F(ENFOldReaderStaffBlockTest, SpansJoinTheirStaffMarkersAndChunks)
{
    CScore score;
    ASSERT_TRUE(ConvertOldFile(score, m_bytes));
    const CSystemManager* grid = score.GetPart(0)->GetSystemManager();
    const CStaff& staff = *grid->GetStaff(0);

    const auto ties = SpansOf<CTieChunkData>(staff);
    ASSERT_EQ(ties.size(), 1u);
    // The tie runs across the line break.
    ASSERT_NE(ties[0]->GetStartNote(), nullptr);
    ASSERT_NE(ties[0]->GetEndNote(), nullptr);
    EXPECT_EQ(ties[0]->GetEndNote()->GetStem()->GetMeasure(), grid->GetSystem(2)->GetMeasure(0));
    EXPECT_EQ(ties[0]->GetStartNote()->GetTieOut(), ties[0]);
    EXPECT_EQ(ties[0]->GetEndNote()->GetTieIn(), ties[0]);
    EXPECT_TRUE(ties[0]->IsBelow());

    const auto beams = SpansOf<CBeamChunkData>(staff);
    ASSERT_EQ(beams.size(), 1u);
    EXPECT_EQ(beams[0]->GetStemCount(), 2);
    // The up stem's top, then the down stem's bottom.
    EXPECT_EQ(beams[0]->GetStartHeight(), BlockVertical(20));
    EXPECT_EQ(beams[0]->GetEndHeight(), BlockVertical(80));

    const auto tuplets = SpansOf<CTupletChunkData>(staff);
    ASSERT_EQ(tuplets.size(), 1u);
    EXPECT_EQ(tuplets[0]->GetFirstNumber(), 3);
    EXPECT_EQ(tuplets[0]->GetSecondNumber(), 2);
    EXPECT_EQ(tuplets[0]->GetText(), CString("3"));
    ASSERT_NE(tuplets[0]->GetStartMarker(), nullptr);
    ASSERT_NE(tuplets[0]->GetEndMarker(), nullptr);
    const auto events = ChunksOf<CVerticalEventChunk>(MeasureOf(score, 0, 0));
    // The markers stand one position outside the first and the last chord, so that both chords lie
    // within the span.
    EXPECT_EQ(tuplets[0]->GetStartMarker()->GetPosition(), events[0]->GetPosition() - 1);
    EXPECT_EQ(tuplets[0]->GetEndMarker()->GetPosition(), events[1]->GetPosition() + 1);

    const auto slurs = SpansOf<CSlurChunkData>(staff);
    ASSERT_EQ(slurs.size(), 1u);
    EXPECT_EQ(slurs[0]->GetVoice(), 1);
    EXPECT_EQ(slurs[0]->GetPoint(0).y, BlockVertical(20));
    // Point 1 is kept relative to the first point in x: 120 dots less 100 gives 3657 - 3048 = 609,
    // with both scaled before the subtraction.
    EXPECT_EQ(slurs[0]->GetPoint(1).x, BlockScaled(120) - BlockScaled(100));
    EXPECT_EQ(slurs[0]->GetStartMarker()->GetKind(), MakeKind("slu["));

    const auto accelerandi = SpansOf<CAccelerandoChunkData>(staff);
    ASSERT_EQ(accelerandi.size(), 2u);
    // The acct and ritt records become objects of one class, and the subtype tells them apart:
    // their stored values 4 and 0 come back as 3 and 9. The ritt record, too, starts with the
    // marker kind acc[.
    EXPECT_EQ(accelerandi[0]->GetSubType(), 3);
    EXPECT_EQ(accelerandi[1]->GetSubType(), 9);
    EXPECT_EQ(accelerandi[1]->GetStartMarker()->GetKind(), MakeKind("acc["));
    const auto ottavas = SpansOf<CAll8ChunkData>(staff);
    ASSERT_EQ(ottavas.size(), 1u);
    EXPECT_EQ(ottavas[0]->GetVoice(), 2);
    EXPECT_EQ(SpansOf<CCrescendoChunkData>(staff).size(), 1u);
    const auto hairpins = SpansOf<CHairpinChunkData>(staff);
    ASSERT_EQ(hairpins.size(), 1u);
    EXPECT_EQ(hairpins[0]->GetSubType(), 2);
    // The middle between the top and bottom edges, each scaled first: (2743 + 3352) / 2 is 3047,
    // whereas scaling 100 dots directly gives 3048.
    EXPECT_EQ(hairpins[0]->GetBasePitch(),
              CENFOldReader::OwnStaffVerticalCode((BlockScaled(90) + BlockScaled(110)) / 2, kBlockLineSpace));
    const auto trills = SpansOf<CTrillChunkData>(staff);
    ASSERT_EQ(trills.size(), 1u);
    EXPECT_TRUE(trills[0]->IsHidden());
    EXPECT_EQ(trills[0]->GetAccidental(), 128);

    const auto pedals = SpansOf<CLongPedalChunkData>(staff);
    ASSERT_EQ(pedals.size(), 1u);
    // Start, end, and the one step below the line's last.
    EXPECT_EQ(pedals[0]->GetSteps().size(), 3u);

    const auto arpeggios = ChunksOf<CVerticalEventChunk>(MeasureOf(score, 0, 1));
    auto* upper = dynamic_cast<CArpeggioChunk*>(events[0]->GetArpeggio());
    auto* lower = dynamic_cast<CArpeggioChunk*>(arpeggios[0]->GetArpeggio());
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(upper->GetBelow(), lower);
    EXPECT_EQ(lower->GetAbove(), upper);
    EXPECT_EQ(upper->GetSpread(), 2);
}

TEST_F(ENFOldReaderStaffBlockTest, ConvertedFilesOpenAndSaveAsCurrentFiles)
{
    ExpectBlockFileRoundTrips(m_bytes);
}

// One staff of one column (barlines at 0 and 600 dots) holding the records.
std::vector<BYTE> OneColumnFile(const std::vector<OldRecordPlan>& records, const std::vector<BYTE>& pool = {},
                                int version = kBlockVersion)
{
    std::vector<OldRecordPlan> block = { OldLineBegin(), OldBarline(0) };
    block.insert(block.end(), records.begin(), records.end());
    block.insert(block.end(), { OldBarline(600), OldLineEnd() });
    OldScorePlan plan = BlockScore({ { block } }, { pool }, version);
    // BlockScore plans two staves, but the one system here has a block for only one, so the staff
    // list is cut to match.
    plan.parts[0].staves.resize(1);
    return OldScoreFileBuilder(version).Score(plan);
}

// The style stored as 4 must come back as 7, three higher. The version goes to the record bodies
// as well as to the file, so that the layout of the records fits the version the file states.
TEST(ENFOldReaderStaffBlockCaseTest, TextStylesOfFilesBefore298MoveUp)
{
    const OldRecordBodies body(290);
    OldTextPoolBuilder pool;
    pool.Add({ 'A' }, 4);
    const std::vector<BYTE> bytes =
        OneColumnFile({ OldRecordWith("text", 100, 0, 150, 10, body.Text(pool.OffsetOf(0))) }, pool.Get(), 290);
    CScore score;
    ASSERT_TRUE(ConvertOldFile(score, bytes));
    const auto texts = ChunksOf<CTextChunk>(MeasureOf(score, 0, 0));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->GetText().GetStyle(), 7);
    ExpectBlockFileRoundTrips(bytes);
}

// Each case converts in spite of records with nothing to attach to; they are dropped and the rest
// of the file stays. The score must also survive saving and loading afterwards.
TEST(ENFOldReaderStaffBlockCaseTest, RecordsOutsideAChordMakeNothing)
{
    const OldRecordBodies body(kBlockVersion);
    const std::array<std::pair<int, int>, 4> points = { { { 0, 0 }, { 5, 5 }, { 10, 5 }, { 15, 0 } } };
    struct Case {
        const char* name;
        std::vector<OldRecordPlan> records;
        int notes;
    };
    // Two cases need care. An id that exists is not enough: the tie end names 7, but 7 is a beam.
    // And a second stem in voice 0 is dropped together with its note, which does not fall back to
    // the first stem, so the count is 0 and not 1.
    const std::vector<Case> cases = {
        { "a stem before any vertical event, with its note",
          { OldRecordWith("stem", 100, 20, 110, 80, body.Stem(4, 0, 8, 0)),
            OldRecordWith("not~", 0, 0, 0, 0, body.Note(0x88, 0)) },
          0 },
        { "a note after a rest",
          { OldRecordWith("vrte", 100, 0, 110, 100, body.Event(0)),
            OldRecordWith("stem", 100, 20, 110, 80, body.Stem(4, 0, 0, 0)),
            OldRecordWith("not~", 0, 0, 0, 0, body.Note(0x88, 0)) },
          0 },
        { "a beam piece, a tie end, a tuplet end and a pedal step whose ids name nothing",
          { OldRecordWith("vrte", 100, 0, 110, 100, body.Event(0)),
            OldRecordWith("stem", 100, 20, 110, 80, body.Stem(4, 0, 8, 0)),
            OldRecordWith("not~", 0, 0, 0, 0, body.Note(0x88, 0)),
            OldRecordWith("bea~", 0, 0, 0, 0, body.Beam(false, 7)),
            OldRecordWith("tie-", 100, 0, 120, 10, body.Arc(false, 7, points, 0)),
            OldRecordWith("tup~", 0, 0, 0, 0, body.TupletEnd(7)),
            OldRecordWith("ped^", 0, 0, 0, 0, body.PedalStep(7, 10, 0, 16)) },
          1 },
        { "a tie end whose id is a beam's",
          { OldRecordWith("vrte", 100, 0, 110, 100, body.Event(0)),
            OldRecordWith("stem", 100, 20, 110, 80, body.Stem(4, 0, 8, 0)),
            OldRecordWith("not~", 0, 0, 0, 0, body.Note(0x88, 0)),
            OldRecordWith("beam", 100, 0, 150, 10, body.Beam(true, 7)),
            OldRecordWith("tie-", 100, 0, 120, 10, body.Arc(false, 7, points, 0)) },
          1 },
        { "a second stem in a taken voice",
          { OldRecordWith("vrte", 100, 0, 110, 100, body.Event(0)),
            OldRecordWith("stem", 100, 20, 110, 80, body.Stem(4, 0, 8, 0)),
            OldRecordWith("stem", 100, 20, 110, 80, body.Stem(4, 0, 8, 0)),
            OldRecordWith("not~", 0, 0, 0, 0, body.Note(0x88, 0)) },
          0 },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::vector<BYTE> bytes = OneColumnFile(test.records);
        CScore score;
        ASSERT_TRUE(ConvertOldFile(score, bytes));
        const CMeasure& measure = MeasureOf(score, 0, 0);
        int notes = 0;
        for (const CVerticalEventChunk* event : ChunksOf<CVerticalEventChunk>(measure)) {
            for (int voice = 0; voice < CVerticalEventChunk::kVoiceCount; ++voice) {
                if (auto* stem = dynamic_cast<CStemChunk*>(event->GetVoiceChunk(voice)))
                    notes += stem->GetNoteCount();
            }
        }
        EXPECT_EQ(notes, test.notes);
        // An end without a start must not leave a half-made tie or tuplet among the staff's spans.
        EXPECT_TRUE(SpansOf<CTieChunkData>(*measure.GetStaff()).empty());
        EXPECT_TRUE(SpansOf<CTupletChunkData>(*measure.GetStaff()).empty());
        ExpectBlockFileRoundTrips(bytes);
    }
}

// In contrast to records without an owner, values that cannot be read sensibly end the whole
// conversion: it answers false and the score holds no part.
TEST(ENFOldReaderStaffBlockCaseTest, CorruptStaffBlocksFailCleanly)
{
    const OldRecordBodies body(kBlockVersion);
    OldTextPoolBuilder pool;
    // The offset is a valid one and only the style number, 99, is wrong, which keeps this case
    // apart from the one beyond the pool.
    pool.Add({ 'A' }, 99);
    struct Case {
        const char* name;
        std::vector<OldRecordPlan> records;
        std::vector<BYTE> pool;
    };
    // In the last two cases the clef reaches from 10 to 700 dots, past the barline at 600, and
    // leaves no room for what follows it in the measure. The other cases each break a single
    // record, as with a dot count of 7 or a duration code of 80.
    const std::vector<Case> cases = {
        { "a text beyond the pool", { OldRecordWith("text", 100, 0, 150, 10, body.Text(500)) }, {} },
        { "a text in a style the score lacks",
          { OldRecordWith("text", 100, 0, 150, 10, body.Text(pool.OffsetOf(0))) }, pool.Get() },
        { "lyrics beyond the pool", { OldRecordWith("vrte", 100, 0, 110, 100, body.Event(77)) }, {} },
        { "a time signature without beats",
          { OldRecordWith("tmsg", 100, 0, 110, 100, body.TimeSignature(0, 0)) }, {} },
        { "a chord symbol on a note letter beyond B",
          { OldRecordWith("guch", 100, 0, 120, 10, body.Chord(9, 0, "m", "", "", 0, 0, {})) }, {} },
        { "a clef of an unknown kind", { OldRecordWith("clef", 10, 10, 40, 90, body.ValuePair(90)) }, {} },
        { "a stem of an unknown duration",
          { OldRecordWith("vrte", 100, 0, 110, 100, body.Event(0)),
            OldRecordWith("stem", 100, 20, 110, 80, body.Stem(80, 0, 8, 0)) },
          {} },
        { "a stem with seven dots",
          { OldRecordWith("vrte", 100, 0, 110, 100, body.Event(0)),
            OldRecordWith("stem", 100, 20, 110, 80, body.Stem(4, 7, 8, 0)) },
          {} },
        { "a rest of duration 0",
          { OldRecordWith("vrte", 100, 0, 110, 100, body.Event(0)),
            OldRecordWith("stem", 100, 0, 110, 15, body.Stem(0, 0, 0, 1)) },
          {} },
        { "a symbol in a measure a clef fills",
          { OldRecordWith("clef", 10, 10, 700, 90, body.ValuePair(1)),
            OldRecordWith("brth", 300, 0, 305, 30, body.Value(1)) },
          {} },
        { "a span marker in a measure a clef fills",
          { OldRecordWith("clef", 10, 10, 700, 90, body.ValuePair(1)),
            OldRecordWith("cres", 100, 90, 250, 100, body.Span("cres", 1, 1, 0)) },
          {} },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::vector<BYTE> bytes = OneColumnFile(test.records, test.pool);
        test::KeepFuzzSeed(bytes);
        CScore score;
        EXPECT_FALSE(ConvertOldFile(score, bytes));
        EXPECT_EQ(score.GetPartCount(), 0);
    }
}

// Cuts the file at 6, 13, 20 bytes and so on; the odd step lands on even and odd offsets alike, so
// a cut can fall inside a field as well as between two. The full size is left out, because there
// the conversion succeeds.
TEST_F(ENFOldReaderStaffBlockTest, TruncatedFilesFailCleanly)
{
    for (std::size_t size = 6; size < m_bytes.size(); size += 7) {
        const std::vector<BYTE> cut(m_bytes.begin(), m_bytes.begin() + static_cast<std::ptrdiff_t>(size));
        CScore score;
        EXPECT_FALSE(ConvertOldFile(score, cut)) << size;
    }
}

} // namespace
} // namespace ov
