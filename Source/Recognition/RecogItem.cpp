#include "Recognition/RecogItem.h"

#include "ImageEditor/Files/HeldImage.h"
#include "ImageEditor/Files/PageFileFault.h"
#include "ImageEditor/Files/TiffPageFile.h"
#include "ImageEditor/Records/ImageConversion.h"
#include "ImageEditor/Records/ImageLimits.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "ImageEditor/Records/ImageShell.h"
#include "Recognition/GreyPicture.h"
#include "Recognition/PageBinarization.h"
#include "Recognition/RecogList.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace ov {

namespace {

struct SShellFree {
    void operator()(ImageShell* list) const { FreeImageShell(list); }
};

} // namespace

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

bool CRecogItem::LoadSourcePage()
{
    // The page as stored: recognition wants a grey page kept grey for the
    // symbol networks, so the holder's own loader, which makes every page
    // black and white, is not used here.
    std::uint16_t compression = 0;
    const std::unique_ptr<ImageShell, SShellFree> pages(LoadImagePage(m_fileName, &compression, m_nPage));
    if (!pages)
        return false;
    // The page read is held as it is, not copied: a grey page's copy took a
    // tenth of its load.
    if (m_source.TakeImage(TakeShellImage(pages.get(), 0)) != 0)
        return false;
    if (GetImageKind(m_source.m_pPage) == kImageBilevel)
        NormaliseBilevel(m_source.GetPageAddress());
    m_source.UpdateRects();
    return true;
}

void CRecogItem::MoveSourceInto(CGear& holder)
{
    holder.m_pPage = m_source.m_pPage;
    m_source.m_pPage = nullptr;
    m_source.FreeImages();
    m_source.UpdateRects();
    holder.UpdateRects();
}

bool CRecogItem::MakeGreyOfBilevel()
{
    // The networks get a grey copy of the black-and-white page with bright
    // paper (the held page's paper bits turn dark when made grey).
    return m_grey.CopyFrom(m_bilevel) == 0 && MakeHeldImageGrey(m_grey.GetPageAddress()) == 0
           && InvertHeldImage(m_grey.GetPageAddress()) == 0;
}

bool CRecogItem::SplitSourcePage()
{
    int size[2] = {};
    const int bits = GetHeldImageInfo(m_source, size);
    if (bits == 1) {
        if (!FitsImageCaps(size[0], size[1], 8)) {
            NotePageFileFault(QString("it is too large: the grey copy of page %1 (%2 x %3 pixels) would take more "
                                      "than %4 MB")
                                  .arg(m_nPage)
                                  .arg(size[0])
                                  .arg(size[1])
                                  .arg(kImageMaxPixelBytes / (1024 * 1024)));
            return false;
        }
        MoveSourceInto(m_bilevel);
        SPageTransform transform;
        if (!MeasureForReading(transform))
            return false;
        if (!transform.IsIdentity() && !TransformPageRecord(m_bilevel.GetPageAddress(), transform))
            return false;
        m_bilevel.UpdateRects();
        m_ocrPicture = PictureOfBilevelRecord(m_bilevel.m_pPage);
        return MakeGreyOfBilevel();
    }
    if (bits < 8) {
        NotePageFileFault(
            QString("page %1 is not black and white, grey or colour (%2 bits a pixel)").arg(m_nPage).arg(bits));
        return false;
    }
    if (bits > 8 && MakeHeldImageGrey(m_source.GetPageAddress()) != 0)
        return false;
    // A grey (or colour, made grey) page stays grey for the networks; the
    // page recognised is a copy made black and white without asking. The
    // staves are measured on that copy, and a page scaled or turned to read
    // them is scaled and turned grey and made black and white again.
    MoveSourceInto(m_grey);
    EPageBinarization made = SplitGreyPage();
    if (made != EPageBinarization::Failed) {
        SPageTransform transform;
        if (!MeasureForReading(transform))
            return false;
        if (!transform.IsIdentity()) {
            m_bilevel.FreeImages();
            if (!TransformPageRecord(m_grey.GetPageAddress(), transform))
                return false;
            m_grey.UpdateRects();
            made = SplitGreyPage();
        }
    }
    // The text engine reads the grey page as the file gives it, under
    // uneven light too.
    m_ocrPicture = PictureOfGreyRecord(m_grey.m_pPage);
    if (made != EPageBinarization::FollowingLight)
        return made == EPageBinarization::OneThreshold;
    // Unevenly lit, the grey page shows the networks paper as dark as ink
    // elsewhere, which none of their samples had: they read the
    // black-and-white copy instead.
    m_grey.FreeImages();
    return MakeGreyOfBilevel();
}

bool CRecogItem::MeasureForReading(SPageTransform& transform) const
{
    const SReadingScale scale = ReadingScale(m_bilevel.m_pPage);
    if (scale.tooSmall) {
        // Read as they stand, such staves gave one staff per system with
        // every voice's notes on it: the user is told instead.
        NotePageFileFault(QString("its staves are too small to read: their lines lie %1 pixels apart, where at "
                                  "least %2 are needed (scan it at a higher resolution)")
                              .arg(scale.spacing)
                              .arg(kLeastReadableSpacing));
        return false;
    }
    transform.factor = scale.factor;
    transform.degrees = PageTurn(m_bilevel.m_pPage);
    return true;
}

EPageBinarization CRecogItem::SplitGreyPage()
{
    m_bilevel.FreeImages();
    ImageRecord* bilevel = NewImageRecord();
    const EPageBinarization made =
        bilevel != nullptr ? BinarizeRecognitionPage(m_grey.m_pPage, bilevel) : EPageBinarization::Failed;
    if (made != EPageBinarization::Failed)
        m_bilevel.TakeImage(bilevel);
    else
        FreeImageRecord(bilevel);
    m_bilevel.UpdateRects();
    return made;
}

bool CRecogItem::LoadPage(bool split)
{
    if (m_bilevel.m_pPage != nullptr && m_grey.m_pPage != nullptr)
        return true;
    FreeImages();
    if (IsHeader() || m_nPage < 1)
        return false;
    if (!LoadSourcePage())
        return false;
    if (!split)
        return true;
    if (!SplitSourcePage()) {
        FreeImages();
        return false;
    }
    if (!m_ocrPicture.IsValid())
        NotePageFileFault(QString("the text engine cannot read page %1").arg(m_nPage));
    return m_bilevel.m_pPage != nullptr && m_grey.m_pPage != nullptr && m_ocrPicture.IsValid();
}

const ImageRecord* CRecogItem::GetLoadedPage() const
{
    return m_bilevel.m_pPage != nullptr ? m_bilevel.m_pPage : m_source.m_pPage;
}

} // namespace ov
