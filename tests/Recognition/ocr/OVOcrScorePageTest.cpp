// The own text engine on a page rendered from a score built in the suite,
// its staves found by the page recogniser's staff finding, with words and
// lyrics written around the staff in a font the character classifier was
// trained on.

#include "Recognition/ocr/OVOcr.h"

#include "IO/MusicXML_Import/MusicXmlImport.h"
#include "ImageEditor/Records/Image.h"
#include "Mac/MacMFC/GDI/GdiTypes.h"
#include "Recognition/PageRecognizer.h"
#include "Recognition/StaffTestPages.h"
#include "Recognition/locators/StaffStep.h"
#include "Recognition/ocr/OcrTestSupport.h"
#include "Recognition/ocr/TextPictures.h"
#include "Resources/NotationFont.h"
#include "Score/HeadlessScoreDocument.h"
#include "Score/Pagging/Drawing/ScorePageImage.h"
#include "Score/Score.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <vector>

namespace ov {
namespace {

// One staff of two measures of whole notes.
const char kNotesScore[] = R"(<?xml version="1.0"?>
<score-partwise version="3.1"><part-list><score-part id="P1"><part-name></part-name></score-part></part-list>
<part id="P1">
<measure number="1"><attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time>
<clef><sign>G</sign><line>2</line></clef></attributes>
<note><pitch><step>C</step><octave>5</octave></pitch><duration>4</duration><type>whole</type></note></measure>
<measure number="2">
<note><pitch><step>A</step><octave>4</octave></pitch><duration>4</duration><type>whole</type></note></measure>
</part></score-partwise>
)";

// The staves staff finding fills, as the text engines take them: each
// staff's lines at its first and last column.
std::vector<TOcrStaff> FoundStaves(const QImage& grey)
{
    test::RecordPtr held = test::HeldBilevelPage(grey, 300);
    CPageRecognizer finder;
    std::vector<TOcrStaff> staves;
    if (!finder.SetPage(held.get()) || finder.PrepareStaffFinding() == 0)
        return staves;
    const TStaveTable& table = *finder.m_pStaveTable;
    for (int n = 0; n < table.count; ++n) {
        const TStaveRecord& staff = table.staves[std::size_t(n)];
        TOcrStaff columns;
        for (const int x : {staff.left, staff.right}) {
            TStaffCrossSection section;
            section.x = x;
            GetStaffGeometryLinesAt(section, staff);
            SOcrStaffColumn column;
            column.x = x;
            for (int line = 0; line < section.lineCount; ++line)
                column.lineY.push_back(section.lineY[std::size_t(line)]);
            columns.push_back(column);
        }
        staves.push_back(columns);
    }
    return staves;
}

TEST(OVOcrTest, APageRenderedFromAScoreIsRead)
{
    ASSERT_TRUE(RegisterNotationFont());
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("words.xml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kNotesScore);
    file.close();
    CScore score;
    CHeadlessScoreDocument document;
    ASSERT_TRUE(ImportMusicXml(score, document, CString(path)));
    QImage grey = RenderScorePageImage(score, 0, 300).convertToFormat(QImage::Format_Grayscale8);
    ASSERT_FALSE(grey.isNull());
    const std::vector<TOcrStaff> staves = FoundStaves(grey);
    ASSERT_EQ(staves.size(), 1u);
    const int top = staves[0].front().lineY.front();
    const int bottom = staves[0].front().lineY.back();
    const int left = staves[0].front().x;
    // A tempo word well above the staff, a crescendo word and lyrics below.
    const QString font = QStringLiteral("DejaVu Serif");
    const int lineBox = test::PixelsOfPoints(14, 300) * 3 / 2;
    const QImage written = test::DrawTextGrey(
        grey.width(), grey.height(),
        {{QStringLiteral("Allegro"), font, 14, left + 200, top - 80 - lineBox},
         {QStringLiteral("cresc."), font, 14, left + 200, bottom + 60, true},
         {QString::fromUtf8("m\xC3\xA4\xC3\x9Fig"), font, 14, left + 700, bottom + 60},
         {QStringLiteral("sing a song"), font, 14, left + 200, bottom + 80 + lineBox}});
    for (int y = 0; y < grey.height(); ++y) {
        uchar* row = grey.scanLine(y);
        const uchar* ink = written.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            row[x] = std::min(row[x], ink[x]);
    }

    const std::vector<std::uint8_t> packed = test::PackedPageOf(grey);
    const OVPix picture = test::PixOf(grey);
    SOcrPictures pictures;
    pictures.pBitmap = reinterpret_cast<const tagBITMAPINFOHEADER*>(packed.data());
    pictures.pOcrPicture = picture.Get();
    COVOcr engine(nullptr, nullptr);
    engine.RecognizeRegions(pictures, staves, nullptr);
    EXPECT_EQ(engine.GetTextBands().size(), 2u);
    std::vector<std::string> words;
    for (const TOcrLine& line : engine.GetLineResults()) {
        for (const TOcrSymbol& word : line)
            words.push_back(std::string(word.Recognized));
    }
    // The score's own measure number is text over the staff too.
    EXPECT_EQ(words,
              std::vector<std::string>({"Allegro", "2", "cresc.", "m\xC3\xA4\xC3\x9Fig", "sing", "a", "song"}));
}

} // namespace
} // namespace ov
