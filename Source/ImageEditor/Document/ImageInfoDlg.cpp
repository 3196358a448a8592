/*
 * Shows a dialog that describes one page of an image file. ShowImageInfo loads the file, copies
 * the wanted page, reduces a deeper page to black and white for the preview and runs the dialog on
 * that copy. Inside the dialog, the widget factory ties the form's widgets to control ids,
 * OnInitDialog binds the preview and loads the stored unit, and a click on a unit goes through
 * OnUnitChanged to UpdateInfo, which works the numbers out afresh from the record. The record has
 * to be set before DoModal, because OnInitDialog reads it.
 */
#include "ImageEditor/Document/ImageInfoDlg.h"

#include "ImageEditor/Files/TiffPageFile.h"
#include "ImageEditor/Records/ImageConversion.h"
#include "ImageEditor/Records/ImageRecord.h"
#include "ImageEditor/Records/ImageShell.h"
#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Exception.h"
#include "Mac/MacMFC/IO/File.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Dialogs/OVQtDialog.h"
#include "QtKit/Views/OVQtPaintFrame.h"
#include "Resources/Properties/PropertiesOwner.h"

#include "ui_ImageInfoDlg.h"

#include <QtWidgets/QLayout>

namespace ov {

namespace {

// String-table texts of the unit labels.
constexpr UINT kStringPixels = 24712;
constexpr UINT kStringDpi = 24713;
constexpr UINT kStringInches = 24714;
constexpr UINT kStringMillimetres = 24715;
constexpr UINT kStringDotsPerMillimetre = 24716;

CString LoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// 2480 pixels at 300 dpi are 8.27 inches and give "8.3". Without a resolution the division is
// skipped and the text is "0.0".
CString FormatInches(int pixels, int dpi)
{
    const double inches = dpi > 0 ? double(pixels) / dpi : 0.0;
    return CString(QString::number(inches, 'f', 1));
}

// Millimetres of `pixels` at true pixels per metre, rounded; 0 without a
// resolution.
int Millimetres(int pixels, std::int32_t perMetre)
{
    // Adding 0.5 before the cast rounds to the nearest: 2480 pixels at 11811 per metre are 209.97
    // mm, shown as 210.
    return perMetre > 0 ? static_cast<int>(double(pixels) / perMetre * 1000.0 + 0.5) : 0;
}

} // namespace

IMPLEMENT_DYNAMIC(CImageInfoDlg, CDialog)

CImageInfoDlg::CImageInfoDlg(CWnd* pParentWnd) : CDialog(IDD, pParentWnd)
{
    // Only registers how the form is built. The ids given here are what the data exchange and the
    // SetDlgItem calls use to find the widgets.
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CImageInfoDlg>(this);
        Ui::CImageInfoDlg* pForm = pDialog->GetFormAs<Ui::CImageInfoDlg>();
        // Only the first radio button gets the id: DDX_Radio takes it for the whole group and
        // exchanges the index of the checked button, which matches EUnit.
        SetControlID(pForm->radioButtonPixel, kIdUnit, 0);
        SetControlID(pForm->labelTitle, kIdTitle, 0);
        SetControlID(pForm->labelPage, kIdPage, 0);
        SetControlID(pForm->labelType, kIdType, 0);
        SetControlID(pForm->labelFolder, kIdFolder, 0);
        SetControlID(pForm->labelBitsPerPixel, kIdBitsPerPixel, 0);
        SetControlID(pForm->labelWidth, kIdWidth, 0);
        SetControlID(pForm->labelWidthUnit, kIdWidthUnit, 0);
        SetControlID(pForm->labelHeight, kIdHeight, 0);
        SetControlID(pForm->labelHeightUnit, kIdHeightUnit, 0);
        SetControlID(pForm->labelHorizontalResolution, kIdHorizontalResolution, 0);
        SetControlID(pForm->labelHorizontalResolutionUnit, kIdHorizontalResolutionUnit, 0);
        SetControlID(pForm->labelVerticalResolution, kIdVerticalResolution, 0);
        SetControlID(pForm->labelVerticalResolutionUnit, kIdVerticalResolutionUnit, 0);
        SetControlID(pForm->framePreview, kIdPreview, 0);
        // One connection serves the whole button group. Being direct, it updates the numbers
        // within the click itself.
        QObject::connect(
            pForm->buttonGroup, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            [this](QAbstractButton*) { OnUnitChanged(); }, Qt::DirectConnection);
        return pDialog;
    });
}

