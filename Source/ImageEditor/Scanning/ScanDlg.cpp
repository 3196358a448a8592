/*
 * Runs the scan dialog: builds its Qt form, loads and stores its settings, selects a scanner and
 * keeps the controls in step with the device. The settings are read into members before the base
 * class initialises the dialog, and data exchange carries several of them to the controls. The
 * device manager's signals then drive the status text, the device label and the enabling of
 * buttons. Work that should not run inside an event or signal handler is posted through a weak
 * reference, which expires with the dialog. Signal connections and the paint frame's owner must be
 * released before the object goes.
 */
#include "ImageEditor/Scanning/ScanDlg.h"

#include "ImageEditor/ImageEditorLogging.h"
#include "ImageEditor/Scanning/CycleEllipsis.h"
#include "ImageEditor/Scanning/ScanSelectSourceDlg.h"
#include "ImageEditor/Scanning/ScannerDeviceManager.h"
#include "ImageEditor/Scanning/ScannerSignals.h"
#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Input/CursorRegistry.h"
#include "Mac/MacMFC/WinApi/WinApiResources.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Dialogs/OVQtDialog.h"
#include "QtKit/LambdaEventFilter.h"
#include "QtKit/TaskEvent.h"
#include "QtKit/Views/OVQtPaintFrame.h"
#include "Resources/Properties/PropertiesOwner.h"

#include "ui_ScanDlg.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QFontMetrics>

#include <cstring>

