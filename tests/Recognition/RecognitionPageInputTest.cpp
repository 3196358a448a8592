// Pages given to recognition as scanners give them: the printed piano page
// at a lower resolution than the 300 dpi the recogniser's lengths were made
// at, and grey under light that falls off across the page, reads the notes
// the page at 300 dpi reads; pages of tests/Recognition/pages/ at 150, 200
// and 600 dpi, turned by 2 degrees (each listed in the folder's README) and
// made grey under a light gradient play the notes their page at 300 dpi
// plays.

#include "Recognition/NoteAccuracy.h"
#include "Recognition/PageFileSupport.h"
#include "Recognition/PlayedNoteMatcher.h"
#include "Recognition/PlayedNotes.h"
#include "Recognition/PrintedPage.h"
#include "Recognition/RecognitionEndToEnd.h"
#include "Resources/NotationFont.h"
#include "Score/HeadlessScoreDocument.h"
#include "Score/Score.h"
#include "Settings/DefaultApplicationValues.h"
#include "piano-score/PianoScoreGenerator.h"
#include "recognize-pages/ScorePerformance.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <functional>

namespace ov {
namespace {

constexpr int kPianoMeasures = 30;
// A little under what the printed page reads at 300 dpi (0.984).
constexpr double kPageF1 = 0.95;
// A little under what the pages at other resolutions or turned play of
// their page's notes at 300 dpi (0.997 to 1.000).
constexpr double kVariantF1 = 0.98;

// The light falls off from the left edge to a third of it at the right, as
// a book's gutter or a phone's picture leaves a page.
void DarkenTowardsTheRight(QImage& page)
{
    for (int y = 0; y < page.height(); ++y) {
        uchar* row = page.scanLine(y);
        for (int x = 0; x < page.width(); ++x)
            row[x] = static_cast<uchar>(row[x] * (1.0 - 0.65 * x / page.width()));
    }
}

TEST_F(RecognitionEndToEndTest, ThePrintedPianoPageReadsItsNotesAtAnyResolutionAndUnderUnevenLight)
{
    ASSERT_TRUE(RegisterNotationFont());
    const CDefaultApplicationValues settings;
    CScore truth;
    ASSERT_NE(sample::BuildPianoPart(truth, kPianoMeasures), nullptr);
    const std::vector<test::SPageNote> expected = test::CollectPageNotes(truth, 0);
    const struct {
        const char* name;
        int scanDpi;
        std::function<void(QImage&)> spoil;
    } cases[] = {
        // Grey, as a scanner gives it: staff lines ten pixels apart and a
        // pixel thick, stems under a pixel, which the lengths made for
        // 300 dpi lost.
        { "150 dpi", 150, [](QImage&) {} },
        // One threshold made the dark side of the page one black patch:
        // no page was recognised.
        { "grey, darker to the right", 300, DarkenTowardsTheRight },
    };
    QTemporaryDir folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage page = test::PrintedAndScannedPage(truth, 0, c.scanDpi);
        ASSERT_FALSE(page.isNull());
        c.spoil(page);
        const QString path = folder.filePath(QString("page%1.tif").arg(&c - cases));
        ASSERT_TRUE(page.save(path));
        CScore score;
        ASSERT_NO_FATAL_FAILURE(test::RecognisePageFiles({ path }, score));
        const test::SNoteAccuracy accuracy = test::CompareNotes(expected, test::CollectScoreNotes(score));
        EXPECT_GE(accuracy.F1(), kPageF1) << "found " << accuracy.found << ", matched " << accuracy.matched;
    }
}

// The page file recognised and played.
void PlayPage(const QString& path, test::SPlayedNotes& played)
{
    CHeadlessScoreDocument document;
    CScore score;
    score.SetDocument(&document);
    ASSERT_NO_FATAL_FAILURE(test::RecognisePageFiles({ path }, score));
    QTemporaryDir folder;
    const QString performance = folder.filePath("performance.mid");
    QString error;
    ASSERT_TRUE(WriteScorePerformance(document, score, performance, error)) << error.toStdString();
    ASSERT_TRUE(test::ReadPlayedNotes(performance, played, error)) << error.toStdString();
}

// The black-and-white page as a flatbed scanner writes it in grey, the
// light falling off to 92 % at the far corner.
void GreyUnderALightGradient(QImage& page)
{
    page = page.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < page.height(); ++y) {
        uchar* row = page.scanLine(y);
        for (int x = 0; x < page.width(); ++x) {
            const double falloff = 0.08 * (double(x) / page.width() + double(y) / page.height()) / 2;
            row[x] = static_cast<uchar>(row[x] * (1.0 - falloff));
        }
    }
}

