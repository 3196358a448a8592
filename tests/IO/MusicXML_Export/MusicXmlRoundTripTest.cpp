// Import, export, import again: every file of both corpus folders comes back
// with the same notes staff by staff (written pitch, onset and length), and
// the file the export wrote loads; scores built in code come back with what
// the import reads (marks, spans, ornaments).

#include "IO/MusicXML_Export/MusicXmlExporter.h"

#include "IO/MusicXML_Export/ExportMusicXmlTask.h"
#include "IO/MusicXML_Export/MusicXmlExportTestSupport.h"
#include "Score/HeadlessScoreDocument.h"
#include "IO/MusicXML_Import/MusicXmlImport.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/Marks/DynaSymbolChunk.h"
#include "Score/Chunks/Marks/PedalChunk.h"
#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Chunks/Marks/TempoMarkChunk.h"
#include "Score/Chunks/Marks/TempoSymbolChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/Format/ScoreKind.h"
#include "Score/Spans/Beams/BeamChunkData.h"
#include "Score/Spans/Dynamics/DynamicCommonChunkData.h"
#include "Score/Spans/Arcs/SlurChunkData.h"
#include "Score/Spans/TrillChunkData.h"
#include "Score/Spans/TupletChunkData.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Parts/DrumMap.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/SystemManager.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace ov {
namespace {

// One head as the comparison sees it: where it starts (column, ticks at
// 43008 a quarter from the measure's start, -1 in a grace column), how
// long its chord lasts and how it is written (the diatonic step and
// alteration, or the staff step under a percussion clef).
struct THead
{
    // The measure's index in the staff, counted from zero; the printed form adds one, so column 0
    // reads "measure 1".
    int column = 0;
    int ticks = 0;
    // Taken from the stem, so every head of a chord carries the same length. At 43008 a quarter,
    // an eighth is 21504 and a triplet eighth 14336.
    int length = 0;
    int step = 0;
    int alteration = 0;