CImageInfoDlg::~CImageInfoDlg()
{
    // m_preview is destroyed after this body, so the frame must let go of it first.
    ReleasePreviewFrame();
}

void CImageInfoDlg::ReleasePreviewFrame()
{
    // The cast gives null when there is no widget or it is of another class, so this also works if
    // the form was never made.
    if (auto* frame = qobject_cast<OVQtPaintFrame*>(m_preview.GetControlWidget()))
        frame->SetOwner(nullptr);
}

// "/scans/page.tif" gives the folder "/scans", the title "page" and the type "TIF".
void CImageInfoDlg::SetFilePath(const CString& path, int page)
{
    const QString text = path.ToQString();
    const int slash = text.lastIndexOf(QLatin1Char('/'));
    QString title = text;
    if (slash <= 0) {
        m_strFolder = CString();
    } else {
        title = text.mid(slash + 1);
        m_strFolder = CString(text.left(slash));
    }
    // Looked for in the title and not in the whole path, so a dot in a folder name is not taken
    // for the start of an extension.
    const int dot = title.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0) {
        m_strType = CString();
    } else {
        m_strType = CString(title.mid(dot + 1).toUpper());
        title.truncate(dot);
    }
    m_strTitle = CString(title);
    m_nPage = page;
}

// Runs both ways: UpdateData(FALSE) writes the members to the controls, UpdateData(TRUE) reads
// them back.
void CImageInfoDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kIdPreview, m_preview);
    DDX_Text(pDX, kIdTitle, m_strTitle);
    DDX_Text(pDX, kIdPage, m_nPage);
    DDX_Text(pDX, kIdType, m_strType);
    DDX_Text(pDX, kIdFolder, m_strFolder);
    DDX_Radio(pDX, kIdUnit, m_nUnit);
}

BOOL CImageInfoDlg::OnInitDialog()
{
    // Has to come first: its exchange attaches m_preview, through which the frame is found below.
    CDialog::OnInitDialog();
    // The frame paints through the preview control, bound to it by the
    // loading exchange.
    if (auto* frame = qobject_cast<OVQtPaintFrame*>(m_preview.GetControlWidget()))
        frame->SetOwner(&m_preview);
    if (m_pRecord == nullptr)
        return TRUE;
    // The preview's size follows the frame's, which the layout sets.
    if (QDialog* dialog = GetDialogWidget(); dialog != nullptr && dialog->layout() != nullptr)
        dialog->layout()->activate();
    m_preview.ShowImage(m_pRecord);
    const IPropertiesOwner* settings = GetAppPropertiesOwner();
    m_nUnit = settings != nullptr ? settings->GetInt(kUnitSetting) : kUnitPixels;
    // The value becomes a radio button index, so a stored number outside the three units must not
    // reach the exchange.
    if (m_nUnit < kUnitPixels || m_nUnit > kUnitMillimetres)
        m_nUnit = kUnitPixels;
    // A second load, because the one in the base call ran before the unit was read from the
    // setting.
    UpdateData(FALSE);
    UpdateInfo();
    return TRUE;
}

void CImageInfoDlg::OnOK()
{
    // m_nUnit is already current here, as each click on a unit reads it back in OnUnitChanged.
    if (IPropertiesOwner* settings = GetAppPropertiesOwner())
        settings->SetInt(kUnitSetting, m_nUnit);
    CDialog::OnOK();
}

void CImageInfoDlg::OnUnitChanged()
{
    // Comes first because UpdateInfo goes by m_nUnit and not by the buttons.
    UpdateData(TRUE);
    UpdateInfo();
}

