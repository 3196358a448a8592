#pragma once

// CPageTemplateList: a part's page templates: four fixed templates (slot 0
// every page, 1 the front page, 2 and 3 alternating left and right pages),
// one template per recognised page, a page mode choosing which template each
// laid-out page takes, and the default paper kind and orientation. The page
// layout asks it for one template per page it starts.

#include "Score/PageLayout/Pages/PageTemplate.h"

#include <array>
#include <vector>

namespace ov {

class CENFReader;
class CENFWriter;

class CPageTemplateList {
public:
    static constexpr int kFixedCount = 4;

    // Page modes.
    static constexpr int kFromRecognition = 0;
    static constexpr int kLooseLeaf = 1;
    static constexpr int kLooseLeafWithHeader = 2;
    static constexpr int kFacing = 3;
    static constexpr int kFacingWithHeader = 4;
    static constexpr int kFitToPaper = 5;

    // Page mode 1; the four slots from the default table as the application
    // settings 50 (paper) and 51 (orientation) choose. Copies copy every
    // field, the next-page counter included.
    CPageTemplateList();

    // Page mode 1, paper and orientation from the settings, the four slots
    // filled again.
    void LoadDefaults();

    // The next page of a layout run starts at 0 again.
    void ResetCounter() { m_nextPage = 0; }
    // The template of the next page, then the counter moves on.
    CPageTemplate GetNextTemplate();
    // The template the page mode gives the page index: 0 the page's own
    // template (past the last one the last one), 1 slot 0, 2 slot 1 for the
    // first page and slot 0 after it, 3 slots 2 and 3 alternating from the
    // first page, 4 slot 1 for the first page, then slots 2 and 3
    // alternating, 5 the page's own template fitted to the list's paper;
    // any other mode, and modes 0 and 5 without page templates, the default
    // template.
    CPageTemplate GetTemplateForPage(int page) const;

    const CPageTemplate& GetFixedTemplate(int slot) const;
    // Copies the template into the slot (0 to 3) and sets its slot field.
    void SetFixedTemplate(int slot, const CPageTemplate& pageTemplate);
    const std::vector<CPageTemplate>& GetPageTemplates() const { return m_pages; }
    int GetPageMode() const { return m_pageMode; }
    void SetPageMode(int mode) { m_pageMode = mode; }
    int GetPaperKind() const { return m_paperKind; }
    void SetPaperKind(int paperKind) { m_paperKind = paperKind; }
    int GetOrientation() const { return m_orientation; }
    void SetOrientation(int orientation) { m_orientation = orientation; }

    // Appends the template of the next recognised page, named "Recognized
    // page %i" with the page's 1-based number.
    void AddRecognizedPage(const CPageTemplate& pageTemplate);
    // Appends a copy of the template of the next page.
    void AddPageTemplate(const CPageTemplate& pageTemplate) { m_pages.push_back(pageTemplate); }
    // Appends copies of the other list's page templates.
    void AppendFrom(const CPageTemplateList& other);
    // Appends copies of the last page template until the index has one;
    // nothing on an empty list.
    void EnsurePage(int page);
    // The delta added to one extra distance of the page's template (made by
    // EnsurePage); nothing on an empty list or for a negative page.
    void AddToExtraTop(int page, int delta);
    void AddToExtraBottom(int page, int delta);
    void AddToExtraLeft(int page, int delta);
    void AddToExtraRight(int page, int delta);
    // Every page template and every fixed template scaled (CPageTemplate::Scale).
    void Scale(int percent);

    // The block of the part record: u16 mode, paper and orientation, the
    // four fixed templates, u32 count and the page templates. A count beyond
    // the data makes the reader corrupt.
    void Read(CENFReader& reader);
    void Write(CENFWriter& writer) const;

    bool operator==(const CPageTemplateList& other) const;

private:
    // The page template for the page, made by EnsurePage; none on an empty
    // list or for a negative page.
    CPageTemplate* PageForExtra(int page);

    std::vector<CPageTemplate> m_pages;
    std::array<CPageTemplate, kFixedCount> m_fixed;
    int m_nextPage = 0;
    int m_pageMode = 1;
    int m_paperKind = 0;
    int m_orientation = 0;
};

} // namespace ov