namespace ov {

namespace {

// The dots run from 1 to 5, one step for each 500 ms tick of the status timer, so a full round
// takes 2.5 seconds.
constexpr int kScanStatusEllipsisCycle = 6;

// Gives null when there is no dialog widget or it is not an OVQtDialog, so callers test the result
// before touching the form.
Ui::CScanDlg* ScanForm(QDialog* dialog)
{
    auto* qtDialog = qobject_cast<OVQtDialog*>(dialog);
    return qtDialog != nullptr ? qtDialog->GetFormAs<Ui::CScanDlg>() : nullptr;
}

// Looks the text up in the "CScanDlg" translation context; without a translation the text itself
// comes back.
CString ScanDlgText(const char* text)
{
    return CString(QCoreApplication::translate("CScanDlg", text));
}

} // namespace

IMPLEMENT_DYNAMIC(CScanDlg, CDialog)

CScanDlg::CScanDlg(CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd)
    , m_self(this, [](CScanDlg*) {})
{
    // The factory gives the widgets the control IDs by which DoDataExchange and GetDlgItem find
    // them, so a widget without its ID here could not be reached that way.
    RegisterWidgetFactory([this](int) {
        OVQtDialog* dialog = OVQtCreateDialog<Ui::CScanDlg>(this);
        Ui::CScanDlg* form = dialog->GetFormAs<Ui::CScanDlg>();
        SetControlID(form->labelBrightnessValue, kIdBrightnessValue, 0);
        SetControlID(form->scrollBarBrightness, kIdBrightness, 0);
        SetControlID(form->pushButton3, kIdResetToDefault, 0);
        SetControlID(form->checkBox1, kIdDeskew, 0);
        SetControlID(form->checkBox2, kIdAutoPreview, 0);
        SetControlID(form->checkBox3, kIdCropping, 0);
        SetControlID(form->checkBox4, kIdInvert, 0);
        SetControlID(form->checkBox6, kIdAutoResolution, 0);
        SetControlID(form->selectScanner, kIdSelectScanner, 0);
        SetControlID(form->pushButton1, kIdFinalScan, 0);
        SetControlID(form->pushButton2, kIdPreview, 0);
        SetControlID(form->labelStatus, kIdStatus, 0);
        SetControlID(form->previewFrame, kIdPreviewFrame, 0);
        SetControlID(form->label2, kIdResolutionValue, 0);
        SetControlID(form->scrollBar2, kIdResolution, 0);
        SetControlID(form->label9, 1096, 0);
        SetControlID(form->labelDarkness, 101, 0);
        SetControlID(form->labelBrightness, 100, 0);
        // Brightness keeps its stored value: its row is not shown.
        for (QWidget* widget : {static_cast<QWidget*>(form->staticBrightness),
                                static_cast<QWidget*>(form->labelDarkness),
                                static_cast<QWidget*>(form->scrollBarBrightness),
                                static_cast<QWidget*>(form->labelBrightness),
                                static_cast<QWidget*>(form->labelBrightnessValue)})
            widget->hide();
        connect(form->pushButton1, &QPushButton::clicked, this, [this] { OnFinalScan(); });
        connect(form->pushButton2, &QPushButton::clicked, this, [this] { OnPreview(); });
        connect(form->pushButton3, &QPushButton::clicked, this, [this] { OnResetToDefault(); });
        connect(form->selectScanner, &QPushButton::clicked, this, [this] { OnSelectScanner(); });
        connect(form->checkBox1, &QCheckBox::toggled, this, [this] { OnDeskew(); });
        connect(form->checkBox3, &QCheckBox::toggled, this, [this] { OnCropping(); });
        connect(form->checkBox4, &QCheckBox::toggled, this, [this] { OnInvert(); });
        connect(form->checkBox6, &QCheckBox::toggled, this, [this] { OnAutoResolution(); });
        // A new size moves the preview area and refits the preview.
        auto* resize = new LambdaEventFilter(dialog);
        // Posted rather than called, so the measuring runs as a later task, and not at all if the
        // dialog has gone by then. Returning false lets the resize event go on to the dialog.
        resize->AddHandler(QEvent::Resize, [this](QObject*, QEvent*) {
            PostCall(&CScanDlg::MeasurePreviewArea);
            return false;
        });
        dialog->installEventFilter(resize);
        ConnectScannerSignals();
        return dialog;
    });
}

CScanDlg::~CScanDlg()
{
    // The order matters: the frame loses its owner and the signals are cut before the device is
    // released, so nothing emitted during the release reaches a dialog that is being destroyed.
    // Resetting m_self last makes calls still waiting in PostCall do nothing.
    ReleasePaintFrame();
    for (const QMetaObject::Connection& connection : m_scannerConnections)
        QObject::disconnect(connection);
    CScannerDeviceManager::Instance().ReleaseDevice();
    m_self.reset();
}

void CScanDlg::ConnectScannerSignals()
{
    // Old connections go first, so that building the widget again does not make a signal run its
    // handler twice.
    for (const QMetaObject::Connection& connection : m_scannerConnections)
        QObject::disconnect(connection);
    m_scannerConnections.clear();
    CScannerSignals* signalObject = CScannerDeviceManager::Instance().GetSignals();
    if (signalObject == nullptr)
        return;
    // The context object of these connections is the signal object, not the dialog. Qt therefore
    // does not drop them when the dialog dies, and as the lambdas hold `this`, they must be
    // disconnected by hand through m_scannerConnections.
    m_scannerConnections = {
        QObject::connect(signalObject, &CScannerSignals::status, signalObject,
                         [this](const CString& text) {
                             m_status.SetWindowText(text);
                             qCDebug(lcImage).noquote() << "Status:" << text.ToQString();
                         }),
        QObject::connect(signalObject, &CScannerSignals::ready, signalObject,
                         [this] {
                             // The scan buttons wait for this signal: OnInitDialog leaves them
                             // disabled. The automatic preview is posted, so it starts after the
                             // signal's handlers have returned.
                             EnableScanButtons(TRUE);
                             if (IsChecked(kIdAutoPreview))
                                 PostCall(&CScanDlg::OnPreview);
                         }),
        QObject::connect(signalObject, &CScannerSignals::unready, signalObject,
                         [this] { EnableScanButtons(FALSE); }),
        QObject::connect(signalObject, &CScannerSignals::deviceChanged, signalObject,
                         [this](const CString& id) { UpdateDeviceLabel(id); }),
        QObject::connect(signalObject, &CScannerSignals::deviceRequested, signalObject,
                         [this](CScannerSignals::Request request) {
                             qCDebug(lcImage) << "Device requested [" << request << "]";
                             // Another scanner cannot be picked while a request is pending; the
                             // answer enables the button again.
                             EnableControl(kIdSelectScanner, false);
                         }),
        QObject::connect(signalObject, &CScannerSignals::deviceAnswered, signalObject,
                         [this](CScannerSignals::Request request) {
                             qCDebug(lcImage) << "Device answered [" << request << "]";
                             EnableControl(kIdSelectScanner, true);
                         }),
    };
}

// Binds the control members to the widgets, then moves the scroll and check values between members
// and controls in the direction pDX gives. The bound members, such as m_status, are usable only
// after the first pass.
void CScanDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kIdBrightnessValue, m_brightnessValue);
    DDX_Control(pDX, kIdBrightness, m_brightnessBar);
    DDX_Control(pDX, kIdResetToDefault, m_resetButton);
    DDX_Control(pDX, kIdDeskew, m_deskewCheck);
    DDX_Control(pDX, IDCANCEL, m_cancelButton);
    DDX_Control(pDX, kIdSelectScanner, m_selectScannerButton);
    DDX_Control(pDX, kIdFinalScan, m_finalScanButton);
    DDX_Control(pDX, kIdPreview, m_previewButton);
    DDX_Control(pDX, kIdStatus, m_status);
    DDX_Control(pDX, kIdPreviewFrame, m_preview);
    DDX_Control(pDX, kIdResolutionValue, m_resolutionValue);
    DDX_Control(pDX, kIdResolution, m_resolutionBar);
    DDX_Scroll(pDX, kIdResolution, m_nResolution);
    DDX_Check(pDX, kIdDeskew, m_bDeskew);
    DDX_Check(pDX, kIdAutoResolution, m_bAutoResolution);
    DDX_Scroll(pDX, kIdBrightness, m_nBrightness);
}

