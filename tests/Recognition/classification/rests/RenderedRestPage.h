#pragma once

// Rests on a page the program draws: a MusicXML score written here, with
// one measure holding a whole rest and one holding a half, a quarter, an
// eighth, a sixteenth and two thirty-second rests, imported, rendered at a
// resolution chosen for the asked staff space, its staves found by the page
// recogniser, and the objects standing out of the staff's lines cut as a
// leftover segmentation would (columns holding more than line ink, rows of
// their ink, in page order).

#include "Mac/MacMFC/Rect.h"
#include "Recognition/LocatorPage.h"

#include <memory>
#include <vector>

namespace ov::test {

class CRenderedRestPage {
public:
    explicit CRenderedRestPage(int spacing);

    bool IsReady() const { return m_page != nullptr && m_page->IsReady() && !m_objects.empty(); }
    // The staff space of the first staff found.
    int Spacing() const;

    std::unique_ptr<CLocatorPage> m_page;
    std::vector<CRect> m_objects;
};

} // namespace ov::test
