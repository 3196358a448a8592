#include "Recognition/RecogItem.h"

#include "ImageEditor/Files/HeldImage.h"
#include "Mac/MacMFC/Exception.h"
#include "Recognition/RecogList.h"

#include <QString>

namespace ov {

CRecogItem::CRecogItem(const CString& fileName, int page, std::unique_ptr<CRecogList> partList)
    : m_fileName(fileName), m_nPage(page), m_pPartList(std::move(partList))
{
}

CRecogItem::~CRecogItem() = default;

void CRecogItem::FreeImages()
{
    m_source.FreeImages();
    m_bilevel.FreeImages();
    m_grey.FreeImages();
    m_ocrPicture.Reset();
}

void CRecogItem::LoadOcrPicture()
{
    // Every TIFF name, ".tif" as well as ".tiff", reads its own page: a
    // later page must not read the first page's text.
    const QString name = QString::fromUtf8(m_fileName).toLower();
    if (name.endsWith(".tif") || name.endsWith(".tiff"))
        m_ocrPicture.Load(m_fileName, m_nPage);
    else
        m_ocrPicture.Load(m_fileName);
}

bool CRecogItem::LoadPage(bool split)
{
    if (m_bilevel.m_pPage != nullptr && m_grey.m_pPage != nullptr)
        return true;
    FreeImages();
    if (IsHeader() || m_nPage < 1)
        return false;
    try {
        m_source.LoadPage(m_fileName, m_nPage, false);
    } catch (CException* pError) {
        // A vanished or unreadable file loads nothing.
        pError->Delete();
        return false;
    }
    if (m_source.m_pPage == nullptr)
        return false;
    if (!split)
        return true;
    // The holder loads pages black and white: the page moves into the
    // black-and-white holder and the grey holder works on a copy.
    m_bilevel.m_pPage = m_source.m_pPage;
    m_source.m_pPage = nullptr;
    m_source.FreeImages();
    m_bilevel.UpdateRects();
    if (m_grey.CopyFrom(m_bilevel) != 0 || MakeHeldImageGrey(m_grey.GetPageAddress()) != 0) {
        m_grey.FreeImages();
        return false;
    }
    LoadOcrPicture();
    return true;
}

const ImageRecord* CRecogItem::GetLoadedPage() const
{
    return m_bilevel.m_pPage != nullptr ? m_bilevel.m_pPage : m_source.m_pPage;
}

} // namespace ov
