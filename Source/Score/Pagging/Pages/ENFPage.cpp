// CENFPage: taking lines, the page's geometry and the walk over lines and
// pages.

#include "Score/PageLayout/Pages/ENFPage.h"

#include "Resources/Properties/PropertiesOwner.h"
#include "Score/PageLayout/Drawing/DrawSettings.h"
#include "Score/PageLayout/Pages/ENFStaff.h"
#include "Score/PageLayout/Pages/ENFSystem.h"
#include "Score/PageLayout/Pages/RecordPool.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"
#include "Score/Systems/System.h"

#include <algorithm>
#include <climits>

namespace ov {

namespace {

// 25.4 mm x 360 units = 9144, so this and the next constant must change together.
constexpr double kEnfPageUnitsPerInch = 9144.0;
constexpr double kEnfPageUnitsPerMillimetre = 360.0;
constexpr UINT kEnfPagePortraitString = 46005;
constexpr UINT kEnfPageLandscapeString = 46006;

// Sizes are summed in 64 bits and pinned to the int range here, so extreme values stop at the
// limit instead of wrapping.
int EnfPageClamp(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

} // namespace

CENFPage::CENFPage(const CPageTemplate& pageTemplate, int pageIndex, CPart* part)
    : m_template(pageTemplate), m_pageIndex(pageIndex), m_pPart(part)
{
    // Reserves capacity only; a page can hold more than ten lines.
    m_lines.reserve(10);
}

CENFPage::~CENFPage() = default;

void CENFPage::SetBands(int title, int composer)
{
    m_titleBand = title;
    m_composerBand = composer;
}

// Offers a line to the page. On true the page owns it and the caller's pointer is empty; on false
// the caller still owns the line and can offer it to another page, though its width and staff rows
// have already been set up for this one.
bool CENFPage::AddSystem(std::unique_ptr<CENFSystem>& line)
{
    CScore* score = m_pPart != nullptr ? m_pPart->GetScore() : nullptr;
    if (line == nullptr || score == nullptr)
        return false;
    // Width and staff rows come first, because the tests below need the height of the built line.
    line->SetWidth(GetUsableWidth());
    line->BuildStaffRows(score->GetBoxPool(), score->GetHitAreaPool(), score->GetVelocityMarkerPool(),
                         score->GetTempoMarkerPool());
    const long long usable = GetUsableHeight();
    // The first line is accepted whatever its height, as otherwise one taller than the page would
    // never find a place. For later lines, with 90000 usable, bands of 4000 and 60000 used, a
    // height of 26000 just fits and 26001 is refused.
    if (!m_lines.empty()) {
        const long long needed =
            static_cast<long long>(m_composerBand) + m_titleBand + m_usedHeight + line->GetHeight();
        const CSystem* first = line->GetFirstColumn();
        if (usable < needed || (first != nullptr && first->StartsNewPage()))
            return false;
    }
    // A line of 95000 on 90000 usable units is asked to shrink by 5000. The used height is added
    // only afterwards, so it counts the height after compression.
    if (usable < line->GetHeight())
        line->Compress(EnfPageClamp(line->GetHeight() - usable));
    m_usedHeight = EnfPageClamp(static_cast<long long>(m_usedHeight) + line->GetHeight());
    line->SetPage(this);
    // Kept because the move below empties the caller's pointer. The insets are updated once the
    // line knows its page and stands in the list.
    CENFSystem* placed = line.get();
    m_lines.push_back(std::move(line));
    placed->UpdateLeftInsets();
    placed->UpdateRightInsets();
    return true;
}

void CENFPage::FitHeightToContent()
{
    if (m_lines.empty())
        return;
    // Changes only this page's copy of the template, and counts the first line alone. Margins of
    // 3600 each, bands of 2000 and 1000 and a line of 20000 give 30200.
    m_template.height = EnfPageClamp(static_cast<long long>(m_template.topMargin) + m_template.bottomMargin
                                     + m_titleBand + m_composerBand + m_lines.front()->GetHeight());
}

void CENFPage::RebuildStaffRows(bool showHidden)
{
    for (const auto& line : m_lines)
        line->RebuildStaffRows(false, showHidden);
}

int CENFPage::GetUsableWidth() const
{
    // Not held at zero: margins wider than the page give a negative width. The usable height
    // behaves the same way.
    return EnfPageClamp(static_cast<long long>(m_template.width) - m_template.leftMargin - m_template.rightMargin);
}

int CENFPage::GetUsableHeight() const
{
    return EnfPageClamp(static_cast<long long>(m_template.height) - m_template.topMargin - m_template.bottomMargin);
}

CSize CENFPage::GetPageSize() const
{
    return CSize(m_template.width, m_template.height);
}

// Builds the size text in the unit the application setting selects. A page of 75600 x 106920 reads
// "210.0 x 297.0 mm", or "8.3 x 11.7 in." when the setting is 0.
CString CENFPage::GetDescription() const
{
    const bool millimetres = CDrawSettings(GetAppPropertiesOwner()).Int(CPageTemplate::kPageUnitsSetting, 0) != 0;
    CString text;
    if (millimetres)
        text.Format("%.1f x %.1f mm", m_template.width / kEnfPageUnitsPerMillimetre,
                    m_template.height / kEnfPageUnitsPerMillimetre);
    else
        text.Format("%.1f x %.1f in.", m_template.width / kEnfPageUnitsPerInch,
                    m_template.height / kEnfPageUnitsPerInch);
    // Stays empty for an orientation that is neither portrait nor landscape, which drops it from
    // the text below.
    CString orientation;
    if (m_template.orientation == CPageTemplate::kPortrait || m_template.orientation == CPageTemplate::kLandscape)
        orientation.LoadString(m_template.orientation == CPageTemplate::kPortrait ? kEnfPagePortraitString
                                                                                  : kEnfPageLandscapeString);
    const char* paper = nullptr;
    if (m_template.paperKind == CPageTemplate::kA4)
        paper = " (A4";
    else if (m_template.paperKind == CPageTemplate::kLetter)
        paper = " (Letter";
    else if (m_template.paperKind == CPageTemplate::kLegal)
        paper = " (Legal";
    // The paper names already contain the opening bracket, so this branch only closes it. Without
    // a known paper the orientation gets brackets of its own, and with neither the size stands
    // alone.
    if (paper != nullptr) {
        text += paper;
        if (!orientation.IsEmpty())
            text += ", " + orientation;
        text += ")";
    } else if (!orientation.IsEmpty()) {
        text += " (" + orientation + ")";
    }
    return text;
}

bool CENFPage::GetPageImage(CString& path, int& pageInFile) const
{
    return m_pPart != nullptr && m_pPart->GetPageImage(m_pageIndex, path, pageInFile);
}

// ---- lines ----

CENFSystem* CENFPage::GetSystem(int index) const
{
    return index >= 0 && index < GetSystemCount() ? m_lines[static_cast<std::size_t>(index)].get() : nullptr;
}

int CENFPage::GetSystemIndex(const CENFSystem* line) const
{
    // A null line is never matched and gives -1, as does a line of another page.
    for (std::size_t index = 0; index < m_lines.size(); ++index) {
        if (line != nullptr && m_lines[index].get() == line)
            return static_cast<int>(index);
    }
    return -1;
}

// Adds up the heights of the lines before the given one. With a top margin of 3600, bands of 3000
// and lines of 20000 and 18000, the third starts at 44600. For null or a line not on this page,
// the result is the bottom of the last line.
int CENFPage::GetSystemTop(const CENFSystem* line) const
{
    long long top = static_cast<long long>(m_template.topMargin) + m_titleBand + m_composerBand;
    for (const auto& other : m_lines) {
        if (other.get() == line)
            break;
        top += other->GetHeight();
    }
    return EnfPageClamp(top);
}

bool CENFPage::IsFirstSystem(const CENFSystem* line) const
{
    return !m_lines.empty() && line != nullptr && m_lines.front().get() == line;
}

bool CENFPage::IsLastSystem(const CENFSystem* line) const
{
    return !m_lines.empty() && line != nullptr && m_lines.back().get() == line;
}

bool CENFPage::IsFirstPage() const
{
    return m_pPart != nullptr && m_pPart->GetFirstPage() == this;
}

CENFSystem* CENFPage::GetNextSystem(const CENFSystem* line, bool acrossPages) const
{
    const int index = GetSystemIndex(line);
    // Null starts a walk at the first line. A line not on this page does the same, so a walk
    // across pages must go on from the page that holds the line it has reached.
    if (line == nullptr || index < 0)
        return GetSystem(0);
    if (CENFSystem* next = GetSystem(index + 1))
        return next;
    const CENFPage* page = acrossPages ? GetNextPage() : nullptr;
    // A next page without lines gives null, and pages beyond it are not tried.
    return page != nullptr ? page->GetSystem(0) : nullptr;
}

CENFSystem* CENFPage::GetPreviousSystem(const CENFSystem* line, bool acrossPages) const
{
    // Null starts a backward walk at the last line, or gives null on an empty page.
    if (line == nullptr)
        return GetSystem(GetSystemCount() - 1);
    const int index = GetSystemIndex(line);
    if (index > 0)
        return GetSystem(index - 1);
    // Only the first line, index 0, leads to the previous page. A line not on this page has index
    // -1 and ends in null, unlike in GetNextSystem.
    const CENFPage* page = acrossPages && index == 0 ? GetPreviousPage() : nullptr;
    return page != nullptr ? page->GetSystem(page->GetSystemCount() - 1) : nullptr;
}

CENFPage* CENFPage::GetNextPage() const
{
    return m_pPart != nullptr ? m_pPart->GetNextPage(this) : nullptr;
}

CENFPage* CENFPage::GetPreviousPage() const
{
    return m_pPart != nullptr ? m_pPart->GetPreviousPage(this) : nullptr;
}

} // namespace ov
