/*
 * Builds a page of rests from a score held in memory and cuts out the objects on its first staff.
 * The constructor writes the score to a temporary file, imports it, renders it once at 300 dpi to
 * measure the staff space, then renders it again at the resolution that gives the asked space.
 * Each rendering goes through staff finding and gets a measured line ink, which the cutting step
 * needs to tell line rows from object ink. Any early return leaves the object list empty, so
 * IsReady() is false.
 */
#include "Recognition/classification/rests/RenderedRestPage.h"

#include "IO/MusicXML_Import/MusicXmlImport.h"
#include "Mac/MacMFC/Collections/String.h"
#include "Recognition/PageRecognizer.h"
#include "Recognition/StaffTestPages.h"
#include "Recognition/locators/StaffStep.h"
#include "Score/HeadlessScoreDocument.h"
#include "Score/Score.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace ov::test {

namespace {

// With 8 divisions to the quarter, a 4/4 measure lasts 32. The second measure adds up as 16 + 8 +
// 4 + 2 + 1 + 1 = 32, which is why it ends with two thirty-second rests; a changed duration has to
// keep that sum.
const char kRestsScore[] = R"(<?xml version="1.0"?>
<score-partwise version="3.1"><part-list><score-part id="P1"><part-name>Rests</part-name></score-part></part-list>
<part id="P1">
<measure number="1"><attributes><divisions>8</divisions><time><beats>4</beats><beat-type>4</beat-type></time>
<clef><sign>G</sign><line>2</line></clef></attributes>
<note><rest/><duration>32</duration><type>whole</type></note></measure>
<measure number="2">
<note><rest/><duration>16</duration><type>half</type></note>
<note><rest/><duration>8</duration><type>quarter</type></note>
<note><rest/><duration>4</duration><type>eighth</type></note>
<note><rest/><duration>2</duration><type>16th</type></note>
<note><rest/><duration>1</duration><type>32nd</type></note>
<note><rest/><duration>1</duration><type>32nd</type></note>
</measure></part></score-partwise>
)";

// The page rendered at the resolution with its staves found.
std::unique_ptr<CLocatorPage> RenderAt(CScore& score, int dpi)
{
    // Null means that there was no picture or no staff was found. A page that is not ready is
    // still returned, without line ink, so callers check IsReady() as well.
    RecordPtr picture = ScorePageImage(score, 0, dpi);
    if (!picture)
        return nullptr;
    CPageRecognizer finder;
    if (!finder.SetPage(picture.get()) || finder.PrepareStaffFinding() == 0 || finder.m_pStaveTable->count == 0)
        return nullptr;
    // The table is copied by value because the finder's own tables are released on the next line,
    // while the page and the ink measurement below still need it.
    TStaveTable table = *finder.m_pStaveTable;
    finder.ReleasePageTables();
    auto page = std::make_unique<CLocatorPage>(std::move(picture), table);
    if (!page->IsReady())
        return page;
    // The line ink that the barline analysis would measure: the median ink
    // of the columns across the staff's lines.
    for (int n = 0; n < table.count; ++n) {
        TStaveRecord& staff = table.staves[std::size_t(n)];
        std::vector<int> inks;
        // Sampling every half space is enough for a median, and columns that cross a rest or
        // another symbol do not move it while they are the minority.
        for (int x = staff.left; x <= staff.right; x += std::max(1, staff.spacing / 2)) {
            TStaffCrossSection section;
            section.x = x;
            section.lineCount = 5;
            GetStaffGeometryLinesAt(section, staff);
            int ink = 0;
            for (int y = section.TopLine() - staff.spacing / 3; y <= section.BottomLine() + staff.spacing / 3; ++y)
                ink += page->Ink(x, y) ? 1 : 0;
            inks.push_back(ink);
        }
        if (!inks.empty()) {
            std::nth_element(inks.begin(), inks.begin() + inks.size() / 2, inks.end());
            staff.lineInk = inks[inks.size() / 2];
        }
    }
    *page->m_recognizer.m_pStaveTable = table;
    // The staff is selected only after the table with the measured line ink has been put into the
    // page's recogniser.
    page->SetStaff(0);
    return page;
}

} // namespace

