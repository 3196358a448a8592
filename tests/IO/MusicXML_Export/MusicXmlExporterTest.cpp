// The MusicXML files of small scores, each compared byte for byte with its
// golden file (the encoding date fixed) and read back by the XML loader.
// OV_UPDATE_GOLDEN=1 writes the golden files instead.

#include "IO/MusicXML_Export/MusicXmlExporter.h"

#include "IO/MusicXML_Export/ExportMusicXmlTask.h"
#include "IO/Xml/OVXmlDocument.h"
#include "IO/Xml/OVXmlNodes.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Chunks/KeySignatureChunk.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Parts/DrumMap.h"
#include "Score/Parts/Part.h"
#include "Score/ScoreTestSupport.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"
#include "piano-score/PianoScoreGenerator.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include <functional>

namespace ov {
namespace {

// Joined to a step to form a note's raw position. The drum map's entries carry it too, so that
// they and the notes are given in the same form.
constexpr int kOwnStaff = 0x80000;

// One score and its golden file. The name is the file's base name and, without its hyphens, the
// name of the test; build fills an empty score and returns nothing, as the ASSERT macros inside it
// require.
struct TGoldenCase
{
    const char* name;
    std::function<void(CScore&, test::FakeScoreDocument&, COperationRecorder&)> build;
};

// Reaches the first part without a check, so a part must have been added before.
CSystemManager* Grid(CScore& score)
{
    return score.GetPart(0)->GetSystemManager();
}

// Every measure shown and every staff under a treble clef, as a new score
// part would be.
void ShowAll(CSystemManager& grid, COperationRecorder& recorder)
{
    // The builders call this first and then change single clefs or hide measures; called later, it
    // would undo those changes.
    for (int row = 0; row < grid.GetStaffCount(); ++row) {
        CStaff& staff = *grid.GetStaff(row);
        staff.GetMeasure(0)->SetStartClefKind(recorder, CClefChunk::kTreble);
        for (int column = 0; column < staff.GetMeasureCount(); ++column)
            staff.GetMeasure(column)->SetVisible(true);
    }
}

// Puts a new column with one note in the first voice into the measure, and returns the stem, or
// null if the stem could not be made.
CStemChunk* AddNote(CMeasure& measure, COperationRecorder& recorder, int position, int step)
{
    auto* event = new CVerticalEventChunk(recorder.NewId());
    event->SetPositionDirect(position);
    measure.AddChunk(*event);
    auto* stem = dynamic_cast<CStemChunk*>(CStemChunk::Insert(recorder, *event, 0, 4));
    if (stem == nullptr)
        return nullptr;
    if (CNoteChunk* note = stem->AddNewNote(recorder.NewId()))
        note->SetPositionRaw(kOwnStaff | step);
    return stem;
}

// Sets the key on each staff the grid has at the time of the call, so staves have to be added
// before it.
void SetKeyInColumn(CSystemManager& grid, COperationRecorder& recorder, int column, int count, int kind)
{
    for (int row = 0; row < grid.GetStaffCount(); ++row)
        grid.GetStaff(row)->GetMeasure(column)->SetKeySignature(recorder, count, kind, false);
}

// A piano grand staff ("PianoR" over a bass staff), an ossia staff and a
// violin; keys of three sharps, two flats and one sharp; cut time; the
// bass staff transposes by -14 semitones, the violin by -2 and plays at
// volume 127, pan 0; the bass staff's last measure is hidden; no page layout.
void BuildGrandStaffAndViolin(CScore& score, test::FakeScoreDocument& document, COperationRecorder& recorder)
{
    test::AddBuiltPart(score, document, 3, 3);
    CSystemManager& grid = *Grid(score);
    ShowAll(grid, recorder);
    // The ossia goes in at row 2 and moves the violin from row 2 to row 3, so the rows below count
    // four staves. It comes after ShowAll, which therefore has not touched it.
    grid.AddStaff(recorder, CStaff::kOssiaBelow, 2);
    ASSERT_EQ(grid.GetStaffCount(), 4);
    grid.GetStaff(1)->GetMeasure(2)->SetVisible(false);
    ASSERT_NE(AddNote(*grid.GetStaff(3)->GetMeasure(0), recorder, 0, 0x8004), nullptr);
    CMidiInstrument* violin = grid.GetStaff(3)->GetVoiceInstrument(0);
    violin->RestoreVolume(127, true);
    violin->RestorePan(0, true);
    ASSERT_TRUE(grid.GetStaff(2)->IsOssia());
    // Joins the first two rows into the grand staff; the violin is left out of the group.
    grid.GetStaff(0)->SetGroupingFlagsDirect(0x300);
    grid.GetStaff(1)->SetGroupingFlagsDirect(0x500);
    grid.GetStaff(0)->SetName("PianoR");
    grid.GetStaff(3)->SetName("Violin");
    grid.GetStaff(3)->SetAbbreviation("Vln.");
    grid.GetStaff(1)->GetMeasure(0)->SetStartClefKind(recorder, CClefChunk::kBass);
    grid.GetStaff(1)->GetVoiceInstrument(0)->SetOwnTransposition(-14);
    grid.GetStaff(3)->GetVoiceInstrument(0)->SetOwnTransposition(-2);
    SetKeyInColumn(grid, recorder, 0, 3, CKeySignatureChunk::kSharps);
    SetKeyInColumn(grid, recorder, 1, 2, CKeySignatureChunk::kFlats);
    SetKeyInColumn(grid, recorder, 2, 1, CKeySignatureChunk::kSharps);
    // Cut time is given as 2 and 0, where the next builder gives ordinary signatures by their two
    // numbers, 3 and 4 or 6 and 8.
    grid.GetSystem(0)->SetTimeSignature(recorder, 2, 0);
    score.GetPart(0)->GetPageTemplates().SetPageMode(CPageTemplateList::kFromRecognition);
}

// One staff of eleven columns: a start clef of every pitched kind, the
// barline types 2 to 8, an ending for the first and second time, a
// measure repeat and a rest of five measures; facing pages.
void BuildClefsAndBarlines(CScore& score, test::FakeScoreDocument& document, COperationRecorder& recorder)
{
    test::AddBuiltPart(score, document, 1, 11);
    CSystemManager& grid = *Grid(score);
    ShowAll(grid, recorder);
    CStaff& staff = *grid.GetStaff(0);
    // Each kind goes into the measure numbered one less, so no clef overwrites another; the kinds
    // have to fit the eleven columns.
    for (int kind = CClefChunk::kBass; kind <= CClefChunk::kBassOctaveDown; ++kind)
        staff.GetMeasure(kind - 1)->SetStartClefKind(recorder, kind);
    // Type 2 goes on the right barline of column 0 and type 8 on that of column 6, which leaves
    // the columns from 8 on for the ending, the measure repeat and the long rest.
    for (int type = CBarlineChunk::kDouble; type <= CBarlineChunk::kStartRepeatAfterFinal; ++type)
        grid.GetSystem(type - 2)->GetRightBarline()->SetParamDirect(0, type);
    // The ending opens on the left barline and closes on the right one of the same column, so it
    // spans a single measure.
    grid.GetSystem(8)->GetLeftBarline()->SetEndingDirect(false, 3);
    grid.GetSystem(8)->GetRightBarline()->SetEndingDirect(true, 0);
    staff.GetMeasure(9)->SetRepeatLast(true);
    grid.GetSystem(10)->SetMultiRestValue(5);
    grid.GetSystem(0)->SetTimeSignature(recorder, 3, 4);
    grid.GetSystem(4)->SetTimeSignature(recorder, 6, 8);
    score.GetPart(0)->GetPageTemplates().SetPageMode(CPageTemplateList::kFacing);
}

// A percussion staff playing the keys 36 and 38 over a tablature staff of
// four lines in the standard tuning and one of seven lines tuned by its
// clef (B1 to F#4).
void BuildPercussionAndTablature(CScore& score, test::FakeScoreDocument& document, COperationRecorder& recorder)
{
    test::AddBuiltPart(score, document, 3, 2);
    CSystemManager& grid = *Grid(score);
    ShowAll(grid, recorder);
    CStaff& drums = *grid.GetStaff(0);
    drums.GetMeasure(0)->SetStartClefKind(recorder, CClefChunk::kPercussion);
    // This is a copy: the two keys reach the staff when the map is set again below.
    CDrumMap map = drums.GetDrumMap();
    ASSERT_TRUE(map.SetKey(5, kOwnStaff | 0x8000, 36));
    ASSERT_TRUE(map.SetKey(5, kOwnStaff | 0x8004, 38));
    drums.SetDrumMapDirect(map);
    // The two notes stand on the positions mapped above, so the first measure plays key 36 and the
    // second key 38.
    ASSERT_NE(AddNote(*drums.GetMeasure(0), recorder, 0, 0x8000), nullptr);
    ASSERT_NE(AddNote(*drums.GetMeasure(1), recorder, 0, 0x8004), nullptr);
    CStaff& tab = *grid.GetStaff(1);
    // The line count belongs to the measure, so both columns need it, while the clef is set at the
    // start alone.
    for (int column = 0; column < 2; ++column)
        tab.GetMeasure(column)->SetParamDirect(CMeasure::kLineCount, 4);
    tab.GetMeasure(0)->SetStartClefKind(recorder, CClefChunk::kTablature);
    CStaff& seven = *grid.GetStaff(2);
    for (int column = 0; column < 2; ++column)
        seven.GetMeasure(column)->SetParamDirect(CMeasure::kLineCount, 7);
    CClefChunk* clef = seven.GetMeasure(0)->SetStartClefKind(recorder, CClefChunk::kTablature);
    ASSERT_NE(clef, nullptr);
    // From the lowest string up, with index 0 the lowest: 35 is B1 and 66 is F sharp 4, counting
    // C4 as 60.
    const int pitches[] = { 35, 40, 45, 50, 55, 59, 66 };
    for (int string = 0; string < 7; ++string)
        clef->SetStringPitchDirect(string, pitches[string]);
}

// The generated piano part over two pages: a plain print element on the
// first line, new systems, and a new page; eighth triplets.
void BuildPianoPages(CScore& score, test::FakeScoreDocument& /*document*/, COperationRecorder& /*recorder*/)
{
    // The generator needs neither the document nor the recorder; they are parameters because each
    // builder has to fit the type of TGoldenCase::build.
    ASSERT_NE(sample::BuildPianoPart(score, 35), nullptr);
}

class MusicXmlExporterGoldenTest : public ::testing::TestWithParam<TGoldenCase> {
protected:
    MusicXmlExporterGoldenTest()
    {
        score.SetDocument(&document);
        document.score = &score;
        // The ampersand and the angle brackets have to be escaped in the XML, which the golden
        // comparison and the reading back both put to the test.
        score.SetTitleAndComposer("Title & <more>", "Composer");
    }