BOOL CScanDlg::OnInitDialog()
{
    const IPropertiesOwner* settings = GetAppPropertiesOwner();
    // Without a settings owner the fixed values here apply, such as 300 dpi and a brightness of
    // -25.
    const DWORD options = settings != nullptr ? settings->GetDword(kSettingOptions) : 0x196;
    m_nManualResolution = settings != nullptr ? settings->GetInt(kSettingResolution) : 300;
    m_nResolution = m_nManualResolution;
    m_nBrightness = settings != nullptr ? settings->GetInt(kSettingBrightness) : -25;
    m_bDeskew = (options & kOptionDeskew) != 0;
    m_bAutoResolution = (options & kOptionAutoResolution) != 0;
    m_bMultiPage = (options & kOptionMultiPage) != 0;
    m_nPagesToScan = 1;
    m_nShownResolution = m_nResolution;
    m_rawPreview.reset();
    m_processedPreview.reset();
    m_shownPreview.reset();
    m_dSkewAngle = 0.0;
    m_pages.clear();

    // The base class runs the first data exchange, so the values above must be set before this
    // call and the bound controls used only after it.
    CDialog::OnInitDialog();
    // These three boxes have no member in DoDataExchange, so they are set by hand.
    SetChecked(kIdAutoPreview, (options & kOptionAutoPreview) != 0);
    SetChecked(kIdCropping, (options & kOptionCropping) != 0);
    SetChecked(kIdInvert, (options & kOptionInvert) != 0);
    if (Ui::CScanDlg* form = ScanForm(GetDialogWidget())) {
        // With tracking on, Qt sends mouse moves even when no button is held down.
        GetDialogWidget()->setMouseTracking(true);
        form->previewFrame->setMouseTracking(true);
        form->previewFrame->SetOwner(&m_preview);
    }
    InstallMessageFilter({QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease, 1001,
                          QEvent::Show});
    // Each tick lets OnTimer move the status text's dots on.
    SetTimer(kStatusTimer, 500);
    ShowResolution();
    m_brightnessValue.SetWindowText(FormatBrightness(m_nBrightness));
    m_brightnessBar.SetScrollRange(-100, 100);
    m_brightnessBar.SetScrollPos(m_nBrightness);
    m_deskewCheck.SetCheck(m_bDeskew);

    MeasurePreviewArea();
    m_bPreviewShown = FALSE;
    m_crop.SetRectEmpty();
    m_bDragging = FALSE;
    m_nDragEdges = 0;
    // A null module selects the predefined system cursors.
    m_hCross = LoadCursorA(nullptr, IDC_CROSS);
    m_hWestEast = LoadCursorA(nullptr, IDC_SIZEWE);
    m_hNorthSouth = LoadCursorA(nullptr, IDC_SIZENS);
    m_hNorthWestSouthEast = LoadCursorA(nullptr, IDC_SIZENWSE);
    m_hNorthEastSouthWest = LoadCursorA(nullptr, IDC_SIZENESW);

    OnDeskew();
    // SetChecked blocked the box's signals, so OnInvert has not run and the flag is copied here.
    m_preview.m_bInverted = IsChecked(kIdInvert);
    EnableControl(kIdCropping, m_bPreviewShown != FALSE);
    m_bFirstShow = TRUE;

    // Running the initialisation again must not leave two handlers on one scroll bar.
    for (const QMetaObject::Connection& connection : m_scrollConnections)
        QObject::disconnect(connection);
    m_scrollConnections.clear();
    for (CScrollBar* bar : {&m_resolutionBar, &m_brightnessBar})
        m_scrollConnections.push_back(connect(bar, &CScrollBar::scrollActionTriggered, this,
                                              [this](UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
                                                  OnHScroll(nSBCode, nPos, pScrollBar);
                                              }));
    // The range comes before the position, because a scroll bar keeps its position within its
    // range.
    m_resolutionBar.SetScrollRange(150, 600);
    m_resolutionBar.SetScrollPos(m_nShownResolution);
    OnAutoResolution();
    // The buttons stay disabled until the scanner reports that it is ready.
    EnableScanButtons(FALSE);
    // The user is asked for a scanner only when the stored one is missing or cannot be selected.
    if (!SelectStoredScanner())
        SelectScanner();
    return TRUE;
}

