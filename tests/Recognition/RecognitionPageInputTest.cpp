// The printed piano page given to recognition as scanners give pages: at a
// lower resolution than the 300 dpi the recogniser's lengths were made at,
// and grey under light that falls off across the page. Each reads the notes
// the page at 300 dpi reads.

#include "Recognition/NoteAccuracy.h"
#include "Recognition/PageFileSupport.h"
#include "Recognition/PrintedPage.h"
#include "Recognition/RecognitionEndToEnd.h"
#include "Resources/NotationFont.h"
#include "Score/Score.h"
#include "Settings/DefaultApplicationValues.h"
#include "piano-score/PianoScoreGenerator.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>

namespace ov {
namespace {

constexpr int kPianoMeasures = 30;
// A little under what the printed page reads at 300 dpi (0.984).
constexpr double kPageF1 = 0.95;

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

} // namespace
} // namespace ov
