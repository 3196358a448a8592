#include "Recognition/classification/StemEndBeamFinder.h"

#include "Mac/MacMFC/NotImplemented.h"
#include "Recognition/LocStaveParams.h"
#include "Recognition/locators/BeamLine.h"
#include "Recognition/locators/LocStem.h"

namespace ov {

CStemEndBeamFinder::CStemEndBeamFinder(const CLocStem& stem, CLocPage* page, CLocStaveParams& params)
    : m_stem(stem)
    , m_pPage(page)
    , m_params(params)
{
}

void CStemEndBeamFinder::FindBeams(CLocBeamLine& top, CLocBeamLine& bottom)
{
    top.Clear();
    bottom.Clear();
    // Without a page, a stem or a staff space there is nothing to search.
    if (m_pPage == nullptr || m_stem.stemRect.IsRectEmpty() || m_params.Spacing() <= 0)
        return;
    NotImplementedWarnOnce("CStemEndBeamFinder::FindBeams: the sloped band search at the stem's ends", __FILE__,
                           __LINE__);
}

} // namespace ov
