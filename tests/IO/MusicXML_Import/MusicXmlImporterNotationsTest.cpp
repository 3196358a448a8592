// Notations and directions: articulations, ornaments (trills with and
// without their wavy lines, turns and mordents), slurs across notes and
// staves, wedges, dynamics, pedals, metronome marks and tempo words, and
// the two errors the import logs.

#include "IO/MusicXML_Import/MusicXmlImporter.h"

#include "IO/MusicXML_Import/MusicXmlTestSupport.h"
#include "MIDI/Events/MidiNote.h"
#include "MIDI/MidiModelTestSupport.h"
#include "MIDI/MidiModelWalk.h"
#include "Score/Chunks/Marks/DynaSymbolChunk.h"
#include "Score/Chunks/Marks/PedalChunk.h"
#include "Score/Chunks/Marks/TempoMarkChunk.h"
#include "Score/Chunks/Marks/TempoSymbolChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Spans/Arcs/SlurChunkData.h"
#include "Score/Spans/TrillChunkData.h"

#include <QtCore/QStringList>

#include <map>
#include <string>
#include <vector>

namespace ov::test {
namespace {

// Feeds small MusicXML strings through the importer and checks which marks end up on which stems
// and measures of the score. Each test builds note and direction elements, puts them into a
// one-part score with ImportMeasures, then reads the result back either by stem with StemAt or by
// chunk kind with Chunks. Meanwhile a Qt message handler, installed for the length of each test,
// gathers critical messages so that tests can also check what the import logs. Tests that import
// several times call Reset before each import.
class MusicXmlImporterNotationsTest : public MusicXmlImportFixture {
protected:
    // The message list outlives a single test, so it is emptied before the handler goes in;
    // otherwise a message logged by one test could satisfy the next one's check.
    void SetUp() override
    {
        Messages().clear();
        // Qt takes a plain function pointer here, so the lambda can capture nothing and reaches
        // the list through the static Messages(). Messages below or above critical are dropped
        // while it is installed, not passed on to the previous handler.
        m_previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtCriticalMsg)
                Messages() << text;
        });
    }
    // GoogleTest runs this after a failed ASSERT too, so the handler never stays installed beyond
    // its test.
    void TearDown() override { qInstallMessageHandler(m_previous); }

    // The list is a function-local static because the capture-less message handler has no fixture
    // object to store into.
    static QStringList& Messages()
    {
        static QStringList messages;
        return messages;
    }

    // Puts the attributes in front of the first measure's content, so the list must hold at least
    // one measure. With two divisions to the quarter, a duration of 2 is a quarter, 4 a half and 8
    // a full 4/4 measure; the durations in the tests below rely on that. The staves text goes
    // unchanged into the staves element.
    bool ImportMeasures(const std::vector<std::string>& measures, const std::string& staves = "1")
    {
        std::vector<std::string> all = measures;
        all.front() = "<attributes><divisions>2</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
                      "<staves>"
                      + staves + "</staves><clef><sign>G</sign><line>2</line></clef></attributes>" + all.front();
        return Import(OnePartScore(all));
    }

    // Walks the measure's chunks of one kind in the order the measure holds them, which is why
    // tests may take the first entry as the earliest mark. An absent kind gives an empty list, not
    // an error.
    static std::vector<CChunk*> Chunks(const CMeasure& measure, DWORD kind)
    {
        std::vector<CChunk*> chunks;
        for (CChunk* chunk = measure.FindChunkByKind(kind); chunk != nullptr; chunk = measure.FindNextChunk(chunk, kind))
            chunks.push_back(chunk);
        return chunks;
    }

    // The index counts the measure's columns, not its notes: a chord takes one index and a grace
    // note in a column of its own would take another. Only voice slot 0 is looked at. The result
    // is null past the last column, and also when the slot is empty or holds something other than
    // a stem, so callers check it before use.
    CStemChunk* StemAt(int staff, int column, int index) const
    {
        const std::vector<CVerticalEventChunk*> events = Events(*MeasureAt(staff, column));
        return index < static_cast<int>(events.size()) ? dynamic_cast<CStemChunk*>(events[index]->GetVoiceChunk(0))
                                                       : nullptr;
    }

    // The handler that was active before SetUp, handed back by TearDown.
    QtMessageHandler m_previous = nullptr;
};

