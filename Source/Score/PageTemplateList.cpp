/*
 * Chooses the paper format for each page a score layout starts and keeps the formats it chooses
 * from. LoadDefaults fills the four fixed slots from the application settings; Read replaces
 * slots, mode and recognised pages from a stored block laid out in the order Write uses. A layout
 * run calls ResetCounter and then GetNextTemplate once per page, which hands its running index to
 * GetTemplateForPage, where the page mode decides between a fixed slot and a recognised page's own
 * format.
 */
#include "Score/PageTemplateList.h"

#include "Mac/MacMFC/NotImplemented.h"
#include "Resources/PropertiesOwner.h"
#include "Score/ENFValues.h"

#include <algorithm>

namespace ov {

namespace {

constexpr UINT kDefaultPaperSetting = 50;
constexpr UINT kDefaultOrientationSetting = 51;
// Rows of the default table for the four slots, by orientation and paper.
constexpr int kPageDefaultSlotRows[2][3][CPageTemplateList::kFixedCount] = {
    { { 5, 4, 6, 7 }, { 1, 0, 2, 3 }, { 9, 8, 10, 11 } },
    { { 17, 16, 18, 19 }, { 13, 12, 14, 15 }, { 21, 20, 22, 23 } },
};

// Without a settings owner the answer is 0, so LoadDefaults gets paper 0 and orientation 0, which
// are the rows 5, 4, 6 and 7.
int ReadAppSetting(UINT id)
{
    const IPropertiesOwner* settings = GetAppPropertiesOwner();
    return settings != nullptr ? settings->GetInt(id) : 0;
}

} // namespace

CPageTemplateList::CPageTemplateList()
{
    LoadDefaults();
}

// The recognised pages and the page counter stay as they are.
void CPageTemplateList::LoadDefaults()
{
    m_pageMode = 1;
    m_paperKind = ReadAppSetting(kDefaultPaperSetting);
    m_orientation = ReadAppSetting(kDefaultOrientationSetting);
    m_fixed.fill(CPageTemplate());
    // Both values index the table of slot rows, so either one out of range leaves the four slots
    // as plain default templates. Orientation 1 with paper 2 gives slot 3 the row 23.
    if (m_orientation < 0 || m_orientation > 1 || m_paperKind < 0 || m_paperKind > 2)
        return;
    for (int slot = 0; slot < kFixedCount; ++slot)
        m_fixed[static_cast<std::size_t>(slot)].SetDefault(kPageDefaultSlotRows[m_orientation][m_paperKind][slot]);
}

CPageTemplate CPageTemplateList::GetNextTemplate()
{
    return GetTemplateForPage(m_nextPage++);
}

CPageTemplate CPageTemplateList::GetTemplateForPage(int page) const
{
    // An index past the end takes the last page: with three pages, 7 becomes 2.
    const auto pageTemplate = [this](int index) {
        if (m_pages.empty())
            return CPageTemplate();
        return m_pages[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(m_pages.size()) - 1))];
    };
    switch (m_pageMode) {
    case 0:
        return pageTemplate(page);
    case 1:
        return m_fixed[0];
    case 2:
        return page == 0 ? m_fixed[1] : m_fixed[0];
    case 3:
        return page % 2 == 0 ? m_fixed[2] : m_fixed[3];
    // After the front page the sides alternate the other way round from mode 3: page 1 takes slot
    // 2, page 2 slot 3.
    case 4:
        if (page == 0)
            return m_fixed[1];
        return page % 2 != 0 ? m_fixed[2] : m_fixed[3];
    case 5:
        // Fitting the recognised page to the list's paper is not built yet:
        // the page keeps its own format.
        NotImplementedWarn("page templates fitted to the paper", __FILE__, __LINE__);
        return pageTemplate(page);
    default:
        return CPageTemplate();
    }
}

const CPageTemplate& CPageTemplateList::GetFixedTemplate(int slot) const
{
    return m_fixed[static_cast<std::size_t>(std::clamp(slot, 0, kFixedCount - 1))];
}

void CPageTemplateList::SetFixedTemplate(int slot, const CPageTemplate& pageTemplate)
{
    if (slot < 0 || slot >= kFixedCount)
        return;
    m_fixed[static_cast<std::size_t>(slot)] = pageTemplate;
    // The copy brought the source's slot number along.
    m_fixed[static_cast<std::size_t>(slot)].slot = slot;
}

void CPageTemplateList::Read(CENFReader& reader)
{
    m_pageMode = ReadEnfU16(reader);
    m_paperKind = ReadEnfU16(reader);
    m_orientation = ReadEnfU16(reader);
    for (CPageTemplate& fixed : m_fixed)
        fixed.Read(reader);
    const DWORD count = ReadEnfU32(reader);
    // Every template takes more than one byte: a count beyond the bytes
    // left cannot be true.
    if (count > static_cast<DWORD>(reader.GetRemaining())) {
        // The old pages stay, but mode, paper, orientation and slots are already overwritten.
        reader.SetCorrupt();
        return;
    }
    m_pages.assign(count, CPageTemplate());
    for (CPageTemplate& page : m_pages) {
        page.Read(reader);
        if (reader.IsCorrupt())
            return;
    }
}

void CPageTemplateList::Write(CENFWriter& writer) const
{
    WriteEnfU16(writer, m_pageMode);
    WriteEnfU16(writer, m_paperKind);
    WriteEnfU16(writer, m_orientation);
    for (const CPageTemplate& fixed : m_fixed)
        fixed.Write(writer);
    WriteEnfU32(writer, static_cast<DWORD>(m_pages.size()));
    for (const CPageTemplate& page : m_pages)
        page.Write(writer);
}

// The page counter is left out, so lists at different points of a layout run can be equal.
bool CPageTemplateList::operator==(const CPageTemplateList& other) const
{
    return m_pages == other.m_pages && m_fixed == other.m_fixed && m_pageMode == other.m_pageMode
        && m_paperKind == other.m_paperKind && m_orientation == other.m_orientation;
}

} // namespace ov