void CScanDlg::MeasurePreviewArea()
{
    // A posted call can arrive before data exchange has bound the preview control.
    if (m_preview.GetSafeHwnd() == nullptr)
        return;
    m_preview.GetWindowRect(&m_previewArea);
    // GetWindowRect gives screen coordinates, while the area is kept relative to the dialog.
    ScreenToClientRect(&m_previewArea);
    if (m_bPreviewShown)
        ShowChosenPreview();
}

// A control that is missing or is not a button counts as unchecked.
bool CScanDlg::IsChecked(int nID)
{
    CWnd* control = GetDlgItem(nID);
    auto* box = control != nullptr ? qobject_cast<QAbstractButton*>(control->GetSafeHwnd()) : nullptr;
    return box != nullptr && box->isChecked();
}

void CScanDlg::SetChecked(int nID, bool bChecked)
{
    CWnd* control = GetDlgItem(nID);
    if (auto* box = control != nullptr ? qobject_cast<QAbstractButton*>(control->GetSafeHwnd()) : nullptr) {
        // The toggled handlers run only for the user's changes here.
        const QSignalBlocker blocker(box);
        box->setChecked(bChecked);
    }
}

void CScanDlg::EnableControl(int nID, bool bEnable)
{
    if (CWnd* control = GetDlgItem(nID))
        control->EnableWindow(bEnable ? TRUE : FALSE);
}

