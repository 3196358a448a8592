// Hostile and broken files: each is refused with a reason, leaving the
// score as it was, or imported with the bad value skipped or bounded.

#include "IO/MusicXML_Import/MusicXmlImporter.h"

#include "IO/MusicXML_Import/MusicXmlTestSupport.h"
#include "IO/Xml/OVXmlDocument.h"
#include "Score/Chunks/TimeSignatureChunk.h"

#include <QtCore/QDir>

#include <string>

namespace ov::test {
namespace {

class MusicXmlImporterHostileTest : public MusicXmlImportFixture {};

// Gives one C5 note of voice 1 as markup. The duration is text, so a case can pass any value, such
// as 1000000000000. The extra markup follows the voice element, so a case that passes a voice of
// its own makes a note with two voice elements.
std::string Note(const std::string& duration, const std::string& extra = "")
{
    return "<note><pitch><step>C</step><octave>5</octave></pitch><duration>" + duration
           + "</duration><voice>1</voice>" + extra + "</note>";
}

// Declares parts P0, P1 and so on in the part list and adds no part element, so a refusal can rest
// only on the number of parts declared.
std::string ManyParts(int count)
{
    std::string xml = "<score-partwise><part-list>";
    for (int i = 0; i < count; ++i)
        xml += "<score-part id=\"P" + std::to_string(i) + "\"><part-name>x</part-name></score-part>";
    return xml + "</part-list></score-partwise>";
}

TEST_F(MusicXmlImporterHostileTest, RefusesWithAReasonAndLeavesTheScoreAlone)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* reason;
    };
    // Each reason is a piece of the expected error text, not the whole. The zip case gives its
    // length of 8 because its bytes contain zeros, at which a plain C string would end. With 17
    // staves the limit of 16 is passed by just one.
    const Case cases[] = {
        { "malformed", "<score-partwise><part-list><score-part id=\"P1\"></part-list>", "line 1" },
        { "timewise", "<score-timewise><part-list/><measure/></score-timewise>", "score-timewise" },
        { "empty root", "<score-partwise/>", "score-partwise" },
        { "not XML", "\x01\x02\x03 no markup", "line 1" },
        { "zip archive", QByteArray("PK\x03\x04\x14\x00\x08\x00", 8), "compressed" },
        { "3,000 parts", QByteArray::fromStdString(ManyParts(3000)), "256 staves" },
        { "staff 100000", OnePartScore({ Note("1", "<staff>100000</staff>") }), "16 staves" },
        { "staves 17", OnePartScore({ "<attributes><staves>17</staves></attributes>" }), "16 staves" },
        { "clef on staff 40", OnePartScore({ "<attributes><clef number=\"40\"><sign>G</sign></clef></attributes>" }),
          "16 staves" },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // A new score and document for each case: a part count and an id counter still at 0 after
        // the refusal show that no part was added and no id was drawn.
        CScore score;
        CHeadlessScoreDocument document;
        CString error;
        EXPECT_FALSE(ImportMusicXml(score, document, Write(each.bytes), &error));
        EXPECT_EQ(score.GetPartCount(), 0);
        EXPECT_EQ(document.GetIdCounter(), 0);
        EXPECT_NE(error.Find(each.reason), -1) << error.ToStdString();
    }
}

TEST_F(MusicXmlImporterHostileTest, RefusesAFileOverOneHundredMebibytes)
{
    const CString path = Write("<score-partwise/>", "large.xml");
    QFile file(path.ToQString());
    // Growing the file to 200 MiB puts it at twice the limit in the message without the test
    // having to write the data. The size text in the error tells this refusal from one about the
    // content.
    ASSERT_TRUE(file.resize(qint64(200) * 1024 * 1024));
    CString error;
    EXPECT_FALSE(ImportMusicXml(Score(), Document(), path, &error));
    EXPECT_NE(error.Find("100 MiB"), -1) << error.ToStdString();
    EXPECT_EQ(Score().GetPartCount(), 0);
}

// The largest corpus files (2 MB each) hold well under a tenth of the
// elements and attributes the XML tree takes.
TEST_F(MusicXmlImporterHostileTest, TheLargestScoresAreFarInsideTheNodeCap)
{
    for (const char* name : { "beethoven_opus18no1_movement4.xml", "weber_concertino_clarinet.xml" }) {
        SCOPED_TRACE(name);
        // Loading under a limit of one tenth of the cap proves the margin without counting nodes;
        // a file that needs more than that fails here.
        COVXmlDocument document(COVXmlDocument::kMaxNodes / 10);
        EXPECT_TRUE(document.LoadFile(CString(QDir(OV_MUSICXML_CORPUS_2).filePath(name))))
            << document.GetErrorText().ToStdString();
    }
}

