/*
 * Picks the page template for a page of a score from two stores: a small set of fixed slots and a
 * growing list of the score's own pages. The page mode decides which store answers, and fitting to
 * paper resizes a copy of an own page. Page lookups past the end of the list repeat its last page,
 * while changes to a page's extras first lengthen the list. Read and Write keep one field order
 * and must change together.
 */
#include "Score/Parts/PageTemplateList.h"

#include "Resources/Properties/PropertiesOwner.h"
#include "Score/PageLayout/Drawing/DrawSettings.h"
#include "Score/Format/ENFReader.h"
#include "Score/Format/ENFValues.h"

#include <algorithm>

namespace ov {

namespace {

constexpr UINT kDefaultPaperSetting = 50;
constexpr UINT kDefaultOrientationSetting = 51;
constexpr int kFitA4Width = 75600;
constexpr int kFitWidth = 77724;
constexpr int kFitA4Height = 106920;
constexpr int kFitLegalHeight = 128016;
constexpr int kFitHeight = 100584;
// Rows of the default table for the four slots, by orientation and paper.
constexpr int kPageDefaultSlotRows[2][3][CPageTemplateList::kFixedCount] = {
    { { 5, 4, 6, 7 }, { 1, 0, 2, 3 }, { 9, 8, 10, 11 } },
    { { 17, 16, 18, 19 }, { 13, 12, 14, 15 }, { 21, 20, 22, 23 } },
};

} // namespace

CPageTemplateList::CPageTemplateList()
{
    LoadDefaults();
}

void CPageTemplateList::LoadDefaults()
{
    m_pageMode = 1;
    const CDrawSettings settings(GetAppPropertiesOwner());
    m_paperKind = settings.Int(kDefaultPaperSetting, 0);
    m_orientation = settings.Int(kDefaultOrientationSetting, 0);
    // Blank the slots first: an orientation or paper outside the table returns below with blank
    // templates instead of indexing past it.
    m_fixed.fill(CPageTemplate());
    if (m_orientation < 0 || m_orientation > 1 || m_paperKind < 0 || m_paperKind > 2)
        return;
    // Orientation 0 with paper 1, for example, puts default rows 1, 0, 2, 3 into slots 0 to 3.
    for (int slot = 0; slot < kFixedCount; ++slot)
        m_fixed[static_cast<std::size_t>(slot)].SetDefault(kPageDefaultSlotRows[m_orientation][m_paperKind][slot]);
}

// Each call moves the counter on by one, so callers must ask in page order; GetTemplateForPage
// leaves the counter alone.
CPageTemplate CPageTemplateList::GetNextTemplate()
{
    return GetTemplateForPage(m_nextPage++);
}

CPageTemplate CPageTemplateList::GetTemplateForPage(int page) const
{
    // A damaged or hand-made file can leave the page templates empty.
    const auto ownTemplate = [this](int index) {
        if (m_pages.empty())
            return CPageTemplate();
        // With three own pages, page 7 gives the last one (index 2) and a negative page gives the
        // first.
        return m_pages[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(m_pages.size()) - 1))];
    };
    switch (m_pageMode) {
    case kFromRecognition:
        return ownTemplate(page);
    case kLooseLeaf:
        return m_fixed[0];
    case kLooseLeafWithHeader:
        return page == 0 ? m_fixed[1] : m_fixed[0];
    case kFacing:
        return page % 2 == 0 ? m_fixed[2] : m_fixed[3];
    case kFacingWithHeader:
        if (page == 0)
            return m_fixed[1];
        // The header page takes page 0, so the parity is the reverse of kFacing: page 1 gets slot
        // 2 and page 2 slot 3, where kFacing gives page 0 slot 2 and page 1 slot 3.
        return page % 2 != 0 ? m_fixed[2] : m_fixed[3];
    case kFitToPaper: {
        if (m_pages.empty())
            return CPageTemplate();
        // A copy, so the stored page keeps its own size and margins however often it is fitted.
        CPageTemplate fitted = ownTemplate(page);
        const int width = m_paperKind == CPageTemplate::kA4 ? kFitA4Width : kFitWidth;
        const int height = m_paperKind == CPageTemplate::kA4 ? kFitA4Height
            : m_paperKind == CPageTemplate::kLegal         ? kFitLegalHeight
                                                           : kFitHeight;
        // The paper sizes above are upright; landscape swaps them, so A4 becomes 106920 wide and
        // 75600 high.
        if (m_orientation == CPageTemplate::kLandscape) {
            fitted.SetHeightKeepingArea(width);
            fitted.SetWidthKeepingArea(height);
        } else {
            fitted.SetWidthKeepingArea(width);
            fitted.SetHeightKeepingArea(height);
        }
        fitted.SetPaper(m_paperKind, m_orientation);
        fitted.AddExtraToMargins();
        return fitted;
    }
    // Read takes the mode from the file unchecked, so an unknown value ends here with a blank
    // template.
    default:
        return CPageTemplate();
    }
}

