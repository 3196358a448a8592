// The headless document with a new document's settings: its defaults, and
// a pickup measure read over it numbered as the program numbers it.

#include "Settings/DefaultSettingsScoreDocument.h"

#include "IO/MusicXML_Import/MusicXmlImport.h"
#include "Score/Chunks/BarlineChunk.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

namespace ov {
namespace {

// Option numbers in the document's settings: the number given to the first measure, and which
// barlines show a number, where 2 stands for every measure.
constexpr UINT kStartingNumber = 8242;
constexpr UINT kNumberedBarlines = 8243;

TEST(DefaultSettingsScoreDocumentTest, CarriesTheSettingsOfANewDocument)
{
    CDefaultSettingsScoreDocument document;
    ASSERT_NE(document.GetPropertiesOwner(), nullptr);
    EXPECT_EQ(document.GetPropertiesOwner()->GetOptionInt(kStartingNumber), 1);
    EXPECT_EQ(document.GetPropertiesOwner()->GetOptionInt(kNumberedBarlines), 2);
}

// The first measure of this 2/4 piece holds a single quarter and is marked implicit, which makes
// it a pickup. Reading it lowers the starting number from the default 1 to 0, so the following
// full measure counts as 0 + 1 = 1.
TEST(DefaultSettingsScoreDocumentTest, APickupReadOverItLeavesTheFirstFullMeasureNumberOne)
{
    // With two divisions to the quarter, a duration of 2 is one quarter note. It is used once in
    // the pickup and twice in the full measure.
    const char* const quarter = "<note><pitch><step>C</step><octave>5</octave></pitch><duration>2</duration>"
                                "<type>quarter</type></note>";
    const QByteArray xml = QByteArray("<score-partwise><part-list><score-part id=\"P1\"><part-name>M</part-name>"
                                      "</score-part></part-list><part id=\"P1\">"
                                      "<measure number=\"0\" implicit=\"yes\"><attributes><divisions>2</divisions>"
                                      "<time><beats>2</beats><beat-type>4</beat-type></time><clef><sign>G</sign>"
                                      "<line>2</line></clef></attributes>")
                           + quarter + "</measure><measure number=\"1\">" + quarter + quarter
                           + "</measure></part></score-partwise>";
    QTemporaryDir folder;
    const QString path = folder.filePath("pickup.xml");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(xml);
    // The import opens the file by its path, so the contents must have been flushed to disk first.
    file.close();

    CDefaultSettingsScoreDocument document;
    CScore score;
    CString error;
    ASSERT_TRUE(ImportMusicXml(score, document, CString(path), &error)) << error.ToStdString();
    EXPECT_EQ(document.GetPropertiesOwner()->GetOptionInt(kStartingNumber), 0);
    const CSystemManager* grid = score.GetPart(0)->GetSystemManager();
    ASSERT_EQ(grid->GetSystemCount(), 2);
    // System 1 is the second one, the full measure; its left barline carries the number of the
    // measure it opens.
    EXPECT_EQ(grid->GetSystem(1)->GetLeftBarline()->GetMeasureNumber(), 1);
}

} // namespace
} // namespace ov