// A C5 quarter for two divisions per quarter. Empty notations leave the element out altogether, so
// the plain note carries none at all. The extra text lands between the duration and the type,
// which is where the staff tests put voice and staff.
std::string NotationsNote(const std::string& notations = "", const std::string& extra = "")
{
    return "<note><pitch><step>C</step><octave>5</octave></pitch><duration>2</duration>" + extra
           + "<type>quarter</type>" + (notations.empty() ? "" : "<notations>" + notations + "</notations>")
           + "</note>";
}

// A direction takes up no time, so its mark applies at the place reached by the notes, forwards
// and backups written before it.
std::string TypedDirection(const std::string& type, const std::string& extra = "")
{
    return "<direction><direction-type>" + type + "</direction-type>" + extra + "</direction>";
}

// An articulation's entry is 1 when it stands below, -1 when above and 0 when absent. The staccato
// gives no placement and counts as above. The staccatissimo must not show up as a tenuto, whose
// entry stays 0.
TEST_F(MusicXmlImporterNotationsTest, ArticulationsKeepTheirSide)
{
    ASSERT_TRUE(ImportMeasures({ NotationsNote("<articulations><accent placement=\"below\"/><staccato/>"
                                      "<staccatissimo/></articulations>") }));
    CStemChunk* stem = StemAt(0, 0, 0);
    ASSERT_NE(stem, nullptr);
    EXPECT_EQ(stem->GetArticulations()[CArticulationSet::kAccent], 1) << "below";
    EXPECT_EQ(stem->GetArticulations()[CArticulationSet::kStaccato], -1) << "above";
    EXPECT_EQ(stem->GetArticulations()[CArticulationSet::kTenuto], 0);
}

// C5 (key 72) trilled with the D sharp above it (key 75): the trill plays
// the quarter as the two keys taking turns, as a recognised trill plays.
TEST_F(MusicXmlImporterNotationsTest, ATrillSignTrillsItsNoteWithTheUpperNotesAccidental)
{
    // Only the first note carries the sign. The plain second note shows that the trill ends with
    // its own stem, and supplies the one extra C5 that the count of sounding keys below expects.
    ASSERT_TRUE(ImportMeasures({ NotationsNote("<ornaments><trill-mark/><accidental-mark placement=\"above\">"
                                               "sharp</accidental-mark></ornaments>")
                                 + NotationsNote() }));
    CStemChunk* trilled = StemAt(0, 0, 0);
    CStemChunk* next = StemAt(0, 0, 1);
    ASSERT_TRUE(trilled != nullptr && next != nullptr);
    ASSERT_EQ(trilled->GetTrillCount(), 1);
    const CTrillChunkData* trill = trilled->GetTrill(0);
    EXPECT_EQ(trill->GetStems(), std::vector<CStemChunk*>{ trilled });
    EXPECT_EQ(trill->GetAccidental(), CTrillChunkData::kSharp);
    EXPECT_EQ(next->GetTrillCount(), 0);

    // How the trill sounds can only be seen in the MIDI events the score generates, so the score
    // is linked to a model and its notes are counted by key.
    FakeMidiDocument midiDocument;
    CMidi model(&midiDocument);
    Score().LinkMidi(model, true);
    std::map<int, int> keys;
    ForEachModelEvent(model, [&keys](int, const CMidiTrackEvent& event) {
        // The model also holds events that are not notes; the cast to a note passes over them.
        if (const auto* note = dynamic_cast<const CMidiNote*>(&event))
            ++keys[note->GetPitch()];
    });
    EXPECT_GT(keys[75], 0) << "the upper note sounds";
    // Key and upper key are struck equally often within the trill, and the following C5 adds one
    // more: if the trill plays four of each, key 72 counts 5 and key 75 counts 4.
    EXPECT_EQ(keys[72], keys[75] + 1) << "the trill takes turns from its note; the next note is plain";
}

