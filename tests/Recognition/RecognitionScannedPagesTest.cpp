// Whole pages printed by other engravers as a flatbed scan leaves them
// (tests/Recognition/pages/, each listed with what it checks in the
// folder's README), recognised from their files and played: the notes of
// the performance matched strictly (sounding pitch and onset, no shift in
// time) with the notes the page prints, against a floor a little under what
// the page reaches today, so that a loss of a few notes shows.

#include "Recognition/PageFileSupport.h"
#include "Recognition/RecognitionEndToEnd.h"
#include "Recognition/PlayedNoteMatcher.h"
#include "Recognition/PlayedNotes.h"
#include "Resources/NotationFont.h"
#include "Score/HeadlessScoreDocument.h"
#include "Score/Score.h"
#include "Settings/DefaultApplicationValues.h"
#include "recognize-pages/ScorePerformance.h"

#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>

namespace ov {
namespace {

QString ScannedPage(const char* name)
{
    return QString(OV_ENGRAVED_PAGES) + "/" + name;
}

// The page recognised and played, matched with the truth file beside it.
void MatchScannedPage(const char* page, const char* truthFile, test::CPlayedNoteMatcher::SMatch& strict)
{
    ASSERT_TRUE(RegisterNotationFont());
    const CDefaultApplicationValues settings;
    test::SPlayedNotes truth;
    QString error;
    ASSERT_TRUE(test::ReadPlayedNotes(ScannedPage(truthFile), truth, error)) << error.toStdString();
    CHeadlessScoreDocument document;
    CScore score;
    score.SetDocument(&document);
    ASSERT_NO_FATAL_FAILURE(test::RecognisePageFiles({ ScannedPage(page) }, score));
    QTemporaryDir folder;
    const QString performance = folder.filePath("performance.mid");
    ASSERT_TRUE(WriteScorePerformance(document, score, performance, error)) << error.toStdString();
    test::SPlayedNotes found;
    ASSERT_TRUE(test::ReadPlayedNotes(performance, found, error)) << error.toStdString();
    const test::CPlayedNoteMatcher matcher(truth, found);
    ASSERT_TRUE(matcher.IsValid());
    strict = matcher.Strict();
}

TEST_F(RecognitionEndToEndTest, ScannedPagesOfBothEngraversPlayTheirNotesAboveTheirFloors)
{
    const struct {
        const char* page;
        const char* truth;
        double floor;
        const char* why;
    } cases[] = {
        // 0.756 today, close to the clean page: the 9/8 a network read on
        // the piano's staff gave way to the 3/8 both staves read (it made
        // every measure three times as long).
        { "verovio-scanned-verdi-1.tif", "truth-verdi.mid", 0.74, "a 3/8 aria with its piano" },
        // 0.895 today: a stem beside a natural, both thickened by the scan,
        // was read as a 1/4 time signature in the voice's second measure.
        { "verovio-scanned-webern-1.tif", "truth-webern.mid", 0.88, "a song for voice and clarinet in 4/4" },
        // 0.907 today: the clean page of the same song, which a skew
        // measure once judged turned by more than a degree and a half; the
        // page turned back on that measure was no page at all ("no page was
        // recognised").
        { "verovio-webern-1.tif", "truth-webern.mid", 0.89, "a song for voice and clarinet in 4/4, printed straight" },
        // 0.873 today, 0.840 before: the clarinet's first eighth, whose flag
        // crosses two staff lines that the scan's blur joins to it, was
        // read with two flags, and the F sharp after it came a sixteenth
        // early.
        { "lilypond-scanned-webern-1.tif", "truth-webern.mid", 0.86, "a song for voice and clarinet in 4/4" },
        // 0.969 today.
        { "lilypond-scanned-bwv227.1-1.tif", "truth-bwv227.1.mid", 0.96, "a chorale in four voices" },
        // 1.000 today, 0.518 before: the bowl of a boxed chord symbol's 6
        // was a whole note and the frame's side an eighth rest (bar 24 held
        // six quarters), and the forward repeat's dots, swollen by the
        // threshold to fill the rows a dot is sought in, were taken for
        // another line, so the repeat went back to the pickup.
        { "verovio-scanned-leadsheet-1.tif", "truth-leadsheet.mid", 0.98, "a lead sheet with boxed chord symbols" },
        // 0.891 today: the small treble clef of the lower staff's bar 1,
        // its strokes thickened by the scan, is read (its notes sounded a
        // tenth low before, 0.434), ink standing in line across the gap
        // between the staves is no barline (it split bar 7, 0.593), a
        // piece of the second system's start clef is no rest (0.796), and
        // the letters of the tempo marks are no whole notes (0.874).
        { "lilypond-scanned-schoenberg-op19-2-1.tif", "truth-schoenberg.mid", 0.88, "a piano piece in 4/4" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        test::CPlayedNoteMatcher::SMatch strict;
        ASSERT_NO_FATAL_FAILURE(MatchScannedPage(c.page, c.truth, strict));
        RecordProperty(c.page, std::to_string(strict.F1()));
        EXPECT_GE(strict.F1(), c.floor) << c.why << ": found " << strict.found << " of " << strict.truth
                                        << ", matched " << strict.matched;
    }
}

TEST_F(RecognitionEndToEndTest, AFinalBarlineTurnedByTheScanIsNoStemOfNotes)
{
    // A chorale's last page as a flatbed scan leaves it: the thin stroke of
    // the final barline, turned with the page, runs from the soprano's staff
    // through the alto's into the tenor's, and the thick stroke beside it
    // passed for heads at its ends (an A7 and an F#1 in the last column). A
    // stroke through a whole other staff is no stem: every note played lies
    // where four voices sing.
    ASSERT_TRUE(RegisterNotationFont());
    const CDefaultApplicationValues settings;
    CHeadlessScoreDocument document;
    CScore score;
    score.SetDocument(&document);
    ASSERT_NO_FATAL_FAILURE(test::RecognisePageFiles({ ScannedPage("lilypond-scanned-bwv289-2.tif") }, score));
    QTemporaryDir folder;
    const QString performance = folder.filePath("performance.mid");
    QString error;
    ASSERT_TRUE(WriteScorePerformance(document, score, performance, error)) << error.toStdString();
    test::SPlayedNotes found;
    ASSERT_TRUE(test::ReadPlayedNotes(performance, found, error)) << error.toStdString();
    EXPECT_GT(found.notes.size(), 60U);
    for (const test::SPlayedNote& note : found.notes) {
        EXPECT_GE(note.pitch, 36) << "onset " << found.Quarters(note.onset);
        EXPECT_LE(note.pitch, 84) << "onset " << found.Quarters(note.onset);
    }
}

} // namespace
} // namespace ov