void CScanDlg::EnableScanButtons(BOOL bEnable)
{
    // Cancel is in the list too, so it is enabled and disabled together with the scan buttons.
    for (int nID : {kIdPreview, kIdFinalScan, kIdResetToDefault, static_cast<int>(IDCANCEL)})
        EnableControl(nID, bEnable != FALSE);
}

void CScanDlg::SetStatus(const CString& text)
{
    qCDebug(lcImage).noquote() << text.ToQString();
    m_status.SetWindowText(text);
}

// Shows m_nShownResolution, which is kept apart from the m_nManualResolution that SaveSettings
// stores.
void CScanDlg::ShowResolution()
{
    CString text;
    text.Format("%u dpi", static_cast<unsigned>(m_nShownResolution));
    m_resolutionValue.SetWindowText(text);
}

int CScanDlg::ScanDepth() const
{
    const IPropertiesOwner* settings = GetAppPropertiesOwner();
    return settings != nullptr ? settings->GetInt(kSettingScanDepth) : CScanDlg::kDefaultScanDepth;
}

// Returns true only when a scanner is stored and the device manager accepts it. The label takes
// the stored name at once and is cleared again if the selection fails.
bool CScanDlg::SelectStoredScanner()
{
    CScannerDeviceManager& service = CScannerDeviceManager::Instance();
    // Sent as a signal, so the text takes the same path to the status line as the device's own
    // messages.
    if (CScannerSignals* signalObject = service.GetSignals())
        emit signalObject->status(ScanDlgText("Selecting device..."));
    const TScannerDeviceInfo stored = LoadSelectedScanner();
    bool selected = false;
    if (std::strlen(stored.id) != 0) {
        selected = service.SelectDevice(stored.id);
        if (Ui::CScanDlg* form = ScanForm(GetDialogWidget()))
            form->labelDevice->setText(stored.name.ToQString());
    }
    if (!selected) {
        if (Ui::CScanDlg* form = ScanForm(GetDialogWidget()))
            form->labelDevice->clear();
    }
    return selected;
}

void CScanDlg::SelectScanner()
{
    // The depth goes back to the default before the choice is made, and so stays reset even if the
    // user cancels.
    if (IPropertiesOwner* settings = GetAppPropertiesOwner())
        settings->SetInt(kSettingScanDepth, CScanDlg::kDefaultScanDepth);
    CScanSelectSourceDlg selectSource(this);
    // The choice is read back from the stored selection, not from the dialog object.
    if (selectSource.DoModal() == IDOK)
        SelectStoredScanner();
}

void CScanDlg::OnSelectScanner()
{
    SelectScanner();
}

// An ID that is not in the device list gives an empty name and so clears the label. A long name is
// cut with an ellipsis to fit the label's present width.
void CScanDlg::UpdateDeviceLabel(const CString& id)
{
    QString name;
    for (const TScannerDeviceInfo& device : CScannerDeviceManager::Instance().GetDeviceList()) {
        if (std::strcmp(device.id, id) == 0)
            name = device.name.ToQString();
    }
    qCDebug(lcImage).nospace().noquote() << "Device is changed. New device: [" << id.ToQString() << "][" << name
                                         << "]";
    if (Ui::CScanDlg* form = ScanForm(GetDialogWidget())) {
        const QFontMetrics metrics(form->labelDevice->font());
        form->labelDevice->setText(metrics.elidedText(name, Qt::ElideRight, form->labelDevice->width()));
    }
}

// Runs a member function later, if the dialog still exists. m_self has a deleter that does
// nothing, so locking the weak pointer shows only that the destructor has not reset it; it does
// not keep the object alive. The tasks must therefore run on the thread that destroys the dialog.
void CScanDlg::PostCall(void (CScanDlg::*member)())
{
    std::weak_ptr<CScanDlg> weak = m_self;
    PostTask([weak, member] {
        if (std::shared_ptr<CScanDlg> dialog = weak.lock())
            (dialog.get()->*member)();
    });
}

void CScanDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kStatusTimer) {
        CString text;
        m_status.GetWindowText(text);
        // A text that does not end in a dot stays as it is, so only messages such as "Selecting
        // device..." are animated.
        m_status.SetWindowText(CycleEllipsis(text, kScanStatusEllipsisCycle));
    } else if (nIDEvent == kDeviceTimer) {
        if (CScannerDeviceManager::Instance().IsDeviceConnected()) {
            // This timer polls until the device is connected. It is stopped before the preview, so
            // that a later tick cannot start a second one.
            KillTimer(kDeviceTimer);
            OnPreview();
        }
    }
}

// Posts the automatic preview the first time the dialog is shown; m_bFirstShow then stops later
// showings from repeating it.
void CScanDlg::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDialog::OnShowWindow(bShow, nStatus);
    if (m_bFirstShow && bShow && IsChecked(kIdAutoPreview))
        PostCall(&CScanDlg::OnPreview);
    if (bShow)
        m_bFirstShow = FALSE;
}

void CScanDlg::OnDestroy()
{
    // Comes before the base class call, while the form can still be reached through the dialog
    // widget. The destructor repeats it, which does nothing once the widget is gone.
    ReleasePaintFrame();
    CDialog::OnDestroy();
    KillTimer(kStatusTimer);
}

void CScanDlg::ReleasePaintFrame()
{
    // The frame may outlive the dialog object until Qt deletes it; it then
    // paints nothing.
    if (Ui::CScanDlg* form = ScanForm(GetDialogWidget()))
        form->previewFrame->SetOwner(nullptr);
}

void CScanDlg::ReleasePreviews()
{
    // The control lets go of its record before the records themselves are released.
    if (m_bPreviewShown)
        m_preview.ShowRecord(nullptr, false);
    m_rawPreview.reset();
    m_processedPreview.reset();
    m_shownPreview.reset();
    m_previewArea.SetRectEmpty();
    m_crop.SetRectEmpty();
}

// Drops the previews and the scanned pages before the base class closes the dialog. The settings
// are not saved on this path.
void CScanDlg::OnCancel()
{
    ReleasePreviews();
    m_pages.clear();
    CDialog::OnCancel();
}

void CScanDlg::SetPageCount(int count)
{
    if (count == 0)
        m_pages.clear();
}

void CScanDlg::SaveSettings()
{
    IPropertiesOwner* settings = GetAppPropertiesOwner();
    if (settings == nullptr)
        return;
    // The user's own resolution is stored, not the one shown, which may differ from it.
    settings->SetInt(kSettingResolution, m_nManualResolution);
    settings->SetInt(kSettingBrightness, m_nBrightness);
    // Starting from the stored word keeps the bits not set here, such as kOptionMultiPage.
    DWORD options = settings->GetDword(kSettingOptions);
    const auto setBit = [&options](DWORD bit, bool on) { options = on ? (options | bit) : (options & ~bit); };
    setBit(kOptionDeskew, m_bDeskew != FALSE);
    // IsChecked gives false for a missing control, so saving after the widgets are gone would
    // clear this bit and the other two read from boxes.
    setBit(kOptionAutoPreview, IsChecked(kIdAutoPreview));
    setBit(kOptionCropping, IsChecked(kIdCropping));
    setBit(kOptionInvert, IsChecked(kIdInvert));
    setBit(kOptionAutoResolution, m_bAutoResolution != FALSE);
    settings->SetDword(kSettingOptions, options);
}

// Lets the user choose a scanner without the scan dialog being open. It resets the scan depth as
// SelectScanner does but selects no device itself; a scan dialog opened later does that from the
// stored selection.
bool SelectScannerCommand()
{
    if (IPropertiesOwner* settings = GetAppPropertiesOwner())
        settings->SetInt(CScanDlg::kSettingScanDepth, CScanDlg::kDefaultScanDepth);
    CScanSelectSourceDlg selectSource;
    return selectSource.DoModal() == IDOK;
}

} // namespace ov