// The line numbered 1 runs from the sign on the last quarter of the first
// measure over the barline to the second quarter of the next; the line
// numbered 2, never stopped, leaves its trill on the stem of its sign. A
// chord whose heads each carry the sign and a line has one trill.
TEST_F(MusicXmlImporterNotationsTest, AWavyLineCarriesTheTrillOverTheStemsItsNumberSpans)
{
    const std::string start = "<ornaments><trill-mark/><wavy-line type=\"start\" number=\"1\"/></ornaments>";
    // A second head for the same stem, with the same sign and the same line number. It must
    // neither open a second trill nor cut short the line begun by the first head.
    const std::string chordHead = "<note><chord/><pitch><step>E</step><octave>5</octave></pitch><duration>2</duration>"
                                  "<type>quarter</type><notations>" + start + "</notations></note>";
    // In columns, the sign is at index 3 of the first measure; the second measure has the continue
    // at 0, the stop at 1, a plain note at 2 and the unstopped line numbered 2 at 3.
    ASSERT_TRUE(ImportMeasures(
        { NotationsNote() + NotationsNote() + NotationsNote() + NotationsNote(start) + chordHead,
          NotationsNote("<ornaments><wavy-line type=\"continue\" number=\"1\"/></ornaments>")
              + NotationsNote("<ornaments><wavy-line type=\"stop\" number=\"1\"/></ornaments>") + NotationsNote()
              + NotationsNote("<ornaments><trill-mark/><wavy-line type=\"start\" number=\"2\"/></ornaments>") }));
    CStemChunk* first = StemAt(0, 0, 3);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetNoteCount(), 2);
    ASSERT_EQ(first->GetTrillCount(), 1);
    // The stem bearing the stop still belongs to the trill, so the list is the start, the continue
    // and the stop, in playing order and across the barline.
    EXPECT_EQ(first->GetTrill(0)->GetStems(), (std::vector<CStemChunk*>{ first, StemAt(0, 1, 0), StemAt(0, 1, 1) }));
    EXPECT_EQ(first->GetTrill(0)->GetAccidental(), 0);
    // The neighbours on either side of the span stay free of it: the quarter before the sign and
    // the quarter after the stop.
    EXPECT_EQ(StemAt(0, 0, 2)->GetTrillCount(), 0);
    EXPECT_EQ(StemAt(0, 1, 2)->GetTrillCount(), 0);
    CStemChunk* last = StemAt(0, 1, 3);
    ASSERT_EQ(last->GetTrillCount(), 1);
    EXPECT_EQ(last->GetTrill(0)->GetStems(), std::vector<CStemChunk*>{ last });
}

// Turns and mordents keep their side and the accidentals of the notes
// they reach: a turn's by the accidental-mark's placement, an inverted
// mordent's for its upper note, a mordent's for its lower one, in the
// bytes the stem's articulation record keeps them in.
TEST_F(MusicXmlImporterNotationsTest, TurnsAndMordentsKeepTheirSideAndAccidentals)
{
    // One ornaments element and what the stem should record. The three ornament fields use the
    // articulation signs, -1 above, 1 below and 0 absent; upper and lower are the accidental
    // bytes, 0 for none.
    struct TCase {
        std::string ornaments;
        int turn;
        int invertedMordent;
        int mordent;
        int upper;
        int lower;
    };
    // In the first case the two marks differ only in placement, so the sharp goes to the upper
    // byte and the flat to the lower. In the second neither element gives one: the turn stands
    // above and its mark counts as the upper note's. For mordents the kind of ornament decides
    // instead, the inverted one filling the upper byte and the plain one the lower.
    const TCase cases[] = {
        { "<turn placement=\"below\"/><accidental-mark placement=\"above\">sharp</accidental-mark>"
          "<accidental-mark placement=\"below\">flat</accidental-mark>",
          1, 0, 0, 0x80, 0x20 },
        { "<turn/><accidental-mark>double-sharp</accidental-mark>", -1, 0, 0, 0xC0, 0 },
        { "<inverted-mordent placement=\"above\"/><accidental-mark>natural</accidental-mark>", 0, -1, 0, 0x08, 0 },
        { "<mordent placement=\"below\"/><accidental-mark>flat-flat</accidental-mark>", 0, 0, 1, 0, 0x30 },
        // The trill's accidental is the trill's; a mark after no ornament
        // belongs to none.
        { "<trill-mark/><accidental-mark>flat</accidental-mark><mordent/>", 0, 0, -1, 0, 0 },
        { "<shake/><accidental-mark>sharp</accidental-mark><inverted-mordent/>", 0, -1, 0, 0, 0 },
    };
    for (const TCase& c : cases) {
        Reset();
        ASSERT_TRUE(ImportMeasures({ NotationsNote("<ornaments>" + c.ornaments + "</ornaments>") })) << c.ornaments;
        CStemChunk* stem = StemAt(0, 0, 0);
        ASSERT_NE(stem, nullptr) << c.ornaments;
        const CArticulationSet& marks = stem->GetArticulations();
        EXPECT_EQ(marks[CArticulationSet::kTurn], c.turn) << c.ornaments;
        EXPECT_EQ(marks[CArticulationSet::kInvertedMordent], c.invertedMordent) << c.ornaments;
        EXPECT_EQ(marks[CArticulationSet::kMordent], c.mordent) << c.ornaments;
        // The cast keeps values with the top bit set comparable with the expected int: a byte of
        // 0x80 held as a signed char would read as -128, not 128.
        EXPECT_EQ(static_cast<unsigned char>(marks[CArticulationSet::kOrnamentAccidentalAbove]), c.upper) << c.ornaments;
        EXPECT_EQ(static_cast<unsigned char>(marks[CArticulationSet::kOrnamentAccidentalBelow]), c.lower) << c.ornaments;
    }
}

