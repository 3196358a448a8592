/*
 * Connects three views of the same work: the table of score pages, the list of loaded image pages
 * and the preview. Table rows carry pointers into the caller's association list, and image list
 * rows carry pointers to entries owned by m_imageEntries. Loading a file fills the image list,
 * OnAssociate copies the selected entry into the selected row's item and removes the entry, and
 * each change ends in RefreshPreview. Whenever entries go, the list rows pointing to them must go
 * first.
 */
#include "ImageEditor/Dialogs/AssociateDlg.h"

#include "ImageEditor/Dialogs/PdfToTiff.h"
#include "ImageEditor/Files/HeldImage.h"
#include "ImageEditor/Files/ImgList.h"
#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Dialogs/OVQtDialog.h"
#include "QtKit/Dialogs/OVQtFileDialog.h"
#include "QtKit/Views/OVQtPaintFrame.h"
#include "Resources/Properties/PropertiesOwner.h"

#include "ui_AssociateDlg.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

namespace ov {

namespace {

// The first format takes the part number and then the page number, the second the page number
// only.
constexpr UINT kPartPageText = 24731;
constexpr UINT kPageText = 24732;

} // namespace

IMPLEMENT_DYNAMIC(CAssociateDlg, CDialog)

CAssociateDlg::CAssociateDlg(CImgList* associations, CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd), m_pAssociations(associations)
{
    // The factory builds the Qt form and gives its widgets the control IDs by which DoDataExchange
    // and the button calls find them. The direct connections run each handler inside the signal,
    // before the widget call that raised it returns.
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CAssociateDlg>(this);
        Ui::CAssociateDlg* pForm = pDialog->GetFormAs<Ui::CAssociateDlg>();
        SetControlID(pForm->checkBox1, kIdPreviewCheck, 0);
        SetControlID(pForm->tableWidget1, kIdTable, 0);
        SetControlID(pForm->previewFrame, kIdPreview, 0);
        SetControlID(pForm->listWidget1, kIdImageList, 0);
        SetControlID(pForm->pushButton1, kIdLoad, 0);
        SetControlID(pForm->pushButton2, kIdAssociate, 0);
        SetControlID(pForm->pushButton3, kIdDisassociate, 0);
        const auto direct = Qt::DirectConnection;
        QObject::connect(pForm->checkBox1, &QCheckBox::toggled, this, [this](bool) { RefreshPreview(); }, direct);
        QObject::connect(pForm->pushButton1, &QPushButton::clicked, this, [this] { OnLoadImages(); }, direct);
        QObject::connect(pForm->pushButton2, &QPushButton::clicked, this, [this] { OnAssociate(); }, direct);
        QObject::connect(pForm->pushButton3, &QPushButton::clicked, this, [this] { OnDisassociate(); }, direct);
        QObject::connect(pForm->listWidget1, &QListWidget::itemSelectionChanged, this, [this] { RefreshPreview(); },
                         direct);
        return pDialog;
    });
}

CAssociateDlg::~CAssociateDlg()
{
    // The frame was given a pointer to m_preview in OnInitDialog. m_preview is destroyed before
    // the CDialog base, so the frame must forget it here.
    if (auto* frame = qobject_cast<OVQtPaintFrame*>(m_preview.GetControlWidget()))
        frame->SetOwner(nullptr);
}

void CAssociateDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kIdTable, m_table);
    DDX_Control(pDX, kIdPreview, m_preview);
    DDX_Control(pDX, kIdImageList, m_images);
}

// Page 3 of a five-page "scan.tif" gives "scan.tif, p. 3", a single-page file just its name, and a
// page count of 0, meaning no image, an empty text.
CString CAssociateDlg::ImageText(const CImgItem& item)
{
    if (item.m_nImagePageCount == 0)
        return CString();
    const QString name = QFileInfo(item.m_strFile.ToQString()).fileName();
    if (item.m_nImagePageCount == 1)
        return CString(name);
    return CString(QStringLiteral("%1, p. %2").arg(name).arg(item.m_nImagePage));
}

// Parts and pages are stored from 0 and shown from 1: part 0, page 2 is shown as 1 and 3. The part
// is left out when there are fewer than two.
CString CAssociateDlg::RowText(const CImgItem& item) const
{
    CString format;
    CString text;
    if (m_pAssociations == nullptr || m_pAssociations->m_nParts < 2) {
        format.LoadString(kPageText);
        text.Format(format, item.m_nScorePage + 1);
    } else {
        format.LoadString(kPartPageText);
        text.Format(format, item.m_nPart + 1, item.m_nScorePage + 1);
    }
    return text;
}

BOOL CAssociateDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The base call comes first because its data exchange attaches m_preview to its widget.
    if (auto* frame = qobject_cast<OVQtPaintFrame*>(m_preview.GetControlWidget()))
        frame->SetOwner(&m_preview);
    const IPropertiesOwner* settings = GetAppPropertiesOwner();
    // Without application settings the preview starts checked.
    CheckDlgButton(kIdPreviewCheck, settings == nullptr || settings->GetBool(kPreviewSetting) ? BST_CHECKED : BST_UNCHECKED);
    for (int i = 0; m_pAssociations != nullptr && i < m_pAssociations->GetCount(); ++i) {
        CImgItem* item = m_pAssociations->GetAt(i);
        const int row = m_table.InsertItem(i, RowText(*item));
        if (row < 0)
            break;
        // The row points to the caller's own item, so later changes reach the association list
        // directly and Cancel does not take them back.
        m_table.SetItemData(row, reinterpret_cast<DWORD_PTR>(item));
        m_table.SetItemText(row, 1, ImageText(*item));
    }
    m_table.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    return TRUE;
}

