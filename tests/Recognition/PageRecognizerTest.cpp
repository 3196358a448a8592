/*
 * Checks how CPageRecognizer takes a page, sets up and releases its working tables, keeps its
 * options and handles a tilted page. Most tests hand bilevel records straight to SetPage and read
 * the recognizer's own members afterwards. Run tables can be built only once SetPage has accepted
 * a page. The last test starts from a saved image file instead, because the retry of a turned page
 * also needs a recognition list, a job and a worker state.
 */
#include "Recognition/PageRecognizer.h"

#include "ImageEditor/TestPages.h"
#include "Recognition/PageFileSupport.h"
#include "Recognition/RecogItem.h"
#include "Recognition/RecogList.h"
#include "Recognition/RecogPage.h"
#include "Recognition/RecogThread.h"
#include "Recognition/builder/RecognitionJob.h"
#include "Recognition/RecognitionOptions.h"
#include "Recognition/builder/ScoreBuilder.h"
#include "Recognition/ocr/TextOcr.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Score.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace ov {
namespace {

using test::RecordPtr;

// The resolution written to both axes of the record has to reach the recognizer and its run-length
// page alike. The sixth is the resolution divided by 6 and rounded down, so 200 gives 33. A record
// with resolution 0 is treated as 300 dpi and gets the same 4 and 50.
TEST(PageRecognizerTest, PageSetUpTakesUnitsFromTheResolution)
{
    struct Case {
        int dpi;
        int expectedDpi;
        int unit;
        int sixth;
    };
    const Case cases[] = {
        {0, 300, 4, 50}, {72, 72, 1, 12}, {200, 200, 3, 33}, {300, 300, 4, 50}, {600, 600, 9, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        RecordPtr page = test::NewClearBilevel(64, 8);
        SetImageXDpi(page.get(), c.dpi);
        SetImageYDpi(page.get(), c.dpi);
        CPageRecognizer recognizer;
        ASSERT_TRUE(recognizer.SetPage(page.get()));
        EXPECT_EQ(recognizer.m_dpi, c.expectedDpi);
        EXPECT_EQ(recognizer.m_unit, c.unit);
        EXPECT_EQ(recognizer.m_sixth, c.sixth);
        EXPECT_EQ(recognizer.m_rlePage.GetUnit(), c.unit);
        EXPECT_EQ(recognizer.m_rlePage.GetSixth(), c.sixth);
    }
}

// Rows hold one bit a pixel and are padded to a multiple of four bytes. Widths 2550 and 2551 both
// need 319 bytes and take 320, 2561 needs 321 and takes 324, and a single pixel still takes 4.
TEST(PageRecognizerTest, PageGeometryPadsRowsToFourBytes)
{
    const int widths[][2] = {{2550, 320}, {2551, 320}, {2561, 324}, {1, 4}};
    for (const auto& w : widths) {
        RecordPtr page = test::NewClearBilevel(w[0], 3);
        CPageRecognizer recognizer;
        ASSERT_TRUE(recognizer.SetPage(page.get()));
        EXPECT_EQ(recognizer.m_pageGeometry.width, w[0]);
        EXPECT_EQ(recognizer.m_pageGeometry.height, 3);
        EXPECT_EQ(recognizer.m_pageGeometry.rowBytes, w[1]);
        // The padding counts towards the image size: three rows of width 2550 make 3 * 320 = 960
        // bytes.
        EXPECT_EQ(recognizer.m_pageGeometry.imageBytes, std::uint32_t(3 * w[1]));
        EXPECT_EQ(recognizer.m_pageGeometry.polarity, 1);
        EXPECT_TRUE(recognizer.BuildRunTables());
        EXPECT_EQ(recognizer.m_rlePage.GetWidth(), w[0]);
    }
}

// One recognizer goes through all the refusals, so the two checks at the end show that none of
// them left a page set or anything to build run tables from.
TEST(PageRecognizerTest, PagesThatCannotBeRecognisedAreRefused)
{
    CPageRecognizer recognizer;
    EXPECT_FALSE(recognizer.SetPage(nullptr));
    RecordPtr grey(NewImageRecord());
    ASSERT_EQ(CreateImage(grey.get(), 4, 4, kImageGrey), kImageOk);
    EXPECT_FALSE(recognizer.SetPage(grey.get()));
    // Bilevel like the accepted pages and only one row high, so it is the width that gets this
    // page refused.
    RecordPtr wide = test::NewClearBilevel(32767, 1);
    EXPECT_FALSE(recognizer.SetPage(wide.get()));
    RecordPtr dense = test::NewClearBilevel(8, 8);
    // About 50.8 million dpi (2000000000 * 0.0254) on an otherwise ordinary small bilevel page.
    SetImageXPelsPerMeter(dense.get(), 2000000000);
    SetImageYPelsPerMeter(dense.get(), 2000000000);
    EXPECT_FALSE(recognizer.SetPage(dense.get()));
    EXPECT_EQ(recognizer.m_pPage, nullptr);
    EXPECT_FALSE(recognizer.BuildRunTables());
}

// Obtaining the tables twice must empty them in place, and releasing them must also drop the run
// tables and the page, so that the recognizer needs a new SetPage before further work.
TEST(PageRecognizerTest, StaffTablesAreObtainedClearedAndReleased)
{
    RecordPtr page = test::NewClearBilevel(64, 8);
    CPageRecognizer recognizer;
    ASSERT_TRUE(recognizer.SetPage(page.get()));
    ASSERT_TRUE(recognizer.ObtainStaffTables());
    ASSERT_NE(recognizer.m_pStaveTable, nullptr);
    ASSERT_NE(recognizer.m_pBarlinesOnPage, nullptr);
    ASSERT_NE(recognizer.m_pSpaceBarLines, nullptr);
    EXPECT_EQ(recognizer.m_staffFinder.m_profileScratch.size(), 1250u);
    // Leftovers in the stave table and in one barline list, for the second ObtainStaffTables to
    // clear.
    recognizer.m_pStaveTable->count = 3;
    recognizer.m_pBarlinesOnPage->lists[2].Append({1, 2, 3, 4, kBarlineThin});
    // The address tells a table that was cleared and kept from one that was replaced.
    TStaveTable* kept = recognizer.m_pStaveTable.get();
    ASSERT_TRUE(recognizer.ObtainStaffTables());
    EXPECT_EQ(recognizer.m_pStaveTable.get(), kept);
    EXPECT_EQ(recognizer.m_pStaveTable->count, 0);
    EXPECT_EQ(recognizer.m_pBarlinesOnPage->lists[2].Count(), 0);
    // Built before the release, as otherwise IsBuilt would be false below whatever the release
    // did.
    ASSERT_TRUE(recognizer.BuildRunTables());
    recognizer.ReleasePageTables();
    EXPECT_EQ(recognizer.m_pStaveTable, nullptr);
    EXPECT_EQ(recognizer.m_pBarlinesOnPage, nullptr);
    EXPECT_EQ(recognizer.m_pSpaceBarLines, nullptr);
    EXPECT_FALSE(recognizer.m_rlePage.IsBuilt());
    EXPECT_EQ(recognizer.m_pPage, nullptr);
}

TEST(PageRecognizerTest, OptionsComeFromTheSettingsOrTheirDefaults)
{
    const SRecognitionOptions defaults = ReadRecognitionOptions(nullptr);
    EXPECT_TRUE(defaults.recognizeText);
    EXPECT_TRUE(defaults.recognizeTuplets);
    EXPECT_FALSE(defaults.hymnalFonts);
    EXPECT_FALSE(defaults.recognizePedals);
    EXPECT_FALSE(defaults.recognizeBowings);
    EXPECT_EQ(defaults.partLinking, 0);
    EXPECT_FALSE(defaults.recognizeOssias);
    EXPECT_TRUE(defaults.limitToTriplets);
    EXPECT_EQ(defaults.textEngine, 0);
    EXPECT_FALSE(defaults.suppressFingerings);

    // Just four settings are defined, and each is set to something other than its default (text
    // off, pedals on, part linking 1, ossias on), so a value that was not read would show.
    IPropertiesOwner settings;
    settings.BeginValueDefinitions(false);
    settings.DefineBool(kSettingRecognizeText, false, true);
    settings.DefineBool(kSettingRecognizePedals, false, false);
    settings.DefineInt(kSettingPartLinking, false, 0);
    settings.DefineBool(kSettingRecognizeOssias, false, false);
    settings.SetBool(kSettingRecognizeText, false);
    settings.SetBool(kSettingRecognizePedals, true);
    settings.SetInt(kSettingPartLinking, 1);
    settings.SetBool(kSettingRecognizeOssias, true);
    const SRecognitionOptions read = ReadRecognitionOptions(&settings);
    EXPECT_FALSE(read.recognizeText);
    EXPECT_TRUE(read.recognizePedals);
    EXPECT_EQ(read.partLinking, 1);
    EXPECT_TRUE(read.recognizeOssias);
    // Missing settings keep their defaults, also those that default to on.
    EXPECT_TRUE(read.recognizeTuplets);
    EXPECT_TRUE(read.limitToTriplets);

    CPageRecognizer recognizer;
    recognizer.SetOptions(read);
    EXPECT_TRUE(recognizer.GetOptions().recognizeOssias);
}

// The first pass must return 0 and leave the measured tilt in the record; the job then turns the
// page by it, and a second pass with the same record, builder and worker state must return 1.
TEST(PageRecognizerTest, ASkewedPageAsksOneRotatedRetryThenPasses)
{
    // The rendered piano page turned about its centre on paper: by a degree
    // the staff finder measures the skew itself; by 1.4 degrees its
    // two-pixel staff lines leave no row long enough to find a staff, and
    // the page's tilt is measured across narrow strips instead.
    const QImage straight = test::RenderedScorePage(300);
    // The angles have opposite signs, so the sign of the measured skew is checked in both
    // directions.
    for (const double degrees : {1.0, -1.4}) {
        SCOPED_TRACE(degrees);
        QImage skewed = test::TurnedOnPaper(straight, degrees);
        // 11811 dots a metre are 300 dpi, the resolution the page was rendered at. The turned page
        // is a new image that does not take it over from the straight one, so it is set before
        // saving.
        skewed.setDotsPerMeterX(11811);
        skewed.setDotsPerMeterY(11811);
        QTemporaryDir folder;
        const QString path = folder.filePath("skewed.tif");
        ASSERT_TRUE(skewed.save(path));

        CRecogList list;
        ASSERT_NO_FATAL_FAILURE(test::AddPageFile(list, path));
        SRecognitionOptions options;
        options.textEngine = kNoTextEngine;
        CScore score;
        CRecognitionJob job(&score, &list, 0, options);
        CRecogPage record;
        CRecogWorkerState state;
        list.Rewind();
        ASSERT_EQ(job.NextPage(record, state, false), ENextPage::Page);
        // The recognizer gets the state by pointer, and the builder and score are put into that
        // state below, before the first pass.
        CPageRecognizer recognizer(&state);
        recognizer.SetOptions(options);
        CScoreBuilder* builder = job.GetBuilders().AddPage();
        ASSERT_NE(builder, nullptr);
        builder->BeginPart();
        state.builder = builder;
        state.score = builder->GetScore();

        EXPECT_EQ(recognizer.RecognizePage(record, *builder, nullptr), 0);
        // Copied because the record's own skew is cleared before the second pass, while the
        // rotation and the failure message still need the value.
        const int skew = record.skew;
        ASSERT_NE(skew, 0);
        // Turned clockwise on the screen, the staves fall to the right.
        EXPECT_EQ(skew > 0, degrees > 0);
        ASSERT_TRUE(job.RetryRotated(record, state, skew));
        // Turned back straight: the staff finder sees no skew any more.
        record.retryAllowed = 1;
        // Cleared so that the check after the second pass sees what that pass measured, not the
        // tilt of the first.
        record.skew = 0;
        EXPECT_EQ(recognizer.RecognizePage(record, *builder, nullptr), 1);
        EXPECT_EQ(record.skew, 0) << "skew " << skew;
    }
}

} // namespace
} // namespace ov