    // All five fields have to agree. Comparing whole lists of heads with EXPECT_EQ rests on this
    // operator too, so a new field must be added here to count.
    bool operator==(const THead& other) const
    {
        return std::tie(column, ticks, length, step, alteration)
               == std::tie(other.column, other.ticks, other.length, other.step, other.alteration);
    }
};

// GoogleTest finds this by argument lookup and uses it to print heads in a failed comparison,
// which is why it stands in the same namespace as THead.
std::ostream& operator<<(std::ostream& out, const THead& head)
{
    return out << "measure " << head.column + 1 << " tick " << head.ticks << " length " << head.length << " step "
               << head.step << " alteration " << head.alteration;
}

// The heads of every staff of the score's first part, staff by staff, in
// column and list order. The written pitches are brought up to date first.
std::vector<std::vector<THead>> Heads(CScore& score)
{
    // This is why the score is taken by non-const reference. The cached step and alteration read
    // below are only as good as this call, and callers that export afterwards profit from it as
    // well.
    PrepareMusicXmlExport(score);
    std::vector<std::vector<THead>> staves;
    const CSystemManager* grid = score.GetPart(0)->GetSystemManager();
    for (int row = 0; row < grid->GetStaffCount(); ++row) {
        const CStaff* staff = grid->GetStaff(row);
        // A staff without notes still gets its empty list, so the index in the result is the
        // staff's row. The reference holds only until the next emplace_back, which comes with the
        // next row.
        std::vector<THead>& heads = staves.emplace_back();
        std::vector<CVerticalEventChunk*> events;
        for (int column = 0; column < staff->GetMeasureCount(); ++column) {
            // One vector serves all the measures of the staff; emptying it keeps heads of earlier
            // measures from being listed again under this column.
            events.clear();
            staff->GetMeasure(column)->CollectVerticalEvents(events);
            for (const CVerticalEventChunk* event : events) {
                for (int slot = 0; slot < CVerticalEventChunk::kVoiceCount; ++slot) {
                    // The cast gives null for an empty voice and for a rest alike, and the loop
                    // condition below then skips the slot. Rests are therefore not compared by
                    // this list.
                    const auto* stem = dynamic_cast<const CStemChunk*>(event->GetVoiceChunk(slot));
                    for (int index = 0; stem != nullptr && index < stem->GetNoteCount(); ++index) {
                        const CNoteChunk* note = stem->GetNoteHead(index);
                        // Under a percussion clef the place on the staff is what counts, so the
                        // staff step stands in for the diatonic step and the alteration is fixed
                        // at 0.
                        const bool percussion = note->GetClefKindInForce() == CClefChunk::kPercussion;
                        heads.push_back({ column, event->GetTimeOffset(), stem->GetDurationTicks(true),
                                          percussion ? note->GetStaffStep() : note->GetCachedStep(),
                                          percussion ? 0 : note->GetCachedAlteration() });
                    }
                }
            }
        }
    }
    return staves;
}

// A corpus file: its folder and name.
struct TCorpusFile
{
    const char* folder;
    const char* name;
};

// GoogleTest prints the parameter of a failed case with this, so the report shows the file's name
// rather than raw bytes.
std::ostream& operator<<(std::ostream& out, const TCorpusFile& file)
{
    return out << file.name;
}

// The fixture needs no state of its own; it only binds the parameter type, and each case reads its
// file through GetParam().
class MusicXmlRoundTripTest : public ::testing::TestWithParam<TCorpusFile> {};

// Compares two imports with each other, not with a stored expectation: what the first import makes
// of the file is the measure, and the export and second import have to reproduce it.
TEST_P(MusicXmlRoundTripTest, NotesComeBackAsTheyWere)
{
    const CString source(QDir(GetParam().folder).filePath(GetParam().name));
    CScore first;
    CHeadlessScoreDocument firstDocument;
    CString error;
    ASSERT_TRUE(ImportMusicXml(first, firstDocument, source, &error)) << error.ToStdString();
    // Taken before the export for two reasons: the list is a copy that nothing later can change,
    // and Heads also prepares the score that the exporter is about to write.
    const std::vector<std::vector<THead>> before = Heads(first);

    // The folder gets a unique name and is removed with its contents when the test ends, so cases
    // running side by side don't overwrite each other's again.xml.
    QTemporaryDir folder;
    const QString path = folder.filePath("again.xml");
    test::FakeProgress progress(-1);
    CMusicXmlExporter exporter(CString(path), &first);
    ASSERT_TRUE(exporter.Export(progress, 0));

    CScore second;
    CHeadlessScoreDocument secondDocument;
    ASSERT_TRUE(ImportMusicXml(second, secondDocument, CString(path), &error)) << error.ToStdString();
    const std::vector<std::vector<THead>> after = Heads(second);
    // The loop below runs over the staves of the first list and indexes the second with the same
    // number, so the test has to stop here if the counts differ.
    ASSERT_EQ(after.size(), before.size());
    for (size_t staff = 0; staff < before.size(); ++staff) {
        // Adds the staff, counted from one, to every failure message inside this pass of the loop.
        SCOPED_TRACE("staff " + std::to_string(staff + 1));
        ASSERT_EQ(after[staff].size(), before[staff].size());
        for (size_t index = 0; index < before[staff].size(); ++index) {
            // Stops at the first head that differs, because one lost or moved head would usually
            // make the later ones differ too. The head number in the message counts from zero.
            ASSERT_EQ(after[staff][index], before[staff][index]) << "head " << index;
        }
    }
}

// Each row becomes a test of its own. Names must end in a four-character extension such as ".xml",
// and they must stay distinct across both folders once punctuation is turned into underscores,
// because the test name leaves out the folder.
const TCorpusFile kCorpusFiles[] = {
    { OV_MUSICXML_CORPUS, "bach_bwv1.6.xml" },
    { OV_MUSICXML_CORPUS, "bach_bwv121.6.xml" },
    { OV_MUSICXML_CORPUS, "bach_bwv149.7.xml" },
    { OV_MUSICXML_CORPUS, "bach_bwv174.5.xml" },
    { OV_MUSICXML_CORPUS, "bach_bwv227.1.xml" },
    { OV_MUSICXML_CORPUS, "bach_bwv245.14.xml" },
    { OV_MUSICXML_CORPUS, "bach_bwv25.6.xml" },
    { OV_MUSICXML_CORPUS, "bach_bwv46.6.xml" },
    { OV_MUSICXML_CORPUS, "bach_bwv72.6.xml" },
    { OV_MUSICXML_CORPUS, "bach_bwv94.8.xml" },
    { OV_MUSICXML_CORPUS, "beethoven_opus18no1_movement3.xml" },
    { OV_MUSICXML_CORPUS, "demos_drum_sample.xml" },
    { OV_MUSICXML_CORPUS, "demos_multiple-verses.xml" },
    { OV_MUSICXML_CORPUS, "demos_nested_tuplet_finale_test.xml" },
    { OV_MUSICXML_CORPUS, "demos_two-voices.xml" },
    { OV_MUSICXML_CORPUS, "demos_voices_with_chords.xml" },
    { OV_MUSICXML_CORPUS, "haydn_opus1no1_movement1.xml" },
    { OV_MUSICXML_CORPUS, "joplin_maple_leaf_rag.xml" },
    { OV_MUSICXML_CORPUS, "leadSheet_fosterBrownHair.xml" },
    { OV_MUSICXML_CORPUS, "monteverdi_madrigal.3.1.xml" },
    { OV_MUSICXML_CORPUS_2, "beach_prayer_of_a_tired_child.xml" },
    { OV_MUSICXML_CORPUS_2, "beethoven_opus18no1_movement4.xml" },
    { OV_MUSICXML_CORPUS_2, "ciconia_quod_jactatur.xml" },
    { OV_MUSICXML_CORPUS_2, "corelli_opus3no1_1grave.xml" },
    { OV_MUSICXML_CORPUS_2, "demos_layoutTestMore.xml" },
    { OV_MUSICXML_CORPUS_2, "demos_nested_tuplet_finale_test2.xml" },
    { OV_MUSICXML_CORPUS_2, "haydn_opus1no1_movement3.xml" },
    { OV_MUSICXML_CORPUS_2, "haydn_opus74no1_movement2.xml" },
    { OV_MUSICXML_CORPUS_2, "lusitano_allor_che_ignuda.xml" },
    { OV_MUSICXML_CORPUS_2, "mozart_k155_movement1.xml" },
    { OV_MUSICXML_CORPUS_2, "mozart_k458_movement2.xml" },
    { OV_MUSICXML_CORPUS_2, "mozart_k545_movement1_exposition.xml" },
    { OV_MUSICXML_CORPUS_2, "schoenberg_opus19_movement2.xml" },
    { OV_MUSICXML_CORPUS_2, "schubert_Lindenbaum.xml" },
    { OV_MUSICXML_CORPUS_2, "schumann_clara_polonaise_op1n1.xml" },
    { OV_MUSICXML_CORPUS_2, "schumann_robert_dichterliebe_no2.xml" },
    { OV_MUSICXML_CORPUS_2, "verdi_laDonnaEMobile.xml" },
    { OV_MUSICXML_CORPUS_2, "weber_concertino_clarinet.xml" },
    { OV_MUSICXML_CORPUS_2, "webern_webern_dormi_jesu_op_16_no_2.xml" },
};

// The lambda makes the last part of the test name from the file name, as GoogleTest allows only
// letters, digits and underscores there: "bach_bwv1.6.xml" becomes "bach_bwv1_6".
INSTANTIATE_TEST_SUITE_P(Corpus, MusicXmlRoundTripTest, ::testing::ValuesIn(kCorpusFiles),
                         [](const ::testing::TestParamInfo<TCorpusFile>& info) {
                             std::string name = info.param.name;
                             // Cuts the last four characters, the ".xml". A name shorter than that
                             // would make the position wrap round and erase throw.
                             name.erase(name.size() - 4);
                             for (char& c : name) {
                                 // The cast is needed because isalnum is undefined for negative
                                 // values, which a plain char can hold for bytes outside ASCII.
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             }
                             return name;
                         });

// What the import reads besides the notes, staff by staff: per measure the
// kinds of the marks in list order with their values.
std::vector<std::string> Marks(const CScore& score)
{
    // The result is one flat list with a text for each measure. The position of a mark is not
    // recorded, only its measure and its place among the other marks there.
    std::vector<std::string> marks;
    const CSystemManager* grid = score.GetPart(0)->GetSystemManager();
    for (int row = 0; row < grid->GetStaffCount(); ++row) {
        const CStaff* staff = grid->GetStaff(row);
        for (int column = 0; column < staff->GetMeasureCount(); ++column) {
            // The prefix is staff and measure, both from zero: "1/0:" opens the text of the second
            // staff's first measure. It makes a mismatch in the flat list easy to place.
            std::string text = std::to_string(row) + "/" + std::to_string(column) + ":";
            for (const CScoreObject* object : staff->GetMeasure(column)->GetChunks()) {
                // Slurs and hairpins are told apart by this code, since their start and end are
                // separate objects in the measure's list; the other marks are recognised by their
                // class.
                const DWORD kind = object->GetKind();
                if (const auto* dynamics = dynamic_cast<const CDynaSymbolChunk*>(object)) {
                    text += " dyns " + std::to_string(dynamics->GetType());
                } else if (const auto* mark = dynamic_cast<const CTempoMarkChunk*>(object)) {
                    // Filled in by GetTempoMark and written as unit, dots and beats, so a dotted
                    // unit at 60 ends in ".1=60".
                    int unit = 0;
                    int dots = 0;
                    int beatsPerMinute = 0;
                    mark->GetTempoMark(unit, dots, beatsPerMinute);
                    text += " temk " + std::to_string(unit) + "." + std::to_string(dots) + "="
                            + std::to_string(beatsPerMinute);
                } else if (const auto* word = dynamic_cast<const CTempoSymbolChunk*>(object)) {
                    text += " temp " + std::to_string(word->GetType());
                } else if (const auto* pedal = dynamic_cast<const CPedalChunk*>(object)) {
                    text += pedal->IsPress() ? " pedal down" : " pedal up";
                } else if (kind == MakeKind("slu[") || kind == MakeKind("slu]")) {
                    // Start and end are listed each for itself. Which end belongs to which start
                    // is not recorded, so swapped partners would not show here.
                    text += kind == MakeKind("slu[") ? " slur start" : " slur end";
                } else if (kind == MakeKind("dyn[") || kind == MakeKind("dyn]")) {
                    text += kind == MakeKind("dyn[") ? " hairpin start" : " hairpin end";
                }
            }
            // Pushed even when no mark was found. A measure that loses its marks then shows as a
            // bare prefix instead of shifting the entries after it.
            marks.push_back(text);
        }
    }
    return marks;
}

// Adds nothing to the export fixture; it gives these tests a suite name of their own while they
// use its score, recorder, folder and building helpers.
class MusicXmlBuiltScoreRoundTripTest : public test::MusicXmlExportFixture {};

TEST_F(MusicXmlBuiltScoreRoundTripTest, EveryKindTheImportReadsComesBack)
{
    CSystemManager& grid = Build(2, 2);
    grid.GetStaff(0)->SetGroupingFlagsDirect(0x300);
    grid.GetStaff(1)->SetGroupingFlagsDirect(0x500);
    // Upper staff: a chord with marks, a tie over the barline, two beamed
    // eighths, a slur, a triplet; two voices in the second measure.
    CStemChunk* chord = Stem(Event(Measure(0, 0), 0x100), 0, test::kQuarter, { test::kE4, test::kG4 });
    // Positions in these measures advance by 0x2000 for a quarter and 0x1000 for an eighth: the
    // chord is at 0x100, this note at 0x2100, and the eighths at 0x4100 and 0x5100.
    CStemChunk* tiedFrom = Note(Measure(0, 0), 0x2100, test::kQuarter, test::kB4);
    CStemChunk* eighth = Note(Measure(0, 0), 0x4100, test::kEighth, test::kG4);
    CStemChunk* next = Note(Measure(0, 0), 0x5100, test::kEighth, test::kE4);
    // Three eighths share the last quarter, at 0x6100, 0x6600 and 0x6B00. With the two quarters
    // and two eighths before them they fill four quarters, provided the tuplet below shortens
    // them.
    std::vector<CStemChunk*> triplet;
    for (int index = 0; index < 3; ++index)
        triplet.push_back(Note(Measure(0, 0), 0x6100 + 0x500 * index, test::kEighth, test::kC4));
    // Both voices start in this one event: a half note in voice 0, and in voice 1 a quarter rest
    // followed by a quarter at 0x2100. The voice 1 note keeps its onset only if the rest's time
    // survives the trip.
    CVerticalEventChunk& second = Event(Measure(0, 1), 0x100);
    CStemChunk* tiedTo = Stem(second, 0, test::kHalf, { test::kB4 });
    ASSERT_NE(CRestChunk::Insert(recorder, second, 1, test::kQuarter), nullptr);
    ASSERT_NE(Stem(Event(Measure(0, 1), 0x2100), 1, test::kQuarter, { test::kC4 }), nullptr);
    ASSERT_TRUE(chord && tiedFrom && eighth && next && tiedTo && triplet.back());
    // Works on a copy, so the chord changes only when ApplyArticulations hands the set back. The
    // values carry a sign, and both signs are used here so that the checks at the end can tell
    // them apart.
    CArticulationSet marks = chord->GetArticulations();
    marks[CArticulationSet::kStaccato] = 1;
    marks[CArticulationSet::kAccent] = -1;
    marks[CArticulationSet::kTenuto] = -1;
    chord->ApplyArticulations(marks);
    // Joins the B4 at the end of the second quarter's chord list to the B4 that opens the next
    // measure, so the tie has to survive a barline.
    ASSERT_NE(tiedFrom->GetNoteHead(0)->CreateTieTo(recorder, *tiedTo->GetNoteHead(0), false), nullptr);
    CBeamChunkData* beam = CBeamChunkData::Create(&recorder, *grid.GetStaff(0));
    ASSERT_TRUE(beam->Associate(recorder, *eighth) && beam->Associate(recorder, *next));
    // The range 0x6080 to 0x7080 encloses all three triplet notes and starts after the second
    // eighth at 0x5100, so nothing else falls into the tuplet.
    CTupletChunkData* tuplet = CTupletChunkData::Create(&recorder, Measure(0, 0), 0x6080, Measure(0, 0), 0x7080);
    ASSERT_TRUE(tuplet != nullptr && tuplet->RecordRatio(recorder, 3, 2, CTupletChunkData::DefaultText(3, 2)));
    // Runs from just before the chord at 0x100 to just past the note at 0x2100. The slur count of
    // the first chord is checked at the end on that ground.
    ASSERT_NE(CSlurChunkData::CreateSlur(recorder, Measure(0, 0), 0x80, Measure(0, 0), 0x2200), nullptr);
    // Lower staff: quarters under a dynamic, a hairpin into the next
    // measure, a pedal down and up, a metronome mark and a tempo word.
    for (int index = 0; index < 4; ++index)
        ASSERT_NE(Note(Measure(1, 0), 0x100 + 0x2000 * index, test::kQuarter, test::kG4), nullptr);
    // The duration code of a whole note, used in the same place as the quarter and half codes of
    // the test support.
    constexpr int kWhole = 2;
    ASSERT_NE(Note(Measure(1, 1), 0x100, kWhole, test::kE4), nullptr);
    ASSERT_NE(CreateDynamicSymbol(recorder, Measure(1, 0), 7, 0x80), nullptr);
    // Starts before the second quarter and ends before the whole note of the next measure, so its
    // two ends lie on different sides of the barline.
    ASSERT_NE(CreateHairpinSpan(recorder, Measure(1, 0), 0x2080, Measure(1, 1), 0x80, 1), nullptr);
    ASSERT_NE(CPedalChunk::Insert(recorder, Measure(1, 0), CPedalChunk::kPress, 0x2080), nullptr);
    // The pedal goes down ahead of the second quarter, at 0x2100, and up ahead of the fourth, at
    // 0x6100.
    ASSERT_NE(CPedalChunk::Insert(recorder, Measure(1, 0), CPedalChunk::kRelease, 0x6080), nullptr);
    CTempoMarkChunk* tempo = CreateTempoMark(recorder, Measure(1, 0), 0x90, recorder.NewId());
    ASSERT_NE(tempo, nullptr);
    // Gives the mark the values that Marks reads back: a half with one dot at 60 beats a minute.
    tempo->Change(recorder, test::kHalf, 1, 60);
    ASSERT_NE(CreateTempoSymbol(recorder, Measure(1, 1), 5, 0x40, recorder.NewId()), nullptr);

    const QString path = Export();
    const std::vector<std::vector<THead>> before = Heads(score);
    // Marks does not prepare the score itself. It is called after Heads for both scores, so the
    // two lists are read in the same state; keep that order.
    const std::vector<std::string> marksBefore = Marks(score);
    CScore again;
    CHeadlessScoreDocument againDocument;
    CString error;
    ASSERT_TRUE(ImportMusicXml(again, againDocument, CString(path), &error)) << error.ToStdString();
    // These two are EXPECT, so a difference in the notes does not hide one in the marks.
    EXPECT_EQ(Heads(again), before);
    EXPECT_EQ(Marks(again), marksBefore);
    const std::vector<CVerticalEventChunk*> events = [&again] {
        std::vector<CVerticalEventChunk*> found;
        again.GetPart(0)->GetSystemManager()->GetStaff(0)->GetMeasure(0)->CollectVerticalEvents(found);
        return found;
    }();
    // Guards the call to front() below, which is undefined on an empty vector.
    ASSERT_FALSE(events.empty());
    const auto* first = dynamic_cast<const CStemChunk*>(events.front()->GetVoiceChunk(0));
    ASSERT_NE(first, nullptr);
    // Articulations appear neither in THead nor in the text of Marks, so they are checked on the
    // chord itself, sign included.
    EXPECT_EQ(first->GetArticulations()[CArticulationSet::kStaccato], 1);
    EXPECT_EQ(first->GetArticulations()[CArticulationSet::kAccent], -1);
    EXPECT_EQ(first->GetArticulations()[CArticulationSet::kTenuto], -1);
    // Marks shows only that a slur starts and ends somewhere in the measure; this shows that it is
    // attached to the first chord.
    EXPECT_EQ(first->GetSlurCount(), 1);
}

// The notations elements of a file in the order written.
std::vector<std::string> NotationsElements(const std::string& xml)
{
    // A plain text search, not an XML parser: it finds only opening tags without attributes and
    // relies on the elements not being nested.
    std::vector<std::string> elements;
    const std::string open = "<notations>";
    const std::string close = "</notations>";
    // Searching on from at + 1 skips the tag just handled and finds the next one.
    for (std::size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at + 1)) {
        const std::size_t end = xml.find(close, at);
        // An element that is never closed ends the search, and those found before it are still
        // returned.
        if (end == std::string::npos)
            break;
        // The length takes in the closing tag of 12 characters: with at 10 and end 50, 52
        // characters are copied.
        elements.push_back(xml.substr(at, end + close.size() - at));
    }
    return elements;
}