void CAssociateDlg::FreeImageEntries()
{
    // The list is emptied before its entries are freed: its rows hold plain pointers to them, and
    // a selection change raised meanwhile would make RefreshPreview read one.
    m_images.ResetContent();
    m_imageEntries.clear();
}

void CAssociateDlg::OnOK()
{
    FreeImageEntries();
    // The check box is read while the dialog still exists, before the base class ends it. OnCancel
    // leaves the setting as it was.
    if (IPropertiesOwner* settings = GetAppPropertiesOwner())
        settings->SetBool(kPreviewSetting, IsDlgButtonChecked(kIdPreviewCheck) != 0);
    CDialog::OnOK();
}

void CAssociateDlg::OnCancel()
{
    FreeImageEntries();
    CDialog::OnCancel();
}

void CAssociateDlg::OnLoadImages()
{
    const QStringList files =
        OVQtFileDialog::GetOpenFileNames(kFilterImages | kFilterAllFiles, kFilterImages, QString());
    // Each file selects its own first page, so after several files the last one that had pages
    // decides the selection.
    for (const QString& file : files)
        LoadImageFile(CString(file));
}

void CAssociateDlg::LoadImageFile(const CString& path)
{
    QString file = path.ToQString();
    const int dot = file.lastIndexOf(QLatin1Char('.'));
    // The extension is compared without regard to case, and the dot is kept for the new name:
    // "score.PDF" is converted to "score.tif" in the same folder. If ConvertPdfToTiff returns
    // false, the list stays as it is.
    if (dot >= 0 && file.mid(dot + 1).compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0) {
        const QString tiff = file.left(dot + 1) + QLatin1String("tif");
        if (!ConvertPdfToTiff(path, CString(tiff)))
            return;
        file = tiff;
    }
    const CString name(file);
    // Stays 0 if GetPageCount stores nothing; then no entry is added and the selection does not
    // move.
    int count = 0;
    GetPageCount(name, &count);
    const int first = m_images.GetCount();
    // Image pages count from 1, unlike score pages; OnDisassociate uses page 0 for none.
    for (int page = 1; page <= count; ++page) {
        auto item = std::make_unique<CImgItem>();
        item->m_strFile = name;
        item->m_nImagePage = page;
        item->m_nImagePageCount = count;
        const int index = m_images.AddString(ImageText(*item));
        if (index < 0)
            break;
        m_images.SetItemDataPtr(index, item.get());
        // Moving the unique_ptr leaves the entry at its address, so the pointer just stored in the
        // list stays valid even when the vector grows.
        m_imageEntries.push_back(std::move(item));
    }
    if (count > 0)
        m_images.SetCurSel(first);
    RefreshPreview();
}

// The pointer is borrowed from m_imageEntries and is valid only until that entry is erased; null
// without a selection.
CImgItem* CAssociateDlg::SelectedImage() const
{
    const int index = m_images.GetCurSel();
    return index >= 0 ? static_cast<CImgItem*>(m_images.GetItemDataPtr(index)) : nullptr;
}

void CAssociateDlg::OnAssociate()
{
    const int index = m_images.GetCurSel();
    CImgItem* image = SelectedImage();
    POSITION position = m_table.GetFirstSelectedItemPosition();
    if (image == nullptr || position == nullptr)
        return;
    const int row = m_table.GetNextSelectedItem(position);
    auto* item = reinterpret_cast<CImgItem*>(m_table.GetItemData(row));
    // The fields are copied before the entry is freed below; the item's part and score page stay
    // as they were.
    item->m_strFile = image->m_strFile;
    item->m_nImagePage = image->m_nImagePage;
    item->m_nImagePageCount = image->m_nImagePageCount;
    m_table.SetItemText(row, 1, ImageText(*item));
    // The list row goes before the entry it points to. The entry is then found by address, so the
    // vector need not share the list's order.
    m_images.DeleteString(static_cast<UINT>(index));
    m_imageEntries.erase(std::find_if(m_imageEntries.begin(), m_imageEntries.end(),
                                      [image](const std::unique_ptr<CImgItem>& entry) { return entry.get() == image; }));
    // The entry that took the removed one's place; none after the last.
    m_images.SetCurSel(index < m_images.GetCount() ? index : -1);
    // Moves the selection to the next row, so that successive image pages can be attached to
    // successive score pages by pressing the button repeatedly.
    m_table.SetItemState(row, 0, LVIS_SELECTED | LVIS_FOCUSED);
    m_table.SetItemState(row + 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    RefreshPreview();
}

void CAssociateDlg::OnDisassociate()
{
    for (int row = 0; row < m_table.GetItemCount(); ++row) {
        auto* item = reinterpret_cast<CImgItem*>(m_table.GetItemData(row));
        item->m_nImagePage = 0;
        item->m_strFile = CString();
        if (item->m_nImagePageCount > 0)
            m_table.SetItemText(row, 1, "");
    }
    RefreshPreview();
}

// Reads the selection and the check box afresh, so it can be called after any change. Without a
// page to show it passes a null record, which replaces the page shown before.
void CAssociateDlg::RefreshPreview()
{
    const CImgItem* image = SelectedImage();
    if (image != nullptr && image->m_nImagePageCount != 0 && IsDlgButtonChecked(kIdPreviewCheck) != 0)
        m_preview.ShowFilePage(image->m_strFile, image->m_nImagePage);
    else
        m_preview.ShowRecord(nullptr, false);
}

} // namespace ov
