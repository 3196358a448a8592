#include "Recognition/PageRecognizer.h"

#include "../ImageEditor/TestPages.h"

#include "ImageEditor/Records/ImageRecord.h"
#include "Recognition/RecogPage.h"
#include "Recognition/RecordingBuilder.h"
#include "Recognition/StaffTestPages.h"
#include "Recognition/locators/LocPage.h"
#include "Recognition/ocr/TextOcr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ov {
namespace {

int CountLines(const std::vector<std::string>& log, const std::string& name)
{
    return int(std::count_if(log.begin(), log.end(),
                             [&](const std::string& line) { return line.rfind(name + " ", 0) == 0; }));
}

std::vector<std::string> LinesOf(const std::vector<std::string>& log, const std::string& name)
{
    std::vector<std::string> out;
    std::copy_if(log.begin(), log.end(), std::back_inserter(out),
                 [&](const std::string& line) { return line.rfind(name + " ", 0) == 0; });
    return out;
}

// The generated piano score's first page at 300 dpi: six systems of a
// treble and a bass staff, 4/4 without a key, five measures each.
TEST(PageRecognizerTest, ARenderedPianoPageBecomesItsSymbols)
{
    test::RecordPtr page = test::HeldBilevelPage(test::RenderedScorePage(300), 300);
    ASSERT_TRUE(page);
    CPageRecognizer recognizer;
    SRecognitionOptions options;
    options.textEngine = kNoTextEngine;
    recognizer.SetOptions(options);
    test::CRecordingBuilder builder;
    builder.m_systemStaves = std::vector<int>(6, 2);
    CRecogPage record;
    record.page = page.get();
    record.pageNumber = 1;
    ASSERT_EQ(recognizer.RecognizePage(record, builder, nullptr), 1);
    const std::vector<std::string>& log = builder.m_log;
    const std::vector<std::string> clefs = LinesOf(log, "AddClef");
    int treble = 0;
    int bass = 0;
    for (const std::string& line : clefs) {
        treble += line.back() == '1' && line[line.size() - 2] == ' ' ? 1 : 0;
        bass += line.back() == '2' && line[line.size() - 2] == ' ' ? 1 : 0;
    }
    EXPECT_EQ(treble, 6);
    EXPECT_EQ(bass, 6);
    EXPECT_EQ(CountLines(log, "AddKeySignature"), 0);
    const std::vector<std::string> times = LinesOf(log, "AddTimeSignature");
    ASSERT_FALSE(times.empty());
    for (const std::string& line : times)
        EXPECT_NE(line.find(" 4 4"), std::string::npos) << line;
    // Upper staff: two beams of four eighths a measure, and a triplet in
    // every fourth measure; lower staff: four quarter chords a measure but
    // in the seven measures ending in the triplet (113).
    EXPECT_GE(CountLines(log, "AddBeam"), 60);
    int quarters = 0;
    for (const std::string& line : LinesOf(log, "AddBeamedStem"))
        quarters += line.find(" 4 0 ") != std::string::npos ? 1 : 0;
    EXPECT_GE(quarters, 100);
    EXPECT_LE(quarters, 113);
    // Nothing of the page stays in the store.
    EXPECT_EQ(recognizer.GetLocPage().GetStaveCount(), 0);
}

} // namespace
} // namespace ov
