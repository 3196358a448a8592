#include "Score/Pagging/Drawing/ScorePageImage.h"

#include "Mac/MacMFC/GDI/DC.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/PageLayout/Drawing/DrawSettings.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/PageLayout/Pages/ENFPage.h"
#include "Score/Score.h"

#include <QPainter>

namespace ov {

namespace {

// Layout units per inch.
constexpr double kPageImageUnitsPerInch = 9144.0;
// Printing puts every page at the origin.
constexpr int kPageImagePrintArrangement = 4;
// Application setting "Print colors".
constexpr UINT kPageImagePrintColours = 1539;

} // namespace

void PrepareScorePrinting(CScore& score, CScoreDrawContext& dc, int dpi)
{
    score.Relayout(nullptr);
    dc.SetDocumentSettings(score.GetDocumentProperties());
    dc.SetScale(dpi * 100.0 / kPageImageUnitsPerInch);
    dc.ResetLayout(kPageImagePrintArrangement);
    score.RegisterPages(dc);
}

void PrintScorePage(CScoreDrawContext& dc, CDC& deviceContext, CENFPage& page)
{
    const bool colours = CDrawSettings(GetAppPropertiesOwner()).Bool(kPageImagePrintColours, false);
    dc.BeginPaint(&deviceContext, !colours, true);
    page.Draw(dc, nullptr, nullptr);
    dc.EndPaint();
}

QImage RenderScorePageImage(CScore& score, int pageIndex, int dpi)
{
    CScoreDrawContext dc(&score.GetTextStyles());
    return RenderScorePageImage(score, dc, pageIndex, dpi);
}

QImage RenderScorePageImage(CScore& score, CScoreDrawContext& dc, int pageIndex, int dpi)
{
    PrepareScorePrinting(score, dc, dpi);
    const std::vector<CENFPage*>& pages = score.GetPages();
    if (pageIndex < 0 || pageIndex >= static_cast<int>(pages.size()))
        return {};
    CENFPage* page = pages[static_cast<std::size_t>(pageIndex)];
    const CRect rect = dc.GetPageRectDevice(dc.FindPageIndex(page));
    if (rect.Width() < 1 || rect.Height() < 1)
        return {};
    // Painted premultiplied, as the page view's back buffer is (on an opaque
    // image Qt antialiases glyph edges otherwise), and handed back opaque.
    QImage image(rect.Width(), rect.Height(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // The painter ends with the device context, before the image leaves.
        CDC deviceContext(nullptr, new QPainter(&image));
        PrintScorePage(dc, deviceContext, *page);
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace ov