// Slur 1 runs over notes 0 to 2 and slur 2 over notes 1 to 3, so they overlap and only their
// numbers tell which stop belongs to which start. The pair numbered 7 sits on the same notes as
// slur 1 and must leave no trace.
TEST_F(MusicXmlImporterNotationsTest, NumberedSlursOverlapAndSevenIsSkipped)
{
    ASSERT_TRUE(ImportMeasures({ NotationsNote("<slur type=\"start\" number=\"1\"/><slur type=\"start\" number=\"7\"/>")
                                 + NotationsNote("<slur type=\"start\" number=\"2\" placement=\"below\"/>")
                                 + NotationsNote("<slur type=\"stop\" number=\"1\"/><slur type=\"stop\" number=\"7\"/>")
                                 + NotationsNote("<slur type=\"stop\" number=\"2\"/>") }));
    CStemChunk* first = StemAt(0, 0, 0);
    CStemChunk* second = StemAt(0, 0, 1);
    CStemChunk* last = StemAt(0, 0, 3);
    ASSERT_TRUE(first != nullptr && second != nullptr && last != nullptr);
    // One slur only: the start numbered 7 on this same note added nothing.
    EXPECT_EQ(first->GetSlurCount(), 1);
    // A stem knows the slurs that pass over it as well as those that begin or end there. Slur 1
    // spans the second note and slur 2 starts on it, hence two.
    EXPECT_EQ(second->GetSlurCount(), 2);
    ASSERT_EQ(last->GetSlurCount(), 1);
    // Placement travels with the number: the slur ending on the last note is number 2, written
    // below, while number 1 gave no placement and is not below.
    EXPECT_TRUE(last->GetSlur(0)->IsBelow());
    EXPECT_FALSE(first->GetSlur(0)->IsBelow());
}

TEST_F(MusicXmlImporterNotationsTest, ASlurFromTheUpperToTheLowerStaffEndsInTheUpperStaff)
{
    // The backup of 2 returns to the start of the measure, so the lower staff has notes at its
    // first and second quarter. The stop is on the second, a place where the upper staff has no
    // note.
    ASSERT_TRUE(ImportMeasures({ NotationsNote("<slur type=\"start\"/>", "<voice>1</voice><staff>1</staff>")
                                 + "<backup><duration>2</duration></backup>"
                                 + NotationsNote("", "<voice>5</voice><staff>2</staff>")
                                 + NotationsNote("<slur type=\"stop\"/>", "<voice>5</voice><staff>2</staff>") },
                               "2"));
    const std::vector<CChunk*> starts = Chunks(*MeasureAt(0, 0), MakeKind("slu["));
    const std::vector<CChunk*> ends = Chunks(*MeasureAt(0, 0), MakeKind("slu]"));
    ASSERT_EQ(starts.size(), 1U);
    ASSERT_EQ(ends.size(), 1U);
    // The end is kept in the staff where the slur began, so the lower staff holds none even though
    // the stop note lies there.
    EXPECT_TRUE(Chunks(*MeasureAt(1, 0), MakeKind("slu]")).empty());
    // The slur ends right after the stop note's place in the upper staff,
    // past its only note.
    const std::vector<CVerticalEventChunk*> upper = Events(*MeasureAt(0, 0));
    ASSERT_EQ(upper.size(), 1U);
    EXPECT_GT(dynamic_cast<CMeasureChunk*>(ends.front())->GetPosition(), upper.front()->GetPosition());
}

