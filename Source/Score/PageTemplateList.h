#pragma once

// CPageTemplateList: a part's page templates: four fixed templates (slot 0
// every page, 1 the front page, 2 and 3 alternating left and right pages),
// one template per recognised page, a page mode choosing which template each
// laid-out page takes, and the default paper kind and orientation. The page
// layout asks it for one template per page it starts.

#include "Score/PageTemplate.h"

#include <array>
#include <vector>

namespace ov {

class CENFReader;
class CENFWriter;

class CPageTemplateList {
public:
    static constexpr int kFixedCount = 4;

    // Page mode 1; the four slots from the default table as the application
    // settings 50 (paper) and 51 (orientation) choose.
    CPageTemplateList();

    // Page mode 1, paper and orientation from the settings, the four slots
    // filled again.
    void LoadDefaults();

    // The next page of a layout run starts at 0 again.
    void ResetCounter() { m_nextPage = 0; }
    // The template of the next page, then the counter moves on.
    CPageTemplate GetNextTemplate();
    // The template the page mode gives the page index.
    CPageTemplate GetTemplateForPage(int page) const;

    const CPageTemplate& GetFixedTemplate(int slot) const;
    // Copies the template into the slot (0 to 3) and sets its slot field.
    void SetFixedTemplate(int slot, const CPageTemplate& pageTemplate);
    const std::vector<CPageTemplate>& GetPageTemplates() const { return m_pages; }
    int GetPageMode() const { return m_pageMode; }
    void SetPageMode(int mode) { m_pageMode = mode; }

    // The block of the part record: u16 mode, paper and orientation, the
    // four fixed templates, u32 count and the page templates. A count beyond
    // the data makes the reader corrupt.
    void Read(CENFReader& reader);
    void Write(CENFWriter& writer) const;

    bool operator==(const CPageTemplateList& other) const;

private:
    std::vector<CPageTemplate> m_pages;
    std::array<CPageTemplate, kFixedCount> m_fixed;
    int m_nextPage = 0;
    int m_pageMode = 1;
    int m_paperKind = 0;
    int m_orientation = 0;
};

} // namespace ov
