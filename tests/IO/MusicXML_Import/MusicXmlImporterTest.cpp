#include "IO/MusicXML_Import/MusicXmlImporter.h"

#include "IO/MusicXML_Import/MusicXmlTestSupport.h"
#include "Score/Chunks/Notes/NoteChunk.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Chunks/BarlineChunk.h"
#include "Score/Chunks/Durations/RestChunk.h"
#include "Score/Systems/System.h"

namespace ov::test {
namespace {

class MusicXmlImporterTest : public MusicXmlImportFixture {};

// A document that carries the starting measure number, as an open score's
// document does.
class NumberedScoreDocument : public CHeadlessScoreDocument {
public:
    NumberedScoreDocument()
    {
        m_settings.BeginOptionDefinitions(false);
        m_settings.DefineInt(kStartingNumber, false, 1);
    }
    IPropertiesOwner* GetPropertiesOwner() override { return &m_settings; }

    static constexpr UINT kStartingNumber = 8242;
    IPropertiesOwner m_settings;
};

const char* const kQuarterC5 = "<note><pitch><step>C</step><octave>5</octave></pitch><duration>2</duration>"
                               "<voice>1</voice><type>quarter</type></note>";

TEST_F(MusicXmlImporterTest, TwoScorePartsBecomeTwoNamedStavesOfOnePart)
{
    const QByteArray xml = "<score-partwise><part-list>"
                           "<score-part id=\"P1\"><part-name>Soprano</part-name></score-part>"
                           "<score-part id=\"P2\"><part-name>Alto</part-name>"
                           "<part-abbreviation>A.</part-abbreviation></score-part></part-list>"
                           "<part id=\"P2\"><measure><note><rest/><duration>4</duration></note></measure>"
                           "<measure/></part>"
                           "<part id=\"P1\"><measure/></part></score-partwise>";
    ASSERT_TRUE(Import(xml)) << m_error.ToStdString();
    ASSERT_EQ(Score().GetPartCount(), 1);
    ASSERT_EQ(Grid()->GetStaffCount(), 2);
    EXPECT_EQ(Grid()->GetStaff(0)->GetName(), "Soprano");
    EXPECT_EQ(Grid()->GetStaff(1)->GetName(), "Alto");
    EXPECT_EQ(Grid()->GetStaff(1)->GetAbbreviation(), "A.");
    EXPECT_EQ(Grid()->GetSystemCount(), 2);
    EXPECT_TRUE(m_error.IsEmpty());
    EXPECT_GT(Document().GetIdCounter(), 0);
}

TEST_F(MusicXmlImporterTest, QuartersInThreeFourBecomeThreeColumnsOfOneHead)
{
    // Divisions 2 in 3/4: the step is 0x8000 / 6 = 5461.
    ASSERT_TRUE(Import(OnePartScore({ std::string("<attributes><divisions>2</divisions><time><beats>3</beats>"
                                                  "<beat-type>4</beat-type></time>"
                                                  "<clef><sign>G</sign><line>2</line></clef></attributes>")
                                      + kQuarterC5 + kQuarterC5 + kQuarterC5 })))
        << m_error.ToStdString();
    // The closing pass spaces the column by time, so the order remains.
    const std::vector<CVerticalEventChunk*> events = Events(*MeasureAt(0, 0));
    ASSERT_EQ(events.size(), 3U);
    EXPECT_LT(events[0]->GetPosition(), events[1]->GetPosition());
    EXPECT_LT(events[1]->GetPosition(), events[2]->GetPosition());
    auto* stem = dynamic_cast<CStemChunk*>(events[0]->GetVoiceChunk(0));
    ASSERT_NE(stem, nullptr);
    EXPECT_EQ(stem->GetDurationCode(), 4);
    ASSERT_EQ(stem->GetNoteCount(), 1);
    EXPECT_EQ(stem->GetNoteHead(0)->GetMidiPitch(true), 72);
}

// A line's opening clef, key and time signature take room inside its first
// column: that column is as much wider than a like one inside the line as
// the signatures take, so its notes keep their room (the pickup of the
// corpus's Joplin rag and Haydn quartet sat on the time signature).
TEST_F(MusicXmlImporterTest, TheColumnOpeningALineMakesRoomForItsSignatures)
{
    const std::string fourQuarters = std::string(kQuarterC5) + kQuarterC5 + kQuarterC5 + kQuarterC5;
    ASSERT_TRUE(Import(OnePartScore({ "<attributes><divisions>2</divisions><key><fifths>-7</fifths></key>"
                                      "<time><beats>4</beats><beat-type>4</beat-type></time>"
                                      "<clef><sign>G</sign><line>2</line></clef></attributes>"
                                          + fourQuarters,
                                      fourQuarters, fourQuarters })))
        << m_error.ToStdString();
    const CSystem* opening = Grid()->GetSystem(0);
    const CSystem* inner = Grid()->GetSystem(1);
    ASSERT_NE(opening, nullptr);
    ASSERT_NE(inner, nullptr);
    EXPECT_GT(opening->GetLeftInset(), inner->GetLeftInset());
    EXPECT_EQ(opening->GetWidth() - opening->GetLeftInset() - opening->GetRightInset(),
              inner->GetWidth() - inner->GetLeftInset() - inner->GetRightInset());
}

// A pickup, a first measure the file marks implicit, is measure 0: the full
// measure after it is numbered 1, as the corpus's Haydn quartet and Joplin
// rag print it. A first measure not so marked stays measure 1.
TEST_F(MusicXmlImporterTest, APickupMeasureIsNumberedZero)
{
    const std::string attributes = "<attributes><divisions>2</divisions><time><beats>2</beats>"
                                   "<beat-type>4</beat-type></time><clef><sign>G</sign><line>2</line></clef>"
                                   "</attributes>";
    for (const bool implicit : { true, false }) {
        SCOPED_TRACE(implicit ? "implicit" : "not implicit");
        QByteArray xml = OnePartScore({ attributes + kQuarterC5, std::string(kQuarterC5) + kQuarterC5,
                                        std::string(kQuarterC5) + kQuarterC5 });
        if (implicit)
            xml.replace("<measure number=\"1\">", "<measure number=\"0\" implicit=\"yes\">");
        CScore score;
        NumberedScoreDocument document;
        ASSERT_TRUE(ImportMusicXml(score, document, Write(xml), &m_error)) << m_error.ToStdString();
        EXPECT_EQ(document.m_settings.GetOptionInt(NumberedScoreDocument::kStartingNumber), implicit ? 0 : 1);
        const CSystemManager* grid = score.GetPart(0)->GetSystemManager();
        ASSERT_EQ(grid->GetSystemCount(), 3);
        EXPECT_EQ(grid->GetSystem(1)->GetLeftBarline()->GetMeasureNumber(), implicit ? 1 : 2);
        EXPECT_EQ(grid->GetSystem(2)->GetLeftBarline()->GetMeasureNumber(), implicit ? 2 : 3);
    }
}

} // namespace
} // namespace ov::test