TEST_F(MusicXmlImporterNotationsTest, AWedgeRunsFromItsStartToItsStopInTheNextMeasure)
{
    // The second measure is a half of silence, the stop, and another half, which puts the stop
    // exactly in the middle with no note to attach to. The third measure stops a wedge number that
    // was never started.
    ASSERT_TRUE(ImportMeasures({ TypedDirection("<wedge type=\"crescendo\"/>") + NotationsNote(),
                                 "<forward><duration>4</duration></forward>" + TypedDirection("<wedge type=\"stop\"/>")
                                     + "<forward><duration>4</duration></forward>",
                                 TypedDirection("<wedge type=\"stop\" number=\"3\"/>") }));
    const std::vector<CChunk*> starts = Chunks(*MeasureAt(0, 0), MakeKind("dyn["));
    const std::vector<CChunk*> ends = Chunks(*MeasureAt(0, 1), MakeKind("dyn]"));
    ASSERT_EQ(starts.size(), 1U);
    ASSERT_EQ(ends.size(), 1U);
    // Just before the first note; in the middle of the second measure.
    const std::vector<CVerticalEventChunk*> events = Events(*MeasureAt(0, 0));
    ASSERT_EQ(events.size(), 1U);
    // Strictly less: the wedge start has a place of its own in front of the note, not the note's
    // own position.
    EXPECT_LT(dynamic_cast<CMeasureChunk*>(starts.front())->GetPosition(), events.front()->GetPosition());
    const int end = dynamic_cast<CMeasureChunk*>(ends.front())->GetPosition();
    // The end must lie inside the measure, neither on its opening edge nor at kMeasureUnits, where
    // the measure ends.
    EXPECT_GT(end, 0);
    EXPECT_LT(end, CMusicXmlImporter::kMeasureUnits);
    // A stop without an open wedge of its number is passed over and creates no end chunk.
    EXPECT_TRUE(Chunks(*MeasureAt(0, 2), MakeKind("dyn]")).empty());
}

TEST_F(MusicXmlImporterNotationsTest, KnownDynamicsBecomeSymbolsAndOthersAreSkipped)
{
    ASSERT_TRUE(ImportMeasures({ NotationsNote() + TypedDirection("<dynamics><mf/></dynamics>")
                                 + TypedDirection("<dynamics><sfz/></dynamics>") + NotationsNote() }));
    // Symbols have a kind of their own, apart from the wedge kinds used above. Two dynamics were
    // written but only the mf yields a chunk; the sfz is left out.
    const std::vector<CChunk*> symbols = Chunks(*MeasureAt(0, 0), MakeKind("dyns"));
    ASSERT_EQ(symbols.size(), 1U);
    const auto* symbol = dynamic_cast<CDynaSymbolChunk*>(symbols.front());
    ASSERT_NE(symbol, nullptr);
    // The stored type that stands for mf.
    EXPECT_EQ(symbol->GetType(), 7);
    // Just before the note that follows it.
    const std::vector<CVerticalEventChunk*> events = Events(*MeasureAt(0, 0));
    ASSERT_EQ(events.size(), 2U);
    EXPECT_GT(symbol->GetPosition(), events[0]->GetPosition());
    EXPECT_LT(symbol->GetPosition(), events[1]->GetPosition());
}

