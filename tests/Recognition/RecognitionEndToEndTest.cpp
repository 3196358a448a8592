// Recognition from a page image file to a score: the generated piano part
// drawn at 300 dpi is loaded, prepared and recognised by the job's worker,
// and the notes of the merged score are matched against the part it was
// drawn from (staff, onset from the page's first measure, sounding pitch,
// notated length).

#include "Recognition/NoteAccuracy.h"

#include "../ImageEditor/TestPages.h"

#include "IO/MusicXML_Import/MusicXmlImport.h"
#include "Mac/MacMFC/Collections/String.h"
#include "Recognition/PageFileSupport.h"
#include "Recognition/PrintedPage.h"
#include "Recognition/RecognitionEndToEnd.h"
#include "Resources/NotationFont.h"
#include "Score/HeadlessScoreDocument.h"
#include "Score/Score.h"
#include "Settings/DefaultApplicationValues.h"
#include "piano-score/PianoScoreGenerator.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <random>

namespace ov {
namespace {

// The measures of the rendered test page's score.
constexpr int kRenderedPianoMeasures = 30;
// A little under what the page reaches today (0.989): a triplet number
// crossed by a hairpin and one whose last stem a measure number touches
// are not read, and a few measure numbers are read as rests.
constexpr double kRenderedPianoPageF1 = 0.98;
// A little under what the page printed at 1200 dpi and scanned at 300
// reaches today (0.984), close to the page drawn at 300 dpi.
constexpr double kPrintedPianoPageF1 = 0.975;
// A little under what the page turned by a degree and salted reaches today
// (0.442): its one-pixel stems, turned and straightened again, jog sideways
// and many are lost, so beamed eighths become quarters and the onsets after
// them move.
constexpr double kTurnedPianoPageF1 = 0.43;

// The page file recognised into the score by the job's one worker, without
// a text engine.
void RecognisePageFile(const QString& path, CScore& score)
{
    test::RecognisePageFiles({ path }, score);
}

TEST_F(RecognitionEndToEndTest, ARenderedPianoPageIsRecognisedWithItsNotes)
{
    ASSERT_TRUE(RegisterNotationFont());
    // The program's settings untouched, as the program recognises.
    const CDefaultApplicationValues settings;
    CScore truth;
    ASSERT_NE(sample::BuildPianoPart(truth, kRenderedPianoMeasures), nullptr);
    const std::vector<test::SPageNote> expected = test::CollectPageNotes(truth, 0);
    ASSERT_EQ(expected.size(), 600U);

    CScore score;
    ASSERT_NO_FATAL_FAILURE(RecognisePageFile(test::RenderedPageTiff(300, false), score));

    const test::SNoteAccuracy accuracy = test::CompareNotes(expected, test::CollectScoreNotes(score));
    RecordProperty("F1", std::to_string(accuracy.F1()));
    // Nearly every head is found.
    EXPECT_NEAR(accuracy.found, accuracy.truth, accuracy.truth / 20);
    EXPECT_GE(accuracy.F1(), kRenderedPianoPageF1);
}

TEST_F(RecognitionEndToEndTest, AStaffEndingShortOfThePageMiddleIsFound)
{
    // One staff of one measure in the page's upper left corner: the page's
    // middle, where the staff search first looks, crosses no staff line.
    for (const char* name : {"verovio-multiple-verses-1.tif", "lilypond-multiple-verses-1.tif"}) {
        SCOPED_TRACE(name);
        const CScore* score = RecognisedEngravedPage(name);
        ASSERT_NE(score, nullptr);
        const std::vector<test::SPageNote> notes = test::CollectScoreNotes(*score);
        ASSERT_EQ(notes.size(), 1U);
        EXPECT_EQ(notes[0].onset, 0);
        EXPECT_EQ(notes[0].pitch, 69);
        EXPECT_EQ(notes[0].length, 4 * 43008);
    }
    // Scanned, the lines turned and broken into pieces by the threshold.
    const CScore* scanned = RecognisedEngravedPage("verovio-scanned-multiple-verses-1.tif");
    ASSERT_NE(scanned, nullptr);
    EXPECT_EQ(test::CollectScoreNotes(*scanned).size(), 1U);
}

TEST_F(RecognitionEndToEndTest, APrintedAndScannedPianoPageIsRecognisedWithItsNotes)
{
    // The piano page printed at 1200 dpi and scanned at 300, made black and
    // white: stems of nearly two pixels and staff lines of nearly three, as
    // a real scan has them.
    ASSERT_TRUE(RegisterNotationFont());
    const CDefaultApplicationValues settings;
    CScore truth;
    ASSERT_NE(sample::BuildPianoPart(truth, kRenderedPianoMeasures), nullptr);
    const std::vector<test::SPageNote> expected = test::CollectPageNotes(truth, 0);
    QImage printed = test::PrintedAndScannedPage(truth, 0, 300);
    ASSERT_FALSE(printed.isNull());
    test::MakeBlackAndWhite(printed);
    QTemporaryDir folder;
    const QString path = folder.filePath("printed.tif");
    ASSERT_TRUE(printed.save(path));

    CScore score;
    ASSERT_NO_FATAL_FAILURE(RecognisePageFile(path, score));

    const test::SNoteAccuracy accuracy = test::CompareNotes(expected, test::CollectScoreNotes(score));
    RecordProperty("F1", std::to_string(accuracy.F1()));
    EXPECT_GE(accuracy.F1(), kPrintedPianoPageF1) << "found " << accuracy.found << ", matched " << accuracy.matched;
}

TEST_F(RecognitionEndToEndTest, ATurnedAndSaltedPianoPageIsStraightenedAndRecognised)
{
    // The rendered piano page turned by a degree on paper, made black and
    // white again and salted (0.5 % of the pixels flipped): the staff
    // finder asks for the rotated retry, and the straightened page keeps
    // its systems and many of its notes.
    ASSERT_TRUE(RegisterNotationFont());
    const CDefaultApplicationValues settings;
    CScore truth;
    ASSERT_NE(sample::BuildPianoPart(truth, kRenderedPianoMeasures), nullptr);
    const std::vector<test::SPageNote> expected = test::CollectPageNotes(truth, 0);
    const QImage& straight = test::RenderedScorePage(300);
    QImage turned = test::TurnedOnPaper(straight, 1.0);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> xs(0, turned.width() - 1);
    std::uniform_int_distribution<int> ys(0, turned.height() - 1);
    test::MakeBlackAndWhite(turned);
    for (long long i = 0; i < static_cast<long long>(turned.width()) * turned.height() / 200; ++i) {
        uchar& pixel = turned.scanLine(ys(random))[xs(random)];
        pixel = static_cast<uchar>(255 - pixel);
    }
    turned.setDotsPerMeterX(11811);
    turned.setDotsPerMeterY(11811);
    QTemporaryDir folder;
    const QString path = folder.filePath("turned.tif");
    ASSERT_TRUE(turned.save(path));

    CScore score;
    ASSERT_NO_FATAL_FAILURE(RecognisePageFile(path, score));

    const test::SNoteAccuracy accuracy = test::CompareNotes(expected, test::CollectScoreNotes(score));
    RecordProperty("F1", std::to_string(accuracy.F1()));
    EXPECT_GE(accuracy.F1(), kTurnedPianoPageF1) << "found " << accuracy.found << ", matched " << accuracy.matched;
}

// A one-staff score of the measures (MusicXML, with their own attributes)
// printed and scanned at 300 dpi, made black and white and
// recognised: its notes and the notes found.
void RecognisePrintedMeasures(const std::string& measures, std::vector<test::SPageNote>& expected,
                              std::vector<test::SPageNote>& found)
{
    ASSERT_TRUE(RegisterNotationFont());
    const CDefaultApplicationValues settings;
    QTemporaryDir folder;
    QFile file(folder.filePath("measures.xml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write((R"(<?xml version="1.0"?><score-partwise version="3.1"><part-list><score-part id="P1">)"
                R"(<part-name>Measures</part-name></score-part></part-list><part id="P1">)"
                + measures + "</part></score-partwise>\n")
                   .c_str());
    file.close();
    CHeadlessScoreDocument document;
    CScore truth;
    ASSERT_TRUE(ImportMusicXml(truth, document, CString(file.fileName().toUtf8().constData())));
    expected = test::CollectPageNotes(truth, 0);
    QImage printed = test::PrintedAndScannedPage(truth, 0, 300);
    ASSERT_FALSE(printed.isNull());
    test::MakeBlackAndWhite(printed);
    const QString path = folder.filePath("measures.tif");
    ASSERT_TRUE(printed.save(path));
    CScore score;
    ASSERT_NO_FATAL_FAILURE(RecognisePageFile(path, score));
    found = test::CollectScoreNotes(score);
}

// Measure m of notes of the type on the steps of octave 5, stems down;
// the first measure opens with the clef and the time, `repeat` ends the
// measure with a backward repeat.
std::string PrintedMeasure(int m, const std::vector<const char*>& steps, const char* type, int duration,
                           bool repeat = false)
{
    std::string measure = "<measure number=\"" + std::to_string(m) + "\">";
    if (m == 1)
        measure += "<attributes><divisions>2</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
                   "<clef><sign>G</sign><line>2</line></clef></attributes>";
    for (const char* step : steps)
        measure += std::string("<note><pitch><step>") + step + "</step><octave>5</octave></pitch><duration>"
                   + std::to_string(duration) + "</duration><type>" + type + "</type><stem>down</stem></note>";
    if (repeat)
        measure += R"(<barline location="right"><bar-style>light-heavy</bar-style><repeat direction="backward"/></barline>)";
    return measure + "</measure>";
}

TEST_F(RecognitionEndToEndTest, HalfNotesOnTheTopLineOfAPrintedSingleStaffAreNoBarlines)
{
    // A single staff of half notes on the top line and the fourth line,
    // stems down, printed and scanned: the stem of the note on the top
    // line, with the head's ink above the line, is long enough for a lone
    // staff's barline and ends half a space above the last line. Taken for
    // a barline, it split its measure and lost the note.
    std::string measures;
    for (int m = 1; m <= 12; ++m)
        measures += PrintedMeasure(m, {"F", "D"}, "half", 4);
    std::vector<test::SPageNote> expected;
    std::vector<test::SPageNote> found;
    ASSERT_NO_FATAL_FAILURE(RecognisePrintedMeasures(measures, expected, found));
    ASSERT_EQ(expected.size(), 24U);
    const test::SNoteAccuracy accuracy = test::CompareNotes(expected, found);
    EXPECT_EQ(accuracy.matched, 24) << "found " << accuracy.found;
}

TEST_F(RecognitionEndToEndTest, RepeatDotsAreNoAugmentationDotsOfThePrintedNoteBeforeThem)
{
    // Quarters on the fourth line before backward repeats, printed and
    // scanned: the repeat's upper dot, as thick as a note's dot, stands
    // in the space below the note's line a little right of it.
    std::string measures;
    for (int m = 1; m <= 12; ++m)
        measures += PrintedMeasure(m, {"E", "D", "E", "D"}, "quarter", 2, m % 2 == 0);
    std::vector<test::SPageNote> expected;
    std::vector<test::SPageNote> found;
    ASSERT_NO_FATAL_FAILURE(RecognisePrintedMeasures(measures, expected, found));
    ASSERT_EQ(expected.size(), 48U);
    const test::SNoteAccuracy accuracy = test::CompareNotes(expected, found);
    EXPECT_EQ(accuracy.matched, 48) << "found " << accuracy.found;
}

// A note of octave `octave` (divisions 18), beamed as `beam` says (none
// when empty), in a tuplet of `actual` notes for `normal` when actual is
// not 0, with the tuplet marks given.
std::string TupletNote(const char* step, int octave, int duration, const char* type, const char* beam, int actual,
                       int normal, const std::string& tuplets)
{
    std::string note = std::string("<note><pitch><step>") + step + "</step><octave>" + std::to_string(octave)
                     + "</octave></pitch><duration>" + std::to_string(duration) + "</duration><type>" + type
                     + "</type>";
    if (actual != 0)
        note += "<time-modification><actual-notes>" + std::to_string(actual) + "</actual-notes><normal-notes>"
              + std::to_string(normal) + "</normal-notes></time-modification>";
    note += "<stem>down</stem>";
    if (*beam != 0)
        note += std::string("<beam number=\"1\">") + beam + "</beam>";
    if (!tuplets.empty())
        note += "<notations>" + tuplets + "</notations>";
    return note + "</note>";
}

TEST_F(RecognitionEndToEndTest, NestedTupletsWithTheirNumbersBelowTheBracketsAreRead)
{
    // A triplet of eighths whose second and third eighths hold a triplet of
    // their own, bracketed below the notes, then a quarter and a half:
    // the renderer sets each number below its bracket's line, away from
    // the notes, and the printed brackets' hooks meet their lines only at
    // a corner. Read, every note keeps its length and onset, also with four
    // bars on the line, where the quarter follows the last eighth closely
    // and the brackets stop short of it.
    const std::string outer = R"(<tuplet bracket="yes" number="1" placement="below" type="start"/>)";
    const std::string inner = R"(<tuplet bracket="yes" number="2" placement="below" type="start"/>)";
    const std::string stops = R"(<tuplet number="1" type="stop"/><tuplet number="2" type="stop"/>)";
    for (const int bars : { 2, 4 }) {
        std::string measures;
        for (int m = 1; m <= bars; ++m) {
            measures += "<measure number=\"" + std::to_string(m) + "\">";
            if (m == 1)
                measures += "<attributes><divisions>18</divisions><time><beats>4</beats><beat-type>4</beat-type></time>"
                            "<clef><sign>G</sign><line>2</line></clef></attributes>";
            measures += TupletNote("E", 5, 6, "eighth", "begin", 3, 2, outer)
                      + TupletNote("D", 5, 4, "eighth", "continue", 9, 4, inner)
                      + TupletNote("C", 5, 4, "eighth", "continue", 9, 4, "")
                      + TupletNote("B", 4, 4, "eighth", "end", 9, 4, stops)
                      + TupletNote("C", 5, 18, "quarter", "", 0, 0, "")
                      + TupletNote("B", 4, 36, "half", "", 0, 0, "") + "</measure>";
        }
        std::vector<test::SPageNote> expected;
        std::vector<test::SPageNote> found;
        ASSERT_NO_FATAL_FAILURE(RecognisePrintedMeasures(measures, expected, found));
        ASSERT_EQ(expected.size(), static_cast<std::size_t>(6 * bars));
        const test::SNoteAccuracy accuracy = test::CompareNotes(expected, found);
        EXPECT_EQ(accuracy.matched, 6 * bars) << "found " << accuracy.found;
    }
}

TEST_F(RecognitionEndToEndTest, NotesMatchOnAllFourValuesEachTrueNoteOnce)
{
    const std::vector<test::SPageNote> truth = {{0, 0, 60, 100}, {0, 0, 60, 100}, {1, 100, 48, 50}};
    struct SCase {
        std::vector<test::SPageNote> found;
        int matched;
    };
    const std::vector<SCase> cases = {
        {truth, 3},
        {{{0, 0, 60, 100}}, 1},
        {{{0, 0, 60, 100}, {0, 0, 60, 100}, {0, 0, 60, 100}}, 2},
        {{{1, 0, 60, 100}, {0, 1, 60, 100}, {0, 0, 61, 100}, {0, 0, 60, 99}}, 0},
        {{}, 0},
    };
    for (const SCase& c : cases) {
        const test::SNoteAccuracy accuracy = test::CompareNotes(truth, c.found);
        EXPECT_EQ(accuracy.matched, c.matched);
        EXPECT_EQ(accuracy.found, int(c.found.size()));
        EXPECT_EQ(accuracy.truth, 3);
        EXPECT_DOUBLE_EQ(accuracy.F1(), 2.0 * c.matched / (3 + c.found.size()));
        const test::SNoteDiff diff = test::DiffNotes(truth, c.found);
        EXPECT_EQ(int(diff.matched.size()), c.matched);
        EXPECT_EQ(int(diff.missed.size()), 3 - c.matched);
        EXPECT_EQ(int(diff.extra.size()), int(c.found.size()) - c.matched);
    }
}

TEST_F(RecognitionEndToEndTest, TheNoteDiffListsTheMatchedAndUnmatchedNotesInOrder)
{
    const std::vector<test::SPageNote> truth = {{1, 100, 48, 50}, {0, 0, 60, 100}, {0, 0, 60, 100}, {0, 50, 62, 50}};
    const std::vector<test::SPageNote> found = {{0, 50, 62, 25}, {0, 0, 60, 100}, {1, 100, 48, 50}, {0, 0, 59, 100}};

    const test::SNoteDiff diff = test::DiffNotes(truth, found);

    const auto same = [](const test::SPageNote& a, const test::SPageNote& b) { return !(a < b) && !(b < a); };
    ASSERT_EQ(diff.matched.size(), 2U);
    EXPECT_TRUE(same(diff.matched[0], {0, 0, 60, 100}));
    EXPECT_TRUE(same(diff.matched[1], {1, 100, 48, 50}));
    ASSERT_EQ(diff.missed.size(), 2U);
    EXPECT_TRUE(same(diff.missed[0], {0, 0, 60, 100}));
    EXPECT_TRUE(same(diff.missed[1], {0, 50, 62, 50}));
    ASSERT_EQ(diff.extra.size(), 2U);
    EXPECT_TRUE(same(diff.extra[0], {0, 0, 59, 100}));
    EXPECT_TRUE(same(diff.extra[1], {0, 50, 62, 25}));
}

} // namespace
} // namespace ov