const CPageTemplate& CPageTemplateList::GetFixedTemplate(int slot) const
{
    // An index out of range gives the nearest slot, whereas SetFixedTemplate ignores one.
    return m_fixed[static_cast<std::size_t>(std::clamp(slot, 0, kFixedCount - 1))];
}

void CPageTemplateList::SetFixedTemplate(int slot, const CPageTemplate& pageTemplate)
{
    if (slot < 0 || slot >= kFixedCount)
        return;
    m_fixed[static_cast<std::size_t>(slot)] = pageTemplate;
    // The copy brought along the slot number of its source; it must match its new place.
    m_fixed[static_cast<std::size_t>(slot)].slot = slot;
}

void CPageTemplateList::AddRecognizedPage(const CPageTemplate& pageTemplate)
{
    m_pages.push_back(pageTemplate);
    // Named after the push, so the size already counts this page and numbering starts at 1.
    m_pages.back().name.Format("Recognized page %i", static_cast<int>(m_pages.size()));
}

void CPageTemplateList::AppendFrom(const CPageTemplateList& other)
{
    // A copy first: the other list may be this one.
    const std::vector<CPageTemplate> appended = other.m_pages;
    // Inserting a vector's own range into itself is not allowed, hence the copy as source.
    // Appended pages keep their names.
    m_pages.insert(m_pages.end(), appended.begin(), appended.end());
}

void CPageTemplateList::EnsurePage(int page)
{
    if (m_pages.empty() || page < 0)
        return;
    // The gap is filled with copies of the last page: asking for page 4 of a two-page list makes
    // five pages, 2 to 4 equal to page 1.
    if (static_cast<std::size_t>(page) >= m_pages.size())
        m_pages.resize(static_cast<std::size_t>(page) + 1, m_pages.back());
}

// The pointer holds only until the list next grows, so callers use it at once. Null means no own
// pages or a negative page.
CPageTemplate* CPageTemplateList::PageForExtra(int page)
{
    if (m_pages.empty() || page < 0)
        return nullptr;
    EnsurePage(page);
    return &m_pages[static_cast<std::size_t>(page)];
}

// Deltas add up over calls; without own pages the call does nothing.
void CPageTemplateList::AddToExtraTop(int page, int delta)
{
    if (CPageTemplate* pageTemplate = PageForExtra(page))
        pageTemplate->extraTop += delta;
}

void CPageTemplateList::AddToExtraBottom(int page, int delta)
{
    if (CPageTemplate* pageTemplate = PageForExtra(page))
        pageTemplate->extraBottom += delta;
}

void CPageTemplateList::AddToExtraLeft(int page, int delta)
{
    if (CPageTemplate* pageTemplate = PageForExtra(page))
        pageTemplate->extraLeft += delta;
}

void CPageTemplateList::AddToExtraRight(int page, int delta)
{
    if (CPageTemplate* pageTemplate = PageForExtra(page))
        pageTemplate->extraRight += delta;
}

// Both stores are scaled whatever the mode, so a later change of mode finds them at the same
// scale.
void CPageTemplateList::Scale(int percent)
{
    for (CPageTemplate& page : m_pages)
        page.Scale(percent);
    for (CPageTemplate& fixed : m_fixed)
        fixed.Scale(percent);
}

void CPageTemplateList::Read(CENFReader& reader)
{
    m_pageMode = ReadEnfU16(reader);
    m_paperKind = ReadEnfU16(reader);
    m_orientation = ReadEnfU16(reader);
    for (CPageTemplate& fixed : m_fixed)
        fixed.Read(reader, true);
    const DWORD count = ReadEnfU32(reader);
    // Every template takes more than one byte: a count beyond the bytes
    // left cannot be true.
    if (count > static_cast<DWORD>(reader.GetRemaining())) {
        // The mode, paper, orientation and slots are already replaced here; the own pages are
        // still the old ones.
        reader.SetCorrupt();
        return;
    }
    m_pages.assign(count, CPageTemplate());
    for (CPageTemplate& page : m_pages) {
        page.Read(reader, true);
        // Stops at the first bad page; the list keeps its full count, with the pages after it
        // blank.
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

// The counter of GetNextTemplate is left out: lists that differ only in how far they were stepped
// through are equal.
bool CPageTemplateList::operator==(const CPageTemplateList& other) const
{
    return m_pages == other.m_pages && m_fixed == other.m_fixed && m_pageMode == other.m_pageMode
        && m_paperKind == other.m_paperKind && m_orientation == other.m_orientation;
}

} // namespace ov