TEST_F(MusicXmlImporterNotationsTest, DynamicsPlacedBelowStandBelowTheStaff)
{
    // Above by default, two spaces over the top line; below as far under the
    // bottom line, from the direction's placement or the element's own.
    constexpr int kAbove = 0x8800C00;
    constexpr int kBelow = 0x87FFC00;
    // Three routes to a side: a placement on the direction, no placement at all, and a placement
    // on a dynamics element inside a note's notations. The third applies to the note that carries
    // it and needs no direction.
    ASSERT_TRUE(ImportMeasures({ "<direction placement=\"below\"><direction-type><dynamics><f/></dynamics>"
                                 "</direction-type></direction>"
                                 + NotationsNote() + TypedDirection("<dynamics><p/></dynamics>") + NotationsNote()
                                 + NotationsNote("<dynamics placement=\"below\"><mf/></dynamics>") }));
    std::vector<int> pitches;
    // Chunks come in measure order, so the pitches line up with the f, p and mf as written.
    for (const CChunk* symbol : Chunks(*MeasureAt(0, 0), MakeKind("dyns")))
        pitches.push_back(dynamic_cast<const CDynaSymbolChunk*>(symbol)->GetPitch());
    EXPECT_EQ(pitches, (std::vector<int>{ kBelow, kAbove, kBelow }));
}

TEST_F(MusicXmlImporterNotationsTest, MetronomeMarksAreKeptInRangeAndBadNumbersLogged)
{
    // A metronome element and the mark it should give. The unit is a code, 3 for a half and 4 for
    // a quarter; logged tells whether the conversion message is expected.
    struct TCase
    {
        std::string metronome;
        int unit;
        int dots;
        int beatsPerMinute;
        bool logged;
    };
    // Tempos are held between 30 and 200: 250 becomes 200 and 12 becomes 30. A tempo that is no
    // number still makes a mark, at 120, and is logged.
    const TCase cases[] = {
        { "<beat-unit>half</beat-unit><beat-unit-dot/><per-minute>60</per-minute>", 3, 1, 60, false },
        { "<beat-unit>quarter</beat-unit><per-minute>250</per-minute>", 4, 0, 200, false },
        { "<beat-unit>quarter</beat-unit><per-minute>12</per-minute>", 4, 0, 30, false },
        { "<beat-unit>quarter</beat-unit><per-minute>fast</per-minute>", 4, 0, 120, true },
    };
    for (const TCase& c : cases) {
        Reset();
        // Messages pile up within a test, so without this a message from one case would still be
        // there for the cases after it.
        Messages().clear();
        ASSERT_TRUE(ImportMeasures({ TypedDirection("<metronome>" + c.metronome + "</metronome>") }));
        const std::vector<CChunk*> marks = Chunks(*MeasureAt(0, 0), MakeKind("temk"));
        ASSERT_EQ(marks.size(), 1U) << c.metronome;
        int unit = 0;
        int dots = 0;
        int beatsPerMinute = 0;
        dynamic_cast<CTempoMarkChunk*>(marks.front())->GetTempoMark(unit, dots, beatsPerMinute);
        EXPECT_EQ(unit, c.unit) << c.metronome;
        EXPECT_EQ(dots, c.dots) << c.metronome;
        EXPECT_EQ(beatsPerMinute, c.beatsPerMinute) << c.metronome;
        // The list is searched for an entry equal to the whole text, so wording and letter case
        // matter. This message spells MusicXml differently from the tempo word messages checked
        // further down.
        EXPECT_EQ(Messages().contains("MusicXml import: cannot convert fast to tempo value"), c.logged);
    }
}

// A file may state the opening tempo over a pickup and again over the first
// full measure, or twice at one place (as the Joplin rag of the corpus
// does); the page shows it once. A changed tempo, or the same tempo two
// measures on, is a mark of its own.
TEST_F(MusicXmlImporterNotationsTest, RestatedMetronomeMarksAreMadeOnce)
{
    // Builds a mark from its beat unit and tempo alone, since both decide whether a later mark is
    // a repeat.
    const auto mark = [](const std::string& unit, const std::string& perMinute) {
        return TypedDirection("<metronome><beat-unit>" + unit + "</beat-unit><per-minute>" + perMinute
                              + "</per-minute></metronome>");
    };
    const std::string quarter100 = mark("quarter", "100");
    const std::string quarter80 = mark("quarter", "80");
    const std::string half100 = mark("half", "100");
    const std::string rest = "<note><rest/><duration>8</duration></note>";
    // By measure: quarter = 100 opens; the next measure states it twice more after a beat; half =
    // 100 has the same number but another unit; quarter = 80 is a change; then a measure with no
    // mark; then quarter = 80 again, two measures after its last statement.
    ASSERT_TRUE(ImportMeasures({ quarter100 + rest, NotationsNote() + quarter100 + quarter100, half100 + rest,
                                 quarter80 + rest, rest, quarter80 + rest }));
    // Marks kept in each measure: both restatements in the second vanish, while the last 80 counts
    // afresh because a whole measure lies between.
    const int expected[] = { 1, 0, 1, 1, 0, 1 };
    for (int column = 0; column < 6; ++column)
        EXPECT_EQ(Chunks(*MeasureAt(0, column), MakeKind("temk")).size(), static_cast<std::size_t>(expected[column]))
            << "measure " << column;
}

