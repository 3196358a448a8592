// COrvella4View: printing through the framework's print path, and the same
// pages into a PDF file.

#include "UI/ScoreView/Orvella4View.h"

#include "ApplicationProperties.h"
#include "MIDI/Model/Midi.h"
#include "Mac/MacMFC/Document/PrintInfo.h"
#include "Mac/MacMFC/Windows/CmdUI.h"
#include "Document/Orvella4Doc.h"
#include "QtKit/Dialogs/OVQtFileDialog.h"
#include "Resources/Properties/PropertiesOwner.h"
#include "Score/Pagging/Palette/PaletteManager.h"
#include "Score/Pagging/Palette/PaletteTools.h"
#include "Score/Pagging/ScoreContext.h"
#include "Score/PageLayout/Drawing/ScoreDrawContext.h"
#include "Score/Pagging/Drawing/ScorePageImage.h"
#include "Score/Parts/Part.h"
#include "Score/Score.h"

#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtPrintSupport/QPrinter>

#include <algorithm>

namespace ov {

namespace {

// Layout units (1/360 mm) per inch.
constexpr double kPrintLayoutUnitsPerInch = 9144.0;
// Every flag of the palette manager's mode word.
constexpr DWORD kPrintAllModes = 0xFFFFFFFF;

// The paper of a page template: Letter, A4, Legal, or its own size, in its
// portrait form (the narrower side first).
QPageSize PrintPageSize(const CPageTemplate& pageTemplate)
{
    switch (pageTemplate.paperKind) {
    case CPageTemplate::kLetter:
        return QPageSize(QPageSize::Letter);
    case CPageTemplate::kA4:
        return QPageSize(QPageSize::A4);
    case CPageTemplate::kLegal:
        return QPageSize(QPageSize::Legal);
    default:
        return QPageSize(QSizeF(std::min(pageTemplate.width, pageTemplate.height) / kPrintLayoutUnitsPerInch,
                                std::max(pageTemplate.width, pageTemplate.height) / kPrintLayoutUnitsPerInch),
                         QPageSize::Inch, QString(), QPageSize::ExactMatch);
    }
}

// The template's own width and height are the page's, whatever its
// orientation says: a template keeps its size turned with its orientation
// (and a custom or unspecified one its size alone), so the printed page is
// landscape exactly when the template is wider than high.
QPageLayout::Orientation PrintOrientation(const CPageTemplate& pageTemplate)
{
    return pageTemplate.width > pageTemplate.height ? QPageLayout::Landscape : QPageLayout::Portrait;
}

} // namespace

BOOL COrvella4View::OnFilePrint()
{
    if (IsImagePane()) {
        COrvella4View* other = GetOtherView();
        return other != nullptr ? other->OnFilePrint() : FALSE;
    }
    return PrintCentred();
}

BOOL COrvella4View::PrintCentred()
{
    COrvella4Doc* document = GetScoreDocument();
    const IPropertiesOwner* settings = GetAppPropertiesOwner();
    if (document == nullptr || settings == nullptr || !settings->GetOptionBool(kOptionCenterMusicOnPage))
        return CScrollZoomView::OnFilePrint();
    COrvella4Doc::SHistoryPosition position = document->RememberHistoryPosition(this);
    const BOOL printed = CScrollZoomView::OnFilePrint();
    document->RestoreHistoryPosition(position);
    return printed;
}

void COrvella4View::OnFileSavePdf()
{
    m_bPrintToPdf = true;
    OnFilePrint();
    m_bPrintToPdf = false;
}

void COrvella4View::OnUpdateFileSavePdf(CCmdUI* pCmdUI)
{
    COrvella4Doc* document = GetScoreDocument();
    const auto* model = document != nullptr ? dynamic_cast<const CMidi*>(document->GetMidi()) : nullptr;
    pCmdUI->Enable(model != nullptr ? !model->IsPlaying() : document != nullptr);
}

std::string COrvella4View::GetPdfFileName()
{
    const QString chosen = OVQtFileDialog::GetSaveFileName(kFilterPdf, kFilterPdf, ProposeFileName("pdf").ToQString());
    return chosen.toStdString();
}

BOOL COrvella4View::OnPreparePrinting(CPrintInfo* pInfo)
{
    COrvella4Doc* document = GetScoreDocument();
    CScore* score = document != nullptr ? document->GetScore() : nullptr;
    if (score == nullptr || m_pContext == nullptr)
        return FALSE;
    pInfo->SetMinPage(1);
    pInfo->SetMaxPage(static_cast<UINT>(score->GetPages().size()));

    m_pContext->RefreshIfStale();
    CPart* part = m_pContext->GetPart();
    const CPageTemplate pageTemplate = part != nullptr ? part->GetPageTemplates().GetTemplateForPage(0) : CPageTemplate();
    QPrinter* printer = pInfo->GetPrinter();
    printer->setFullPage(true);
    printer->setPageLayout(QPageLayout(PrintPageSize(pageTemplate), PrintOrientation(pageTemplate),
                                       QMarginsF(0, 0, 0, 0), QPageLayout::Inch));
    printer->setResolution(kPrintDotsPerInch);

    if (IsPrintToPdf()) {
        pInfo->SetFromPage(pInfo->GetMinPage());
        pInfo->SetToPage(pInfo->GetMaxPage());
    }
    return DoPreparePrinting(pInfo);
}

void COrvella4View::OnBeginPrinting(CDC* /*pDC*/, CPrintInfo* pInfo)
{
    COrvella4Doc* document = GetScoreDocument();
    CScore* score = document != nullptr ? document->GetScore() : nullptr;
    if (score == nullptr)
        return;
    const QPrinter* printer = pInfo->GetPrinter();
    const int resolution = std::min(printer->logicalDpiX(), printer->logicalDpiY());
    CPaletteManager& palette = GetPaletteManager();
    m_dwSavedModeFlags = palette.GetModeFlags();
    palette.SetModeFlags(kPrintAllModes, kModeHandTool);
    m_pPrintContext = std::make_unique<CScoreDrawContext>(&score->GetTextStyles());
    PrepareScorePrinting(*score, *m_pPrintContext, resolution);
}

void COrvella4View::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    COrvella4Doc* document = GetScoreDocument();
    CScore* score = document != nullptr ? document->GetScore() : nullptr;
    if (score == nullptr || m_pPrintContext == nullptr || pDC == nullptr)
        return;
    const std::vector<CENFPage*>& pages = score->GetPages();
    const UINT index = pInfo->m_nCurPage - 1;
    if (pInfo->m_nCurPage == 0 || index >= pages.size())
        return;
    PrintScorePage(*m_pPrintContext, *pDC, *pages[index]);
}

void COrvella4View::OnEndPrinting(CDC* /*pDC*/, CPrintInfo* /*pInfo*/)
{
    // A job refused before it began made no context and saved no modes.
    if (m_pPrintContext == nullptr)
        return;
    m_pPrintContext.reset();
    GetPaletteManager().SetModeFlags(kPrintAllModes, m_dwSavedModeFlags);
    COrvella4Doc* document = GetScoreDocument();
    if (CScore* score = document != nullptr ? document->GetScore() : nullptr)
        score->Relayout(nullptr);
}

} // namespace ov