CRenderedRestPage::CRenderedRestPage(int spacing)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("rests.xml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(kRestsScore);
    // Closing flushes the text to disk before the importer opens the file by its path.
    file.close();
    CScore score;
    CHeadlessScoreDocument document;
    if (!ImportMusicXml(score, document, CString(path)))
        return;
    // The resolution for the asked space, from the space at 300 dpi.
    std::unique_ptr<CLocatorPage> probe = RenderAt(score, 300);
    if (!probe)
        return;
    const int measured = probe->m_recognizer.m_pStaveTable->staves[0].spacing;
    if (measured <= 0)
        return;
    // Adding half the divisor rounds to the nearest dpi: for a space of 20 with 23 measured at 300
    // dpi, (6000 + 11) / 23 = 261, where plain division would give 260.
    m_page = RenderAt(score, (300 * spacing + measured / 2) / measured);
    if (!m_page || !m_page->IsReady())
        return;

    // Objects of the first staff: runs of columns holding more ink than the
    // lines in the staff's band four spaces beyond its outer lines.
    const TStaveRecord& staff = m_page->m_recognizer.m_pStaveTable->staves[0];
    const int s = staff.spacing;
    const int lines = std::max(1, staff.FirstSample().lineCount);
    // Thickness of one line, from the ink of all lines together: 15 rows over 5 lines give 3. It
    // is kept at 1 or more.
    const int t = std::max(1, staff.lineInk / lines);
    // Rows of the lines: the line's middle row and t / 2 + 1 rows about it.
    auto onLine = [&](const TStaffCrossSection& section, int y) {
        for (int i = 0; i < section.lineCount; ++i) {
            // For t = 3 this covers the middle row and 2 rows on either side, a little more than
            // the line, so uneven line edges do not count as object ink.
            if (std::abs(y - section.lineY[std::size_t(i)]) <= t / 2 + 1)
                return true;
        }
        return false;
    };
    int runStart = -1;
    // The loop runs one column past the staff, where extra is forced to false, so that a run
    // reaching the right edge is still closed and stored.
    for (int x = staff.left; x <= staff.right + 1; ++x) {
        TStaffCrossSection section;
        section.x = x;
        section.lineCount = 5;
        GetStaffGeometryLinesAt(section, staff);
        const int top = section.TopLine() - 4 * s;
        const int bottom = section.BottomLine() + 4 * s;
        bool extra = false;
        for (int y = top; y <= bottom && !extra && x <= staff.right; ++y)
            extra = m_page->Ink(x, y) && !onLine(section, y);
        // Nothing here asks what the ink is: any mark in the band starts a run, not only rests,
        // and marks that share or touch columns come out as one object.
        if (extra && runStart < 0)
            runStart = x;
        if (!extra && runStart >= 0) {
            // Top and bottom start swapped, so the first ink row found sets both and later rows
            // only widen the box. Right and bottom are exclusive, hence x and y + 1.
            CRect box(runStart, bottom, x, top);
            for (int c = runStart; c < x; ++c) {
                for (int y = top; y <= bottom; ++y) {
                    if (m_page->Ink(c, y) && !onLine(section, y)) {
                        box.top = std::min(static_cast<int>(box.top), y);
                        box.bottom = std::max(static_cast<int>(box.bottom), y + 1);
                    }
                }
            }
            // Line rows inked across the whole object belong to it where
            // they join its ink.
            auto acrossLine = [&](int y) {
                for (int c = runStart; c < x; ++c) {
                    if (!m_page->Ink(c, y))
                        return false;
                }
                return true;
            };
            // A rest that touches a line loses its rows there to onLine; this gives them back.
            // Growth stops at the first row not inked across the full width, and after t + 1 rows
            // at most, 4 for t = 3.
            for (int i = 0; i <= t && acrossLine(box.top - 1); ++i)
                box.top -= 1;
            for (int i = 0; i <= t && acrossLine(box.bottom); ++i)
                box.bottom += 1;
            m_objects.push_back(box);
            runStart = -1;
        }
    }
}

// Measured on the final rendering, so it can differ slightly from the space asked for; 0 when
// there is no page.
int CRenderedRestPage::Spacing() const
{
    return m_page != nullptr ? m_page->m_recognizer.m_pStaveTable->staves[0].spacing : 0;
}

} // namespace ov::test
