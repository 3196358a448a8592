// Pages whose clefs and time signatures a copyist wrote by hand, heavier or
// lighter, wider or narrower than the engraved ones around them: a treble,
// a bass and an alto staff in 3/4, 6/8, common and cut time, each sign read
// as what it is (a heavy hand's common and cut time signs were no time
// signature at all, the system then read in 4/4; its alto clef read as a
// bass clef, a light hand's as no clef).

#include "IO/MusicXML_Import/MusicXmlImport.h"
#include "Recognition/HandDrawnSignsContext.h"
#include "Recognition/PageFileSupport.h"
#include "Recognition/PrintedPage.h"
#include "Recognition/RecognitionEndToEnd.h"
#include "Resources/NotationFont.h"
#include "Score/Chunks/ClefChunk.h"
#include "Score/Chunks/TimeSignatureChunk.h"
#include "Score/HeadlessScoreDocument.h"
#include "Score/Measures/Measure.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"
#include "Settings/DefaultApplicationValues.h"
#include "net-samples/HandDrawnSigns.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace ov {
namespace {

constexpr int kMeasures = 8;

struct SMeter {
    const char* name;
    const char* xml; // the <time> element
    int numerator;   // as the recognised signature holds it
    int denominator; // 0 for common and cut time
    // One measure of one staff: its notes at the pitch given (step, octave).
    const char* notes;
};

const SMeter kMeters[] = {
    { "3/4", "<time><beats>3</beats><beat-type>4</beat-type></time>", 3, 4,
      "<note><pitch>%P</pitch><duration>2</duration><type>quarter</type></note>"
      "<note><pitch>%P</pitch><duration>2</duration><type>quarter</type></note>"
      "<note><pitch>%P</pitch><duration>2</duration><type>quarter</type></note>" },
    { "6/8", "<time><beats>6</beats><beat-type>8</beat-type></time>", 6, 8,
      "<note><pitch>%P</pitch><duration>3</duration><type>quarter</type><dot/></note>"
      "<note><pitch>%P</pitch><duration>3</duration><type>quarter</type><dot/></note>" },
    { "C", R"(<time symbol="common"><beats>4</beats><beat-type>4</beat-type></time>)", 4, 0,
      "<note><pitch>%P</pitch><duration>4</duration><type>half</type></note>"
      "<note><pitch>%P</pitch><duration>4</duration><type>half</type></note>" },
    { "cut C", R"(<time symbol="cut"><beats>2</beats><beat-type>2</beat-type></time>)", 2, 0,
      "<note><pitch>%P</pitch><duration>2</duration><type>quarter</type></note>"
      "<note><pitch>%P</pitch><duration>2</duration><type>quarter</type></note>"
      "<note><pitch>%P</pitch><duration>4</duration><type>half</type></note>" },
};

// The staves: clef sign and line, the clef kind read back, the pitch their
// notes stand at (the middle line).
struct SStaff {
    const char* clef;
    int kind;
    const char* pitch;
};

const SStaff kStaves[] = {
    { "<sign>G</sign><line>2</line>", CClefChunk::kTreble, "<step>B</step><octave>4</octave>" },
    { "<sign>F</sign><line>4</line>", CClefChunk::kBass, "<step>D</step><octave>3</octave>" },
    { "<sign>C</sign><line>3</line>", CClefChunk::kAlto, "<step>C</step><octave>4</octave>" },
};

std::string Replaced(std::string text, const std::string& what, const std::string& by)
{
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + by.size()))
        text.replace(at, what.size(), by);
    return text;
}

std::string ScoreXml(const SMeter& meter)
{
    std::string xml = R"(<?xml version="1.0"?><score-partwise version="3.1"><part-list>)";
    for (std::size_t part = 0; part < std::size(kStaves); ++part)
        xml += "<score-part id=\"P" + std::to_string(part) + "\"><part-name>Voice</part-name></score-part>";
    xml += "</part-list>";
    for (std::size_t part = 0; part < std::size(kStaves); ++part) {
        xml += "<part id=\"P" + std::to_string(part) + "\">";
        for (int bar = 1; bar <= kMeasures; ++bar) {
            xml += "<measure number=\"" + std::to_string(bar) + "\">";
            if (bar == 1)
                xml += std::string("<attributes><divisions>2</divisions><key><fifths>0</fifths></key>") + meter.xml
                       + "<clef>" + kStaves[part].clef + "</clef></attributes>";
            xml += Replaced(meter.notes, "%P", kStaves[part].pitch) + "</measure>";
        }
        xml += "</part>";
    }
    return xml + "</score-partwise>\n";
}

struct SHand {
    const char* name;
    samples::SHandStyle style;
};

// Both of the held-out hand, which no training page draws: a felt pen as
// heavy as a handwriting font's, in wide signs leaning right, and a light
// one in narrow upright signs.
const SHand kHands[] = {
    { "heavy and wide", { samples::kHeldOutHand, 0.32, 1.2, 6.0, 0.05, 7 } },
    { "light and narrow", { samples::kHeldOutHand, 0.14, 0.85, -3.0, 0.03, 11 } },
};

// The page of the meter's score with the hand's signs, printed, scanned at
// 300 dpi, made black and white and recognised: each staff's clef and the
// time signature as the score gives them.
void ExpectSignsRead(const SHand& hand, const SMeter& meter, const QTemporaryDir& folder)
{
    QFile file(folder.filePath("score.xml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(ScoreXml(meter).c_str());
    file.close();
    CHeadlessScoreDocument document;
    CScore truth;
    ASSERT_TRUE(ImportMusicXml(truth, document, CString(file.fileName().toUtf8().constData())));
    test::CHandDrawnSignsContext dc(&truth.GetTextStyles(), hand.style);
    QImage page = test::PrintedAndScannedPage(truth, dc, 0, 300);
    ASSERT_FALSE(page.isNull());
    test::MakeBlackAndWhite(page);
    const QString path = folder.filePath("page.tif");
    ASSERT_TRUE(page.save(path));
    CScore score;
    ASSERT_NO_FATAL_FAILURE(test::RecognisePageFiles({ path }, score));
    ASSERT_GE(score.GetPartCount(), 1);
    const CSystemManager* grid = score.GetPart(0)->GetSystemManager();
    ASSERT_NE(grid, nullptr);
    ASSERT_GE(grid->GetSystemCount(), 1);
    const CSystem* column = grid->GetSystem(0);
    ASSERT_EQ(column->GetMeasureCount(), static_cast<int>(std::size(kStaves)));
    for (int row = 0; row < column->GetMeasureCount(); ++row) {
        const CClefChunk* clef = column->GetMeasure(row)->GetStartClef();
        EXPECT_EQ(clef != nullptr ? clef->GetClefKind() : 0, kStaves[row].kind) << "staff " << row + 1;
    }
    const auto* time = dynamic_cast<const CTimeSignatureChunk*>(column->GetTimeSignature());
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->GetNumerator(), meter.numerator);
    EXPECT_EQ(time->GetDenominator(), meter.denominator);
}

TEST_F(RecognitionEndToEndTest, ClefsAndTimeSignaturesWrittenByHandAreRead)
{
    ASSERT_TRUE(RegisterNotationFont());
    const CDefaultApplicationValues settings;
    QTemporaryDir folder;
    for (const SHand& hand : kHands) {
        for (const SMeter& meter : kMeters) {
            SCOPED_TRACE(std::string(hand.name) + ", " + meter.name);
            ExpectSignsRead(hand, meter, folder);
        }
    }
}

} // namespace
} // namespace ov