// Reads a file without its line ends and tabs, so that elements can be compared as one run of text
// whatever the indentation. Only "\r\n" pairs are removed; a lone "\n" or a space stays.
std::string CompactFile(const QString& path)
{
    QFile file(path);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and can't be used in a
    // function that returns one. If opening fails, the failure is recorded and the text comes back
    // empty.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QByteArray bytes = file.readAll();
    bytes.replace("\r\n", "").replace("\t", "");
    return bytes.toStdString();
}

// Trills (a sign alone with its accidental, a line over the barline), a
// turn, an inverted mordent and a mordent with their accidentals are read
// back as they were written: the file the imported score writes has the
// same notations, note by note.
TEST_F(MusicXmlBuiltScoreRoundTripTest, TrillsTurnsAndMordentsComeBackAsTheyWereWritten)
{
    Build(1, 2);
    std::vector<CStemChunk*> stems;
    for (int column = 0; column < 2; ++column) {
        // Fills the list across both measures, so stems[0] to stems[3] are the first measure and
        // stems[6] is the third note of the second.
        for (int index = 0; index < 4; ++index)
            stems.push_back(Note(Measure(0, column), 0x100 + 0x2000 * index, test::kQuarter, test::kG4));
    }
    ASSERT_TRUE(std::all_of(stems.begin(), stems.end(), [](const CStemChunk* stem) { return stem != nullptr; }));
    // The range 0x80 to 0x180 encloses only the note at 0x100, which makes this the trill that is
    // a sign without a line.
    CTrillChunkData* sign = CTrillChunkData::Create(recorder, Measure(0, 0), 0x80, Measure(0, 0), 0x180);
    ASSERT_NE(sign, nullptr);
    sign->SetAccidentalDirect(CTrillChunkData::kFlat);
    // Reaches from before the fourth note, at 0x6100, to just past the second note of the next
    // measure, at 0x2100, and so covers stems 3, 4 and 5 across the barline.
    ASSERT_NE(CTrillChunkData::Create(recorder, Measure(0, 0), 0x6080, Measure(0, 1), 0x2180), nullptr);
    // Puts one ornament on a stem with its side and the accidentals above and below it; 0 is
    // passed where an ornament has no accidental on that side. The set is a copy until it is
    // applied.
    const auto mark = [&stems](int index, CArticulationSet::EByte byte, int side, int upper, int lower) {
        CArticulationSet marks = stems[static_cast<std::size_t>(index)]->GetArticulations();
        marks[byte] = static_cast<signed char>(side);
        marks[CArticulationSet::kOrnamentAccidentalAbove] = static_cast<signed char>(upper);
        marks[CArticulationSet::kOrnamentAccidentalBelow] = static_cast<signed char>(lower);
        stems[static_cast<std::size_t>(index)]->ApplyArticulations(marks);
    };
    mark(1, CArticulationSet::kTurn, 1, CNoteChunk::kSharp, CNoteChunk::kFlat);
    mark(2, CArticulationSet::kInvertedMordent, -1, CNoteChunk::kNatural, 0);
    mark(6, CArticulationSet::kMordent, 1, 0, CNoteChunk::kDoubleFlat);
    const std::string written = ExportCompact();
    const std::vector<std::string> notations = NotationsElements(written);
    // Seven of the eight notes stand under an ornament: the sign on 0, the turn on 1, the inverted
    // mordent on 2, the line over 3 to 5 and the mordent on 6. The check also guards the indexing
    // below.
    ASSERT_EQ(notations.size(), 7U) << written;
    EXPECT_EQ(notations[0], "<notations><ornaments><trill-mark/><accidental-mark placement=\"above\">flat"
                            "</accidental-mark></ornaments></notations>");
    EXPECT_EQ(notations[3], "<notations><ornaments><trill-mark/><wavy-line type=\"start\" number=\"1\"/>"
                            "</ornaments></notations>");

    CScore again;
    CHeadlessScoreDocument againDocument;
    CString error;
    ASSERT_TRUE(ImportMusicXml(again, againDocument, CString(folder.filePath("out.xml")), &error))
        << error.ToStdString();
    // Called directly here because this test doesn't go through Heads, which would otherwise
    // prepare the imported score before it is exported.
    PrepareMusicXmlExport(again);
    const QString path = folder.filePath("again.xml");
    test::FakeProgress progress(-1);
    CMusicXmlExporter exporter(CString(path), &again);
    ASSERT_TRUE(exporter.Export(progress, 0));
    // Compares the second export with the first, element by element. What the import drops or
    // alters shows up as a missing or different text.
    EXPECT_EQ(NotationsElements(CompactFile(path)), notations);
}

