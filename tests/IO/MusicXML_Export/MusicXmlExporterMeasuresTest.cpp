// A bar one staff overfills, exported with the document's "Time Signature"
// setting (8321) at "Lock to Time Signature" and at "Play all measures as
// written": locked, every part's measure ends where the signature ends, as
// the performance plays it (what runs past the end is cut, what starts past
// it is left out), and the file reads back so; played as written, the bar
// is written whole and every part's measure is as long as its longest
// staff.

#include "IO/MusicXML_Export/MusicXmlExporter.h"

#include "IO/MusicXML_Export/ExportedMeasureLengths.h"
#include "IO/MusicXML_Export/MusicXmlExportTestSupport.h"
#include "IO/MusicXML_Import/MusicXmlImport.h"
#include "Score/Chunks/Durations/DurationChunk.h"
#include "Score/HeadlessScoreDocument.h"
#include "Score/Systems/System.h"
#include "Resources/Properties/PropertiesOwner.h"

#include <memory>
#include <string>
#include <vector>

namespace ov::test {
namespace {

constexpr UINT kTimeSignatureSetting = 8321;

struct SOverfullCase {
    const char* name;
    int setting;
    // What the export writes of the first staff's bar, in divisions of 10
    // a quarter: the durations of its notes.
    std::vector<int> firstStaff;
    // The measures another reader finds too long.
    std::vector<std::string> tooLong;
    bool readBackLocked;
    // The first bar's longest staff when read back, in quarters: a note
    // cut at the bar's end keeps the value it is printed with (its type),
    // and the bar read back locked plays as its signature gives.
    int filled;
};

class MusicXmlExporterMeasuresTest : public MusicXmlExportFixture, public ::testing::WithParamInterface<SOverfullCase> {
protected:
    MusicXmlExporterMeasuresTest()
    {
        document.settings = std::make_unique<IPropertiesOwner>();
        document.settings->BeginOptionDefinitions(false);
        document.settings->DefineInt(kTimeSignatureSetting, false, GetParam().setting);
    }
};

// The durations of the notes of the first measure of the first part.
std::vector<int> FirstMeasureDurations(const std::string& xml)
{
    std::vector<int> durations;
    const std::size_t end = xml.find("</measure>");
    for (std::size_t at = xml.find("<note>"); at < end; at = xml.find("<note>", at + 1)) {
        const std::size_t duration = xml.find("<duration>", at);
        durations.push_back(std::stoi(xml.substr(duration + 10)));
    }
    return durations;
}

TEST_P(MusicXmlExporterMeasuresTest, AnOverfullBarEndsWhereItPlays)
{
    // Two staves, two parts, in 4/4: the first staff's bar holds three
    // quarters, a half and a quarter (six quarters), the second's four
    // quarters; a quarter opens the next bar of both.
    Build(2, 2);
    int position = 0x100;
    for (const int code : {kQuarter, kQuarter, kQuarter, kHalf, kQuarter}) {
        ASSERT_NE(Note(Measure(0, 0), position, code, kG4), nullptr);
        position += 0x1000;
    }
    for (int index = 0; index < 4; ++index)
        ASSERT_NE(Note(Measure(1, 0), 0x100 + 0x1000 * index, kQuarter, kE4), nullptr);
    for (int row = 0; row < 2; ++row)
        ASSERT_NE(Note(Measure(row, 1), 0x100, kQuarter, kB4), nullptr);

    const std::string xml = ExportCompact();
    EXPECT_EQ(FirstMeasureDurations(xml), GetParam().firstStaff) << xml;
    const QString path = folder.filePath("out.xml");
    EXPECT_EQ(MeasuresLongerThanTheirTime(path), GetParam().tooLong);
    if (GetParam().setting == 0) {
        EXPECT_EQ(xml.find("<backup>"), std::string::npos) << "no staff goes back from past the bar's end";
    }

    CHeadlessScoreDocument readDocument;
    CScore read;
    read.SetDocument(&readDocument);
    CString error;
    ASSERT_TRUE(ImportMusicXml(read, readDocument, CString(path.toUtf8().constData()), &error)) << error.ToStdString();
    ASSERT_EQ(read.GetPartCount(), 1);
    const CSystemManager* grid = read.GetPart(0)->GetSystemManager();
    ASSERT_EQ(grid->GetStaffCount(), 2);
    ASSERT_EQ(grid->GetSystemCount(), 2);
    EXPECT_EQ(grid->GetSystem(0)->UsesLock(), GetParam().readBackLocked);
    EXPECT_EQ(grid->GetSystem(0)->GetFilledDuration(), GetParam().filled * CDurationChunk::kQuarterTicks);
}

const SOverfullCase kOverfullCases[] = {
    {"Locked", 0, {10, 10, 10, 10}, {}, true, 5},
    {"PlayedAsWritten", 1, {10, 10, 10, 20, 10}, {"P1 measure 1 reaches 60 of 40 divisions",
                                                  "P2 measure 1 reaches 60 of 40 divisions"}, false, 6},
};

INSTANTIATE_TEST_SUITE_P(Settings, MusicXmlExporterMeasuresTest, ::testing::ValuesIn(kOverfullCases),
                         [](const ::testing::TestParamInfo<SOverfullCase>& info) { return info.param.name; });

} // namespace
} // namespace ov::test
