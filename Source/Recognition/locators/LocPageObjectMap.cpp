// The page store's object map: the component extractor over the page's
// byte image, made on first use.

#include "Recognition/locators/LocPage.h"

#include "Recognition/classification/ComponentExtractor.h"

namespace ov {

void CLocPage::SetByteImage(const tarvix::Image* image)
{
    if (image != m_pByteImage)
        m_objectMap.reset();
    m_pByteImage = image;
}

CComponentExtractor* CLocPage::GetObjectMap()
{
    if (m_pByteImage == nullptr)
        return nullptr;
    if (!m_objectMap)
        m_objectMap = std::make_unique<CComponentExtractor>(m_pByteImage);
    return m_objectMap.get();
}

} // namespace ov