TEST_F(MusicXmlBuiltScoreRoundTripTest, AMeasureOfOneWholeRestComesBackAsItsMeasureRest)
{
    // A whole rest alone in a measure of 3/4 is the measure's rest: it is
    // written as a measure rest three quarters long and read back whole.
    constexpr int kWhole = 2;
    CSystemManager& grid = Build(1, 2);
    CTimeSignatureChunk::InsertDirect(*grid.GetSystem(0), recorder.NewId())->SetSignature(3, 4, true);
    // The rest has the code of a whole note although a 3/4 measure holds only three quarters, and
    // it is the only thing in its measure.
    ASSERT_NE(CRestChunk::Insert(recorder, Event(Measure(0, 0), 0x4000), 0, kWhole), nullptr);
    ASSERT_NE(Note(Measure(0, 1), 0x100, test::kHalf, test::kG4), nullptr);
    const std::string xml = ExportCompact();
    // A quarter is written as 10 divisions, so the measure's three quarters give 30, where a whole
    // note's own length would give 40. The closing measure tag in the text shows that nothing
    // follows the rest.
    EXPECT_NE(xml.find("<note><rest measure=\"yes\"/><duration>30</duration><voice>1</voice></note></measure>"),
              std::string::npos)
        << xml;

    CScore again;
    CHeadlessScoreDocument againDocument;
    CString error;
    ASSERT_TRUE(ImportMusicXml(again, againDocument, CString(folder.filePath("out.xml")), &error))
        << error.ToStdString();
    std::vector<CVerticalEventChunk*> events;
    again.GetPart(0)->GetSystemManager()->GetStaff(0)->GetMeasure(0)->CollectVerticalEvents(events);
    ASSERT_EQ(events.size(), 1U);
    const auto* rest = dynamic_cast<const CRestChunk*>(events.front()->GetNextVoice(nullptr));
    ASSERT_NE(rest, nullptr);
    // A dotted half would last three quarters as well, so the code and the dots are checked
    // separately: the rest must come back as an undotted whole.
    EXPECT_EQ(rest->GetDurationCode(), kWhole);
    EXPECT_EQ(rest->GetDots(), 0);
}