TEST_F(RecognitionEndToEndTest, PagesAtOtherResolutionsOrTurnedPlayTheNotesOfTheirPageAt300Dpi)
{
    ASSERT_TRUE(RegisterNotationFont());
    const CDefaultApplicationValues settings;
    const struct {
        const char* page;
        const char* straight;
        const char* why;
        // Made from the page as the test runs; none for a page kept as it is.
        std::function<void(QImage&)> spoil;
    } cases[] = {
        // 0.924 before: scaled to a staff spacing rather than twice, the
        // page's strokes lost their proportions.
        { "drawn-bwv46.6-150dpi-1.tif", "drawn-bwv46.6-1.tif", "a chorale's page at 150 dpi", nullptr },
        // 0.896 before: its staves of two-pixel lines were read as they
        // stood, too small for the recogniser's lengths.
        { "drawn-bwv46.6-200dpi-1.tif", "drawn-bwv46.6-1.tif", "a chorale's page at 200 dpi", nullptr },
        { "drawn-bwv46.6-600dpi-1.tif", "drawn-bwv46.6-1.tif", "a chorale's page at 600 dpi", nullptr },
        // 0.94 before: enlarged twice, each down-stem eighth's flag met its
        // head, read as a stem of its own and took the head.
        { "lilypond-kyrie-top-150dpi-1.tif", "lilypond-kyrie-top-1.tif", "a Kyrie's page at 150 dpi", nullptr },
        { "drawn-bwv46.6-1.tif", "drawn-bwv46.6-1.tif", "a chorale's page grey under a light gradient",
          GreyUnderALightGradient },
        // 0.934 before: shrunk to a staff spacing rather than by half.
        { "verovio-webern-600dpi-1.tif", "verovio-webern-1.tif", "a song's page at 600 dpi", nullptr },
        // 0.398 before: the whole-pixel shears that set it straight broke
        // its staff lines into waves.
        { "drawn-bwv25.6-turned-1.tif", "drawn-bwv25.6-1.tif", "a chorale's page turned by 2 degrees", nullptr },
        // 0.09 before: turned back, the pickup's second eighth, its head
        // read hollow, played as a half on its beam, and every later note
        // came late.
        { "drawn-bwv72.6-turned-1.tif", "drawn-bwv72.6-1.tif", "a chorale's page turned by 2 degrees", nullptr },
    };
    QTemporaryDir folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        test::SPlayedNotes straight;
        ASSERT_NO_FATAL_FAILURE(PlayPage(EngravedPage(c.straight), straight));
        QString path = EngravedPage(c.page);
        if (c.spoil) {
            QImage page(path);
            ASSERT_FALSE(page.isNull());
            c.spoil(page);
            path = folder.filePath(QString("page%1.tif").arg(&c - cases));
            ASSERT_TRUE(page.save(path));
        }
        test::SPlayedNotes found;
        ASSERT_NO_FATAL_FAILURE(PlayPage(path, found));
        const test::CPlayedNoteMatcher matcher(straight, found);
        ASSERT_TRUE(matcher.IsValid());
        const test::CPlayedNoteMatcher::SMatch strict = matcher.Strict();
        EXPECT_GE(strict.F1(), kVariantF1) << c.why << ": found " << strict.found << " of " << strict.truth
                                           << ", matched " << strict.matched;
    }
}

} // namespace
} // namespace ov