// Words are matched with their capital letter: Allegro becomes a tempo symbol of type 5, while
// allegro is refused just like dolce. A refused word leaves a message and no chunk.
TEST_F(MusicXmlImporterNotationsTest, OnlyTempoWordsAreImported)
{
    ASSERT_TRUE(ImportMeasures({ TypedDirection("<words>Allegro</words>") + TypedDirection("<words>allegro</words>")
                                 + TypedDirection("<words>dolce</words>") }));
    const std::vector<CChunk*> words = Chunks(*MeasureAt(0, 0), MakeKind("temp"));
    ASSERT_EQ(words.size(), 1U);
    EXPECT_EQ(dynamic_cast<CTempoSymbolChunk*>(words.front())->GetType(), 5);
    EXPECT_TRUE(Messages().contains("MusicXML import: invalid Tempo Symbol word allegro"));
    EXPECT_TRUE(Messages().contains("MusicXML import: invalid Tempo Symbol word dolce"));
}

// A pedal element without a type makes no chunk. Of the other two, the change is recorded as a
// press and the stop as a release, so three elements give two chunks.
TEST_F(MusicXmlImporterNotationsTest, PedalsNeedAttributes)
{
    ASSERT_TRUE(ImportMeasures({ TypedDirection("<pedal/>") + TypedDirection("<pedal type=\"change\"/>")
                                 + "<forward><duration>2</duration></forward>"
                                 + TypedDirection("<pedal type=\"stop\"/>") }));
    const std::vector<CChunk*> pedals = Chunks(*MeasureAt(0, 0), MakeKind("pedl"));
    ASSERT_EQ(pedals.size(), 2U);
    EXPECT_TRUE(dynamic_cast<CPedalChunk*>(pedals[0])->IsPress());
    EXPECT_FALSE(dynamic_cast<CPedalChunk*>(pedals[1])->IsPress());
}

// The first part opens a wedge and a slur and never closes them; the second part only has the
// stops. Open starts held over from one part to the next would pair up here and make a slur and a
// wedge running between parts.
TEST_F(MusicXmlImporterNotationsTest, SlurAndWedgeSlotsStartEmptyInEveryPart)
{
    // Written out in full because the test needs two parts, which the one-part helper used
    // elsewhere cannot give.
    const QByteArray xml =
        "<?xml version=\"1.0\"?><score-partwise><part-list><score-part id=\"P1\"><part-name>A</part-name>"
        "</score-part><score-part id=\"P2\"><part-name>B</part-name></score-part></part-list>"
        "<part id=\"P1\"><measure number=\"1\"><attributes><divisions>2</divisions></attributes>"
        "<direction><direction-type><wedge type=\"crescendo\"/></direction-type></direction>"
        "<note><pitch><step>C</step><octave>5</octave></pitch><duration>2</duration><notations>"
        "<slur type=\"start\"/></notations></note></measure></part>"
        "<part id=\"P2\"><measure number=\"1\"><attributes><divisions>2</divisions></attributes>"
        "<note><pitch><step>C</step><octave>5</octave></pitch><duration>2</duration><notations>"
        "<slur type=\"stop\"/></notations></note>"
        "<direction><direction-type><wedge type=\"stop\"/></direction-type></direction></measure></part>"
        "</score-partwise>";
    ASSERT_TRUE(Import(xml));
    // Each part has a single staff, so staff 0 is the first part and staff 1 the second. A start
    // that is never closed leaves no start chunk behind either.
    for (int staff = 0; staff < 2; ++staff) {
        EXPECT_TRUE(Chunks(*MeasureAt(staff, 0), MakeKind("slu[")).empty()) << staff;
        EXPECT_TRUE(Chunks(*MeasureAt(staff, 0), MakeKind("dyn[")).empty()) << staff;
    }
}

} // namespace
} // namespace ov::test