// A percussion staff's notes go out unpitched, each with the display step
// and octave of its staff position and the instrument of its drum key, and
// come back on the same positions playing the same keys.
TEST_F(MusicXmlBuiltScoreRoundTripTest, APercussionStaffsNotesGoOutUnpitchedAndComeBack)
{
    constexpr int kG5 = 0x8009;
    // Each row ties a staff position to a drum key and to the exact text expected. The key
    // reappears in the instrument id, 36 as "P1-M36", and the duration of 10 is a quarter.
    const struct {
        int step;
        int key;
        const char* display;
    } drums[] = { { test::kE4, 36, "<unpitched><display-step>E</display-step><display-octave>4</display-octave>"
                                    "</unpitched><duration>10</duration><instrument id=\"P1-M36\"/>" },
                  { test::kB4, 38, "<unpitched><display-step>B</display-step><display-octave>4</display-octave>"
                                    "</unpitched><duration>10</duration><instrument id=\"P1-M38\"/>" },
                  { kG5, 42, "<unpitched><display-step>G</display-step><display-octave>5</display-octave>"
                              "</unpitched><duration>10</duration><instrument id=\"P1-M42\"/>" } };
    CStaff& staff = *Build(1, 1).GetStaff(0);
    // The clef makes Heads compare staff steps, and the imported staff is asked below whether it
    // is percussion too.
    staff.GetMeasure(0)->SetStartClefKind(recorder, CClefChunk::kPercussion);
    // A copy to edit: the keys set in the loop reach the staff only through SetDrumMapDirect,
    // which therefore has to come before the export.
    CDrumMap map = staff.GetDrumMap();
    int position = 0x100;
    for (const auto& drum : drums) {
        ASSERT_TRUE(map.SetKey(5, CNoteChunk::kOwnStaff | drum.step, drum.key));
        ASSERT_NE(Note(Measure(0, 0), position, test::kQuarter, drum.step), nullptr);
        position += 0x2000;
    }
    staff.SetDrumMapDirect(map);

    const std::string xml = ExportCompact();
    // No note of the file may carry a pitch, since this staff is the only one in the score.
    EXPECT_EQ(xml.find("<pitch>"), std::string::npos) << xml;
    for (const auto& drum : drums)
        EXPECT_NE(xml.find(drum.display), std::string::npos) << drum.display << "\n" << xml;
    const std::vector<std::vector<THead>> before = Heads(score);

    CScore again;
    CHeadlessScoreDocument againDocument;
    CString error;
    ASSERT_TRUE(ImportMusicXml(again, againDocument, CString(folder.filePath("out.xml")), &error))
        << error.ToStdString();
    EXPECT_EQ(Heads(again), before);
    const CStaff& read = *again.GetPart(0)->GetSystemManager()->GetStaff(0);
    // Checked before the keys, as the comparison of drum maps means something only on a percussion
    // staff.
    ASSERT_TRUE(read.IsPercussion());
    for (const auto& drum : drums)
        EXPECT_EQ(read.GetDrumMap().GetKey(5, CNoteChunk::kOwnStaff | drum.step), drum.key) << drum.display;
}