void CImageInfoDlg::UpdateInfo()
{
    if (m_pRecord == nullptr || GetImageHeader(m_pRecord) == nullptr)
        return;
    const int width = GetImageWidth(m_pRecord);
    const int height = GetImageHeight(m_pRecord);
    // The header holds dots per inch x 39; the true pixels per metre come
    // from the dots per inch.
    const int xdpi = GetImageXDpi(m_pRecord);
    const int ydpi = GetImageYDpi(m_pRecord);
    // At 300 dpi the header's 300 x 39 is 11700, about 1% short of the true 11811, enough to shift
    // the millimetres shown.
    const std::int32_t px = PelsPerMeterFromDpi(xdpi);
    const std::int32_t py = PelsPerMeterFromDpi(ydpi);
    SetDlgItemInt(kIdBitsPerPixel, static_cast<UINT>(m_nBitsPerPixel != 0 ? m_nBitsPerPixel : GetImageBitCount(m_pRecord)));
    // The defaults serve pixels. Inches change only the size label, since the resolution stays in
    // dpi; millimetres change both.
    UINT sizeText = kStringPixels;
    UINT resolutionText = kStringDpi;
    switch (m_nUnit) {
    case kUnitInches:
        SetDlgItemText(kIdWidth, FormatInches(width, xdpi));
        SetDlgItemText(kIdHeight, FormatInches(height, ydpi));
        SetDlgItemInt(kIdHorizontalResolution, static_cast<UINT>(xdpi));
        SetDlgItemInt(kIdVerticalResolution, static_cast<UINT>(ydpi));
        sizeText = kStringInches;
        break;
    case kUnitMillimetres:
        SetDlgItemInt(kIdWidth, static_cast<UINT>(Millimetres(width, px)));
        SetDlgItemInt(kIdHeight, static_cast<UINT>(Millimetres(height, py)));
        // Integer rounding to whole dots per millimetre: 11811 per metre gives 12311 / 1000 = 12.
        SetDlgItemInt(kIdHorizontalResolution, static_cast<UINT>((px + 500) / 1000));
        SetDlgItemInt(kIdVerticalResolution, static_cast<UINT>((py + 500) / 1000));
        sizeText = kStringMillimetres;
        resolutionText = kStringDotsPerMillimetre;
        break;
    default:
        SetDlgItemInt(kIdWidth, static_cast<UINT>(width));
        SetDlgItemInt(kIdHeight, static_cast<UINT>(height));
        SetDlgItemInt(kIdHorizontalResolution, static_cast<UINT>(xdpi));
        SetDlgItemInt(kIdVerticalResolution, static_cast<UINT>(ydpi));
        break;
    }
    const CString size = LoadText(sizeText);
    const CString resolution = LoadText(resolutionText);
    SetDlgItemText(kIdWidthUnit, size);
    SetDlgItemText(kIdHeightUnit, size);
    SetDlgItemText(kIdHorizontalResolutionUnit, resolution);
    SetDlgItemText(kIdVerticalResolutionUnit, resolution);
}

void ShowImageInfo(const CString& path, int pageIndex)
{
    if (path.IsEmpty())
        return;
    try {
        // A trial opening: the constructor throws when the file cannot be opened. The file is
        // closed again at the end of the try block, before the loader opens it.
        CFile test(static_cast<const char*>(path), CFile::modeRead | CFile::shareDenyWrite);
    } catch (CException* error) {
        // MFC exceptions are caught by pointer, and the catcher has to delete them.
        error->Delete();
        return;
    }
    std::uint16_t compression = 0;
    ImageShell* pages = LoadImagePages(static_cast<const char*>(path), &compression);
    ImageRecord* copy = nullptr;
    if (pages != nullptr && pageIndex >= 0 && pageIndex < GetShellCount(pages)) {
        // With a copy of its own, the function can free all the loaded pages before the dialog
        // opens and keep just one in memory.
        copy = NewImageRecord();
        if (copy != nullptr && CopyImage(copy, GetShellImage(pages, pageIndex)) != kImageOk) {
            FreeImageRecord(copy);
            copy = nullptr;
        }
    }
    FreeImageShell(pages);
    if (copy == nullptr)
        return;
    CImageInfoDlg dialog;
    // Taken before the reduction below, so a 24-bit page is reported as 24 although the preview
    // record has 1 bit.
    dialog.m_nBitsPerPixel = GetImageBitCount(copy);
    if (GetImageBitCount(copy) > 1) {
        // The preview shows black and white: colour pages go through grey.
        ImageRecord* bilevel = NewImageRecord();
        // The order matters: the page is made grey in place first, as the threshold and
        // BinarizeGrey work on grey. The first failure skips the rest.
        const bool made = bilevel != nullptr && ConvertToGrey(copy) == kImageOk
                          && BinarizeGrey(bilevel, copy, ComputeGreyThreshold(copy)) == kImageOk;
        FreeImageRecord(copy);
        if (!made) {
            FreeImageRecord(bilevel);
            return;
        }
        copy = bilevel;
    }
    dialog.SetImageRecord(copy);
    // The index counts from 0, the page shown to the user from 1.
    dialog.SetFilePath(path, pageIndex + 1);
    dialog.DoModal();
    FreeImageRecord(copy);
}

} // namespace ov
