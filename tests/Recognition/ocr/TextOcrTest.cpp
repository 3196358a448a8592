/*
 * Checks how an engine option becomes a concrete text engine and what the empty engine answers.
 * The factory is called with null collaborators, and the dynamic type of the result shows which
 * engine was chosen. A maker installed through SetEngineMaker replaces that choice for later calls
 * until it is cleared, so a test that installs one has to remove it again.
 */
#include "Recognition/ocr/TextOcr.h"

#include "Recognition/ocr/DummyOcr.h"
#include "Recognition/ocr/OVOcr.h"
#include "Recognition/ocr/OcrTestSupport.h"
#include "Recognition/ocr/TesseractOcr.h"

#include <gtest/gtest.h>

namespace ov {
namespace {

// One option with its expected outcome; exactly one of the three engine flags is true in each
// case.
struct SEngineCase {
    int choice;
    bool own;
    bool tesseract;
    bool dummy;
    int warnings;
};

TEST(TextOcrTest, TheChoiceNamesTheEngine)
{
    // Unknown values (a missing setting reads -1) give the own engine.
    const SEngineCase cases[] = {
        {kTesseractLegacyEngine, false, true, false, 0},
        {kTesseractEngine, false, true, false, 0},
        {kNoTextEngine, false, false, true, 0},
        {kOwnTextEngine, true, false, false, 0},
        {7, true, false, false, 1},
        {-1, true, false, false, 1},
    };
    for (const SEngineCase& c : cases) {
        SCOPED_TRACE(c.choice);
        test::COcrLogCapture log;
        const std::unique_ptr<CTextOcr> engine = CTextOcr::CreateEngine(nullptr, nullptr, c.choice);
        ASSERT_NE(engine, nullptr);
        EXPECT_EQ(dynamic_cast<COVOcr*>(engine.get()) != nullptr, c.own);
        EXPECT_EQ(dynamic_cast<CTesseractOcr*>(engine.get()) != nullptr, c.tesseract);
        EXPECT_EQ(dynamic_cast<DummyOcr*>(engine.get()) != nullptr, c.dummy);
        // The message includes the number, so a warning about some other value would not be
        // counted.
        EXPECT_EQ(log.Count("unknown OCR engine option: " + std::to_string(c.choice)), c.warnings);
    }
}

TEST(TextOcrTest, DummyEngineReadsNothing)
{
    const std::unique_ptr<CTextOcr> engine = CTextOcr::CreateEngine(nullptr, nullptr, kNoTextEngine);
    const SOcrPictures none;
    // Null or empty arguments are enough, because this engine must leave its results empty
    // whatever it is asked.
    engine->RecognizeRegions(none, {}, nullptr);
    engine->RecognizeRegion(none, CRect(0, 0, 100, 100));
    engine->RecognizeShortText(none, CRect(0, 0, 100, 100));
    EXPECT_EQ(engine->ReadNumber(none, CRect(0, 0, 100, 100)), -1);
    engine->Interpret(nullptr);
    EXPECT_TRUE(engine->GetSymbolResults().empty());
    EXPECT_TRUE(engine->GetLineResults().empty());
    EXPECT_TRUE(engine->GetLinesInfo().empty());
    EXPECT_EQ(engine->GetScoreBuilder(), nullptr);
}

TEST(TextOcrTest, AnInstalledMakerBuildsTheEngines)
{
    int calls = 0;
    // The maker holds a reference to the local counter, so it must not stay installed after this
    // test returns.
    CTextOcr::SetEngineMaker([&calls](tarvix::Tarvix*, CScoreBuilder*, int choice) -> std::unique_ptr<CTextOcr> {
        ++calls;
        EXPECT_EQ(choice, kTesseractEngine);
        return std::make_unique<DummyOcr>();
    });
    const std::unique_ptr<CTextOcr> engine = CTextOcr::CreateEngine(nullptr, nullptr, kTesseractEngine);
    // Clearing the maker restores the built-in choice, which the last check confirms; the call
    // count stays at 1.
    CTextOcr::SetEngineMaker(nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_NE(dynamic_cast<DummyOcr*>(engine.get()), nullptr);
    EXPECT_NE(dynamic_cast<CTesseractOcr*>(CTextOcr::CreateEngine(nullptr, nullptr, kTesseractEngine).get()), nullptr);
}

} // namespace
} // namespace ov