// The member counts of the tuplets of the first staff's first measure, in
// the order their first members stand.
std::vector<std::size_t> TupletSizes(const CScore& score)
{
    // Remembers tuplets by address. Each member leads to the same tuplet, so a triplet is met
    // three times but its size is noted once, at its first member.
    std::vector<const CTupletChunkData*> seen;
    std::vector<std::size_t> sizes;
    const CMeasure& measure = *score.GetPart(0)->GetSystemManager()->GetStaff(0)->GetMeasure(0);
    for (const CScoreObject* object : measure.GetChunks()) {
        const auto* event = dynamic_cast<const CVerticalEventChunk*>(object);
        for (int voice = 0; event != nullptr && voice < CStaff::kVoiceCount; ++voice) {
            const auto* chunk = dynamic_cast<const CDurationChunk*>(event->GetVoiceChunk(voice));
            // A chunk can belong to more than one tuplet, so all of them are walked. The null test
            // in the condition skips empty voices.
            for (int index = 0; chunk != nullptr && index < chunk->GetTupletCount(); ++index) {
                const CTupletChunkData* tuplet = chunk->GetTuplet(index);
                if (std::find(seen.begin(), seen.end(), tuplet) == seen.end()) {
                    seen.push_back(tuplet);
                    sizes.push_back(tuplet->GetMembers().size());
                }
            }
        }
    }
    return sizes;
}

