#include "Recognition/locators/RenderedMmrPage.h"

#include "IO/MusicXML_Import/MusicXmlImport.h"
#include "Mac/MacMFC/Collections/String.h"
#include "Recognition/PageRecognizer.h"
#include "Recognition/StaffTestPages.h"
#include "Recognition/locators/StaffStep.h"
#include "Resources/NotationFont.h"
#include "Score/HeadlessScoreDocument.h"
#include "Score/Pagging/Drawing/ScorePageImage.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Systems/System.h"
#include "Score/Systems/SystemManager.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace ov::test {

namespace {

constexpr int kDpi = 300;

std::string MmrScore(int lines)
{
    return std::string(R"(<?xml version="1.0"?>
<score-partwise version="3.1"><part-list><score-part id="P1"><part-name>Rest</part-name></score-part></part-list>
<part id="P1">
<measure number="1"><attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time>
<clef><sign>G</sign><line>2</line></clef><staff-details><staff-lines>)")
        + std::to_string(lines) + R"(</staff-lines></staff-details></attributes>
</measure>
</part></score-partwise>
)";
}

// The section of the staff at column x.
TStaffCrossSection SectionAt(const TStaveRecord& staff, int x)
{
    TStaffCrossSection section;
    section.x = x;
    GetStaffGeometryLinesAt(section, staff);
    return section;
}

} // namespace

CRenderedMmrPage::CRenderedMmrPage(int count, int lines, bool closing)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("rest.xml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(MmrScore(lines).c_str());
    file.close();
    CScore score;
    CHeadlessScoreDocument holder;
    if (!ImportMusicXml(score, holder, CString(path)) || score.GetPartCount() == 0)
        return;
    CSystemManager* systems = score.GetPart(0)->GetSystemManager();
    if (systems == nullptr || systems->GetSystem(0) == nullptr)
        return;
    systems->GetSystem(0)->SetMultiRestValue(count);
    RegisterNotationFont();
    m_grey = RenderScorePageImage(score, 0, kDpi).convertToFormat(QImage::Format_Grayscale8);
    if (!Prepare() || closing || m_rest.Width() <= 0)
        return;
    // The closing stroke: the rest's last columns inked half-way between
    // its second line and the middle line, painted white off the lines and
    // the bar.
    const TStaveRecord& staff = Staff();
    const TStaffCrossSection section = SectionAt(staff, (m_rest.left + m_rest.right) / 2);
    const int above = (GetStaffLineY(section, 1) + GetStaffLineY(section, 2)) / 2;
    const int below = (GetStaffLineY(section, 2) + GetStaffLineY(section, 3)) / 2;
    const int t = std::max(1, staff.lineInk / std::max(1, section.lineCount));
    const int middle = (m_rest.left + m_rest.right) / 2;
    for (int x = m_rest.right - 1; x >= m_rest.left && m_page->Ink(x, above); --x) {
        for (int y = m_rest.top - t; y < m_rest.bottom + t; ++y) {
            bool keep = m_page->Ink(middle, y) && y > above && y < below;
            for (int i = 0; i < section.lineCount; ++i)
                keep = keep || std::abs(y - section.lineY[std::size_t(i)]) <= t / 2 + 1;
            if (!keep)
                m_grey.setPixel(x, y, qRgb(255, 255, 255));
        }
    }
    Prepare();
}

bool CRenderedMmrPage::Prepare()
{
    m_area = m_rest = CRect();
    RecordPtr picture = HeldBilevelPage(m_grey, kDpi);
    CPageRecognizer finder;
    if (!picture || !finder.SetPage(picture.get()) || finder.PrepareStaffFinding() == 0
        || finder.m_pStaveTable->count == 0)
        return false;
    TStaveTable table = *finder.m_pStaveTable;
    finder.ReleasePageTables();
    m_page = std::make_unique<CLocatorPage>(std::move(picture), table);
    if (!m_page->IsReady())
        return false;
    TStaveRecord& staff = m_page->m_recognizer.m_pStaveTable->staves[0];
    const int s = staff.spacing;
    // The lines as drawn: the tops of the ink runs of a column of plain
    // staff a space left of the final barline (the staff finder reads a
    // four-line staff with a fifth line above it); their ink is the line
    // ink.
    const int plainX = staff.right - s;
    TStaffCrossSection plainSection = SectionAt(staff, plainX);
    int count = 0;
    int ink = 0;
    std::array<std::int32_t, kMaxStaffLines> tops{};
    for (int y = plainSection.TopLine() - s; y <= plainSection.BottomLine() + s; ++y) {
        if (!m_page->Ink(plainX, y))
            continue;
        ++ink;
        if (!m_page->Ink(plainX, y - 1) && count < kMaxStaffLines)
            tops[std::size_t(count++)] = y;
    }
    if (count == 0)
        return false;
    staff.lineInk = ink;
    for (int k = 0; k < staff.ValidSampleCount(); ++k) {
        staff.samples[std::size_t(k)].lineCount = count;
        staff.samples[std::size_t(k)].lineY = tops;
    }
    plainSection = SectionAt(staff, plainX);
    const int t = std::max(1, ink / std::max(1, plainSection.lineCount));
    // A column is plain staff when all its ink from four spaces above the
    // staff to a space below lies on the lines.
    const auto plain = [&](int x, int top, int bottom) {
        const TStaffCrossSection at = SectionAt(staff, x);
        for (int y = at.TopLine() + top; y <= at.BottomLine() + bottom; ++y) {
            if (!m_page->Ink(x, y))
                continue;
            bool onLine = false;
            for (int i = 0; i < at.lineCount; ++i)
                onLine = onLine || std::abs(y - at.lineY[std::size_t(i)]) <= t / 2 + 1;
            if (!onLine)
                return false;
        }
        return true;
    };
    int left = staff.left;
    for (int run = 0; left < staff.right && run < 4 * s; ++left)
        run = plain(left, -4 * s, s) ? run + 1 : 0;
    int right = staff.right;
    while (right > left && plain(right, -4 * s, s))
        --right;
    while (right > left && !plain(right - 1, -4 * s, s))
        --right;
    m_area = CRect(left - 3 * s, plainSection.TopLine() - 4 * s, right, plainSection.BottomLine() + s);
    // The rest: the columns of the area with ink off the lines between the
    // second and the fourth line.
    const int y1 = GetStaffLineY(plainSection, 1);
    const int y3 = GetStaffLineY(plainSection, 3);
    for (int x = left; x < right; ++x) {
        if (plain(x, y1 - plainSection.TopLine(), y3 - plainSection.BottomLine()))
            continue;
        if (m_rest.Width() <= 0)
            m_rest = CRect(x, y1, x + 1, y3 + 1);
        m_rest.right = x + 1;
    }
    m_page->SetStaff(0);
    return true;
}

} // namespace ov::test