TEST_F(MusicXmlImporterHostileTest, SkipsOrBoundsValuesOutOfRange)
{
    const std::string clef = "<clef><sign>G</sign><line>2</line></clef>";
    struct Case {
        const char* name;
        std::vector<std::string> measures;
        int heads;
    };
    // The import must succeed and keep the notes whose values are out of range: durations of -1,
    // 10^12 and 4 give 3 heads. 2147483647 is the largest signed 32-bit number and 2147483648 the
    // first beyond it. The last case backs up by 1 between notes, so five voices start at one
    // place; 4 heads are expected, so one voice finds no room.
    const Case cases[] = {
        { "divisions 0", { "<attributes><divisions>0</divisions>" + clef + "</attributes>" + Note("4") }, 1 },
        { "divisions 2^31-1", { "<attributes><divisions>2147483647</divisions>" + clef + "</attributes>" + Note("4") }, 1 },
        { "duration -1 and 10^12", { "<attributes>" + clef + "</attributes>" + Note("-1") + Note("1000000000000") + Note("4") }, 3 },
        { "backup 10^9", { "<attributes>" + clef + "</attributes>" + Note("4") + "<backup><duration>1000000000</duration></backup>" + Note("4", "<voice>2</voice>") }, 2 },
        { "forward 10^12 in voice 9", { "<forward><duration>1000000000000</duration><voice>9</voice></forward>" + Note("4") }, 1 },
        { "time 0/0", { "<attributes><time><beats>0</beats><beat-type>0</beat-type></time>" + clef + "</attributes>" + Note("4") }, 1 },
        { "time 2^31/1", { "<attributes><time><beats>2147483648</beats><beat-type>1</beat-type></time></attributes>" + Note("4") }, 1 },
        { "key 100 sharps", { "<attributes><key><fifths>100</fifths></key>" + clef + "</attributes>" + Note("4") }, 1 },
        { "staff lines 1000", { "<attributes><staff-details><staff-lines>1000</staff-lines></staff-details></attributes>" + Note("4") }, 1 },
        { "octave 10^9", { "<note><pitch><step>C</step><octave>1000000000</octave></pitch><duration>1</duration></note>" }, 1 },
        { "tuplet 10^9:0", { Note("1", "<time-modification><actual-notes>1000000000</actual-notes><normal-notes>0</normal-notes></time-modification><notations><tuplet type=\"start\"/></notations>") }, 1 },
        { "voices 1 to 6 at one place", { Note("1") + "<backup><duration>1</duration></backup>" + Note("1", "<voice>2</voice>") + "<backup><duration>1</duration></backup>" + Note("1", "<voice>3</voice>") + "<backup><duration>1</duration></backup>" + Note("1", "<voice>4</voice>") + "<backup><duration>1</duration></backup>" + Note("1", "<voice>5</voice>") }, 4 },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        CScore score;
        CHeadlessScoreDocument document;
        CString error;
        ASSERT_TRUE(ImportMusicXml(score, document, Write(OnePartScore(each.measures)), &error)) << error.ToStdString();
        const CSystemManager* grid = score.GetPart(0)->GetSystemManager();
        int heads = 0;
        for (const CVerticalEventChunk* event : Events(*grid->GetStaff(0)->GetMeasure(0))) {
            // However far a backup or forward points, an event must lie from 0 to 0x8000, both
            // ends allowed.
            EXPECT_GE(event->GetPosition(), 0);
            EXPECT_LE(event->GetPosition(), 0x8000);
            for (int voice = 0; voice < CStaff::kVoiceCount; ++voice) {
                // The cast gives null for an empty slot and for a rest, so just the stems count,
                // each with all the heads of its chord.
                if (const auto* stem = dynamic_cast<const CStemChunk*>(event->GetVoiceChunk(voice)))
                    heads += stem->GetNoteCount();
            }
        }
        EXPECT_EQ(heads, each.heads);
    }
}

TEST_F(MusicXmlImporterHostileTest, ATimeSignatureBelowOneIsNotInserted)
{
    // The file itself is accepted; just the signature is left out, and the column reports that
    // none starts there.
    ASSERT_TRUE(Import(OnePartScore({ "<attributes><time><beats>0</beats><beat-type>0</beat-type></time></attributes>" })));
    EXPECT_FALSE(Grid()->GetSystem(0)->StartsTimeSignature());
}

} // namespace
} // namespace ov::test