// Four triplets of eighths fill a 4/4 measure; the export writes each as a
// tuplet of its three notes, and they come back so.
TEST(MusicXmlTupletRoundTripTest, FourTripletsComeBackAsFourTuplets)
{
    // With 3 divisions a quarter, a triplet eighth lasts 1, and the twelve notes below add up to
    // 12, which is exactly four quarters.
    std::string xml = "<?xml version=\"1.0\"?><score-partwise version=\"3.1\"><part-list><score-part id=\"P1\">"
                      "<part-name>Music</part-name></score-part></part-list><part id=\"P1\"><measure number=\"1\">"
                      "<attributes><divisions>3</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
                      "<clef><sign>G</sign><line>2</line></clef></attributes>";
    for (int index = 0; index < 12; ++index) {
        // Notes 0, 3, 6 and 9 start a tuplet and 2, 5, 8 and 11 stop it; the middle notes carry
        // only the time modification.
        const char* tuplet = index % 3 == 0   ? "<notations><tuplet type=\"start\"/></notations>"
                             : index % 3 == 2 ? "<notations><tuplet type=\"stop\"/></notations>"
                                              : "";
        // The first operand has to be a std::string, as two character pointers can't be added.
        xml += std::string("<note><pitch><step>C</step><octave>5</octave></pitch><duration>1</duration>"
                           "<type>eighth</type><time-modification><actual-notes>3</actual-notes>"
                           "<normal-notes>2</normal-notes></time-modification>")
               + tuplet + "</note>";
    }
    xml += "</measure></part></score-partwise>";
    QTemporaryDir folder;
    QFile file(folder.filePath("triplets.xml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(xml.data(), static_cast<qint64>(xml.size()));
    // Closing writes out what is still buffered; the import opens the file by name and would
    // otherwise find it incomplete.
    file.close();

    CScore first;
    CHeadlessScoreDocument firstDocument;
    CString error;
    ASSERT_TRUE(ImportMusicXml(first, firstDocument, CString(file.fileName()), &error)) << error.ToStdString();
    const std::vector<std::size_t> four = { 3, 3, 3, 3 };
    // The sizes are checked at three stages: after the import, after the preparation for export,
    // and after the second import. The messages tell which stage merged or split a tuplet.
    EXPECT_EQ(TupletSizes(first), four);
    PrepareMusicXmlExport(first);
    EXPECT_EQ(TupletSizes(first), four) << "laid out";

    test::FakeProgress progress(-1);
    CMusicXmlExporter exporter(CString(folder.filePath("again.xml")), &first);
    ASSERT_TRUE(exporter.Export(progress, 0));
    CScore second;
    CHeadlessScoreDocument secondDocument;
    ASSERT_TRUE(ImportMusicXml(second, secondDocument, CString(folder.filePath("again.xml")), &error))
        << error.ToStdString();
    EXPECT_EQ(TupletSizes(second), four) << "exported and read again";
}

} // namespace
} // namespace ov
