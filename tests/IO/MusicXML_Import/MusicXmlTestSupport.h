#pragma once

// A small harness for the MusicXML import tests: writes a document into a
// temporary folder and imports it into a fresh score over a headless
// document, with lookups of what the import built.

#include "Score/HeadlessScoreDocument.h"
#include "IO/MusicXML_Import/MusicXmlImport.h"
#include "Mac/MacMFC/Collections/String.h"
#include "Score/Chunks/Durations/StemChunk.h"
#include "Score/Chunks/Events/VerticalEventChunk.h"
#include "Score/Measures/Measure.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Staves/Staff.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <gtest/gtest.h>

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace ov::test {

// A partwise document of one part "P1" (named "Music") whose measures are
// given, each measure's inner XML as one string.
inline QByteArray OnePartScore(const std::vector<std::string>& measures, const std::string& partListExtra = "")
{
    std::string xml = "<?xml version=\"1.0\"?><score-partwise version=\"3.1\"><part-list>"
                      "<score-part id=\"P1\"><part-name>Music</part-name>"
        + partListExtra + "</score-part></part-list><part id=\"P1\">";
    int number = 1;
    for (const std::string& measure : measures)
        xml += "<measure number=\"" + std::to_string(number++) + "\">" + measure + "</measure>";
    xml += "</part></score-partwise>";
    return QByteArray::fromStdString(xml);
}

class MusicXmlImportFixture : public ::testing::Test {
protected:
    CString Write(const QByteArray& bytes, const char* name = "score.xml")
    {
        const QString path = m_folder.filePath(QString::fromUtf8(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return CString(path);
    }

    // Into the fixture's score, which Reset replaces by a fresh one.
    bool Import(const QByteArray& bytes)
    {
        return ImportMusicXml(*m_pScore, *m_pDocument, Write(bytes), &m_error);
    }

    void Reset()
    {
        m_pScore = std::make_unique<CScore>();
        m_pDocument = std::make_unique<CHeadlessScoreDocument>();
    }

    CScore& Score() const { return *m_pScore; }
    CHeadlessScoreDocument& Document() const { return *m_pDocument; }

    CSystemManager* Grid() const
    {
        CPart* part = m_pScore->GetPart(0);
        return part != nullptr ? part->GetSystemManager() : nullptr;
    }

    CMeasure* MeasureAt(int staff, int column) const
    {
        CSystemManager* grid = Grid();
        CStaff* row = grid != nullptr ? grid->GetStaff(staff) : nullptr;
        return row != nullptr ? row->GetMeasure(column) : nullptr;
    }

    // The vertical events of a measure in list order.
    static std::vector<CVerticalEventChunk*> Events(const CMeasure& measure)
    {
        std::vector<CVerticalEventChunk*> events;
        for (CChunk* chunk = measure.FindChunkByKind(0); chunk != nullptr; chunk = measure.FindNextChunk(chunk, 0)) {
            if (auto* event = dynamic_cast<CVerticalEventChunk*>(chunk))
                events.push_back(event);
        }
        return events;
    }

    QTemporaryDir m_folder;
    std::unique_ptr<CHeadlessScoreDocument> m_pDocument = std::make_unique<CHeadlessScoreDocument>();
    std::unique_ptr<CScore> m_pScore = std::make_unique<CScore>();
    CString m_error;
};

} // namespace ov::test
