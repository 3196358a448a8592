// The export of a whole score through the document's progress task.

#include "IO/MusicXML_Export/ExportMusicXmlTask.h"

#include "IO/Xml/OVXmlDocument.h"
#include "IO/Xml/OVXmlNodes.h"
#include "Score/ScoreTestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

namespace ov {
namespace {

class ExportMusicXmlTaskTest : public ::testing::Test {
protected:
    ExportMusicXmlTaskTest()
    {
        // Score and document point at each other, and both links must stand before parts are added
        // or an export runs.
        score.SetDocument(&document);
        document.score = &score;
    }

    // Declared before the score, so it is destroyed after it and the score's pointer to it stays
    // valid throughout.
    test::FakeScoreDocument document;
    CScore score;
    QTemporaryDir folder;
};

TEST_F(ExportMusicXmlTaskTest, ThreePartsGiveThreeCompleteFiles)
{
    for (int part = 0; part < 3; ++part)
        test::AddBuiltPart(score, document, 1, 2);
    score.Relayout(nullptr);
    EXPECT_EQ(ExportMusicXml(document, score, CString(folder.filePath("name.xml"))), ETaskResult::Succeeded);
    // Three parts at two steps each give 6.
    EXPECT_EQ(document.lastSteps, 6) << "one step per part and one inside each export";
    EXPECT_TRUE(document.balancedRanges);
    // With several parts the given path itself is not written; each part gets a suffix before the
    // extension, counted from 1, such as name_part1.xml.
    EXPECT_FALSE(QFile::exists(folder.filePath("name.xml")));
    for (int part = 1; part <= 3; ++part) {
        const QString path = folder.filePath(QString("name_part%1.xml").arg(part));
        COVXmlDocument reread;
        ASSERT_TRUE(reread.LoadFile(CString(path))) << path.toStdString();
        EXPECT_EQ(reread.GetRoot()->GetName(), "score-partwise");
    }
}

TEST_F(ExportMusicXmlTaskTest, OnePartIsSavedUnderThePath)
{
    test::AddBuiltPart(score, document, 2, 1);
    score.Relayout(nullptr);
    EXPECT_EQ(ExportMusicXml(document, score, CString(folder.filePath("one.xml"))), ETaskResult::Succeeded);
    EXPECT_TRUE(QFile::exists(folder.filePath("one.xml")));
}

TEST_F(ExportMusicXmlTaskTest, AFailedSaveFailsTheExportAfterTryingEveryPart)
{
    for (int part = 0; part < 2; ++part)
        test::AddBuiltPart(score, document, 1, 1);
    score.Relayout(nullptr);
    // The folder "missing" is never created, so no part can be saved.
    EXPECT_EQ(ExportMusicXml(document, score, CString(folder.filePath("missing/x.xml"))), ETaskResult::Failed);
    // Two parts at two steps each give 4, which shows that the second part was still tried after
    // the first had failed.
    EXPECT_EQ(document.lastSteps, 4);
}

TEST_F(ExportMusicXmlTaskTest, ACancelStopsBeforeTheNextPart)
{
    for (int part = 0; part < 3; ++part)
        test::AddBuiltPart(score, document, 1, 1);
    score.Relayout(nullptr);
    // Two steps are exactly one part's share, so the cancel falls between the first part and the
    // second: the first file stays and the second is never written.
    document.cancelAfterSteps = 2;
    EXPECT_EQ(ExportMusicXml(document, score, CString(folder.filePath("c.xml"))), ETaskResult::Cancelled);
    EXPECT_TRUE(QFile::exists(folder.filePath("c_part1.xml")));
    EXPECT_FALSE(QFile::exists(folder.filePath("c_part2.xml")));
}

} // namespace
} // namespace ov