    // The document is declared first because the recorder is built from its address and its id
    // counter; being destroyed last, it also outlives the score that points to it.
    test::FakeScoreDocument document;
    CScore score;
    COperationRecorder recorder{ &document, nullptr, &document.idCounter };
    QTemporaryDir folder;
};

// Replaces the day of the export by a fixed one, both for the comparison and for a newly written
// golden file, so that the two agree on whatever day the test runs.
QByteArray WithFixedDate(QByteArray bytes)
{
    static const QRegularExpression date("<encoding-date>\\d{4}-\\d{2}-\\d{2}</encoding-date>");
    return QString::fromUtf8(bytes).replace(date, "<encoding-date>2000-01-01</encoding-date>").toUtf8();
}

TEST_P(MusicXmlExporterGoldenTest, WritesItsGoldenFile)
{
    GetParam().build(score, document, recorder);
    // A failed ASSERT in a builder returns from the builder alone; without this check a half-built
    // score would be exported.
    if (HasFatalFailure())
        return;
    score.Relayout(nullptr);
    PrepareMusicXmlExport(score);
    const QString path = folder.filePath("out.xml");
    test::FakeProgress progress(-1);
    CMusicXmlExporter exporter(CString(path), &score);
    ASSERT_TRUE(exporter.Export(progress, 0));
    // One part makes one range of one step, and the range is closed again by one pop.
    EXPECT_EQ(progress.ranges, std::vector<int>{ 1 });
    EXPECT_EQ(progress.steps, 1);
    EXPECT_EQ(progress.pops, 1);

    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray actual = WithFixedDate(written.readAll());
    const QString goldenPath = QDir(OV_MUSICXML_GOLDEN_DIR).filePath(QString(GetParam().name) + ".xml");
    QFile golden(goldenPath);
    // The variable counts as set whatever its value, even 0. In that case the comparison and the
    // reading back below are skipped, so such a run checks little more than that the export
    // succeeds.
    if (qEnvironmentVariableIsSet("OV_UPDATE_GOLDEN")) {
        ASSERT_TRUE(golden.open(QIODevice::WriteOnly));
        golden.write(actual);
        return;
    }
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << goldenPath.toStdString();
    EXPECT_EQ(actual.toStdString(), golden.readAll().toStdString());

    COVXmlDocument reread;
    // This reads the file as it was exported, not the copy with the fixed date.
    ASSERT_TRUE(reread.LoadFile(CString(path))) << reread.GetErrorText().ToStdString();
    ASSERT_NE(reread.GetRoot(), nullptr);
    EXPECT_EQ(reread.GetRoot()->GetName(), "score-partwise");
}

const TGoldenCase kGoldenCases[] = {
    { "grand-staff-and-violin", BuildGrandStaffAndViolin },
    { "clefs-and-barlines", BuildClefsAndBarlines },
    { "percussion-and-tablature", BuildPercussionAndTablature },
    { "piano-pages", BuildPianoPages },
};

INSTANTIATE_TEST_SUITE_P(Scores, MusicXmlExporterGoldenTest, ::testing::ValuesIn(kGoldenCases),
                         [](const ::testing::TestParamInfo<TGoldenCase>& info) {
                             std::string name = info.param.name;
                             // Test names may hold no hyphens: piano-pages becomes pianopages. Two
                             // names that differ by hyphens alone would clash.
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name;
                         });

TEST(MusicXmlExporterTest, DivisionsCountTheShortestValueAndItsTuplets)
{
    test::FakeScoreDocument document;
    CScore score;
    score.SetDocument(&document);
    CPart* empty = test::AddBuiltPart(score, document, 1, 1);
    EXPECT_EQ(empty->GetDivisionsFactor(), 1);
    CPart* piano = sample::BuildPianoPart(score, 4);
    // The factor is counted for each part by itself: the empty part added before gives 1 and does
    // not affect the piano's 6.
    ASSERT_NE(piano, nullptr);
    EXPECT_EQ(piano->GetDivisionsFactor(), 6) << "eighths in triplets: 2 x 3";
}

// 10 divisions x 60,000,000 beats of a whole note x 4 overflow 32 bits: the
// export fails and keeps the file that was there.
TEST(MusicXmlExporterTest, DivisionsTooLargeForTheDurationsFailTheExport)
{
    test::FakeScoreDocument document;
    CScore score;
    score.SetDocument(&document);
    test::AddBuiltPart(score, document, 1, 2);
    COperationRecorder recorder(&document, nullptr, &document.idCounter);
    // 10 x 60,000,000 x 4 is 2,400,000,000, above the 2,147,483,647 a signed 32-bit number can
    // hold.
    score.GetPart(0)->GetSystemManager()->GetSystem(1)->SetTimeSignature(recorder, 60000000, 1);
    score.Relayout(nullptr);
    QTemporaryDir folder;
    const QString path = folder.filePath("big.xml");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    test::FakeProgress progress(-1);
    CMusicXmlExporter exporter(CString(path), &score);
    EXPECT_FALSE(exporter.Export(progress, 0));
    // The progress is stepped and closed on failure too, just as after a successful export.
    EXPECT_EQ(progress.steps, 1);
    EXPECT_EQ(progress.pops, 1);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));
}

TEST(MusicXmlExporterTest, PartFileNamesNumberThePartsBeforeTheSuffix)
{
    struct TCase
    {
        const char* path;
        int part;
        int count;
        const char* expected;
    };
    // The part counts from 0 and its number in the name from 1, so part 9 becomes _part10. A
    // single part keeps the path unchanged, and ab, which has no suffix to go before, gets the
    // number in front.
    const TCase cases[] = {
        { "song.xml", 0, 1, "song.xml" },    { "a.xml", 0, 2, "a_part1.xml" },
        { "song.xml", 2, 3, "song_part3.xml" }, { "song.xml", 9, 10, "song_part10.xml" },
        { "ab", 0, 2, "_part1ab" },
    };
    for (const TCase& c : cases)
        EXPECT_EQ(CMusicXmlExporter::GetPartFileName(c.path, c.part, c.count), c.expected) << c.path << " " << c.part;
}

} // namespace
} // namespace ov
