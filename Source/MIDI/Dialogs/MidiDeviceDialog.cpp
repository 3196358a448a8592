/*
 * Lists the MIDI output devices with a tick for the enabled ones and shows the settings of the
 * selected row beside them. ReloadPorts fills m_ports and the mask, FillPortList turns both into
 * rows, and a row carries its device id as user data, from which selection and mask are worked
 * out. A change of row reaches UpdateSettingsPage, which swaps the page and rebinds the one
 * synthesizer page. ApplyDeviceSetup runs the other way, from pages and ticks to mask, port set-up
 * and stored names. Row n must stay record n + 1 of m_ports, because the name lookup counts on it.
 */
#include "MIDI/Dialogs/MidiDeviceDialog.h"

#include "MIDI/Dialogs/FluidSynthPlaybackSetupWidget.h"
#include "MIDI/Dialogs/MidiDeviceSetupHost.h"
#include "MIDI/NativeSounds/FluidSynthDefaults.h"
#include "MIDI/NativeSounds/PlaybackSetupWidget.h"
#include "MIDI/NativeSounds/Vst/VstPluginsManageWidget.h"
#include "MIDI/Playback/MidiPortSetup.h"
#include "Mac/MacMFC/App/AfxMessageBox.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Threads/WinApp.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Dialogs/OVQtDialog.h"
#include "QtKit/LambdaEventFilter.h"

#include "ui_MidiDeviceDialog.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QPushButton>

#include <algorithm>

namespace ov {

namespace {

// The settings pages in the stack's order.
constexpr int kSynthesizerPage = 0;
constexpr int kVstPage = 1;
// A long software device name shown as this word alone.
constexpr const char* kSoundfontWord = "Soundfont";
constexpr int kShortenedFrom = 9;

// Null while the dialog has no OVQtDialog widget, so callers test the result before they touch the
// form.
Ui::CMidiDeviceDlg* DeviceForm(const CDialog& dialog)
{
    auto* pDialog = dynamic_cast<OVQtDialog*>(dialog.GetDialogWidget());
    return pDialog != nullptr ? pDialog->GetFormAs<Ui::CMidiDeviceDlg>() : nullptr;
}

// The list's tab stop under the "Sound Source" heading.
void AlignDeviceTabStop(const CDialog& dialog, CCheckScrollListBox& list)
{
    // A resize can arrive before DoDataExchange has attached the list, hence the test of its
    // window as well as of the form.
    Ui::CMidiDeviceDlg* pForm = DeviceForm(dialog);
    if (pForm == nullptr || list.GetSafeHwnd() == nullptr)
        return;
    QWidget* viewport = pForm->listOutput->viewport();
    // Both positions are taken in the form's coordinates and subtracted, which gives the heading's
    // offset inside the viewport: a heading at x = 60 over a viewport at x = 20 puts the stop at
    // 40.
    int stop = pForm->labelName->mapTo(pForm->widget, QPoint(0, 0)).x()
        - viewport->mapTo(pForm->widget, QPoint(0, 0)).x();
    list.SetTabStops(1, &stop);
}

} // namespace

CMidiDeviceDialog::CMidiDeviceDialog(CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd)
{
    ReloadPorts();
    // The lambda builds the form when the dialog asks for its widget; the constructor itself
    // touches no control, so the ports can be loaded before any list exists.
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CMidiDeviceDlg>(this);
        Ui::CMidiDeviceDlg* pForm = pDialog->GetFormAs<Ui::CMidiDeviceDlg>();
        SetControlID(pForm->listOutput, kIdOutputList, 0);
        // The check box stays hidden but keeps its place in the layout, so the widgets around it
        // don't move.
        QSizePolicy keepSpace = pForm->checkBox->sizePolicy();
        keepSpace.setRetainSizeWhenHidden(true);
        pForm->checkBox->setSizePolicy(keepSpace);
        pForm->checkBox->hide();
        // The order of these three calls must match kSynthesizerPage and kVstPage, and the blank
        // page must stay last, since UpdateSettingsPage finds it as count() - 1.
        pForm->settingsWidget->addWidget(new CFluidSynthPlaybackSetupWidget(pForm->settingsWidget));
        pForm->settingsWidget->addWidget(new CVstPluginsManageWidget(pForm->settingsWidget));
        pForm->settingsWidget->addWidget(new QWidget(pForm->settingsWidget));
        QObject::connect(pForm->btnRefresh, &QPushButton::clicked, this, [this] { OnRefresh(); });
        QObject::connect(pForm->listOutput, &QListWidget::currentRowChanged, this, [this] { OnSelectionChanged(); });
        QObject::connect(pForm->buttonBox->button(QDialogButtonBox::Apply), &QPushButton::clicked, this,
                         [this] { ApplyDeviceSetup(); });
        auto* resized = new LambdaEventFilter(pForm->widget);
        // The heading moves with the layout, so the tab stop is worked out again on a resize;
        // false lets the event go on to the widget.
        resized->AddHandler(QEvent::Resize, [this](QObject*, QEvent*) {
            AlignDeviceTabStop(*this, m_listOutput);
            return false;
        });
        pForm->widget->installEventFilter(resized);
        return pDialog;
    });
}

void CMidiDeviceDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kIdOutputList, m_listOutput);
}

void CMidiDeviceDialog::ReloadPorts()
{
    m_ports = BuildMidiPortList();
    m_dwDeviceMask = CMidiPortSetup::LoadEnabledOutputDevices(m_ports);
}

bool CMidiDeviceDialog::IsPortSelected(int deviceId) const
{
    // Without a list window or a current row the index is -1 and no device counts as selected. The
    // comparison uses the id in the row's user data, not the row number.
    const int selected = m_listOutput.GetSafeHwnd() != nullptr ? m_listOutput.GetCurSel() : -1;
    return selected >= 0 && static_cast<int>(m_listOutput.GetItemUserData(selected)) == deviceId;
}

template <typename Action>
void CMidiDeviceDialog::ForEachSetupPage(Action action)
{
    // Pages are picked by their interface, so the blank QWidget is passed over and a missing form
    // means no calls at all.
    Ui::CMidiDeviceDlg* pForm = DeviceForm(*this);
    for (int index = 0; pForm != nullptr && index < pForm->settingsWidget->count(); ++index) {
        if (auto* page = dynamic_cast<IPlaybackSetupWidget*>(pForm->settingsWidget->widget(index)))
            action(*page);
    }
}

BOOL CMidiDeviceDialog::OnInitDialog()
{
    // The base call comes first because it runs DoDataExchange, which attaches m_listOutput; the
    // list calls below need that.
    CDialog::OnInitDialog();
    ForEachSetupPage([](IPlaybackSetupWidget& page) { page.Load(); });
    m_listOutput.InstallItemDelegate();
    FillPortList();
    AlignDeviceTabStop(*this, m_listOutput);
    return TRUE;
}

void CMidiDeviceDialog::FillPortList()
{
    // Record 0, the Mapper, is skipped, so the bound is one more than the rows wanted: 40 records
    // give min(40, 32) = 32 and rows for records 1 to 31. An empty vector gives no rows.
    const std::size_t records = std::min<std::size_t>(m_ports.size(), kMaxListedPorts + 1);
    for (std::size_t record = 1; record < records; ++record) {
        const CMidiPortInfo& port = m_ports[record];
        // '@' comes just before 'A', so record 1 gets 'A' and record 26 gets 'Z'; records 27 to 31
        // share 'Z'.
        const char letter = static_cast<char>(std::min<int>('@' + static_cast<int>(record), 'Z'));
        CString name(port.GetCaps().szPname);
        if (name.GetLength() >= kShortenedFrom && name.Find(kSoundfontWord) >= 0)
            name = kSoundfontWord;
        CString text;
        text.Format("%c\t%s", letter, static_cast<const char*>(name));
        const int item = m_listOutput.AddString(text);
        m_listOutput.SetItemUserData(item, static_cast<DWORD_PTR>(port.GetId()));
    }
    for (int item = 0; item < m_listOutput.GetCount(); ++item)
        m_listOutput.SetCheck(item, CMidiPortInfo::IsEnabledIn(static_cast<int>(m_listOutput.GetItemUserData(item)),
                                                               m_dwDeviceMask));
    // UpdateSettingsPage is also called directly, because Qt emits currentRowChanged only when the
    // row really changes.
    m_listOutput.SetCurSel(0);
    UpdateSettingsPage();
}

void CMidiDeviceDialog::UpdateSettingsPage()
{
    Ui::CMidiDeviceDlg* pForm = DeviceForm(*this);
    if (pForm == nullptr)
        return;
    QStackedWidget* pages = pForm->settingsWidget;
    bool shown = false;
    for (int device = 0; device < kFluidSynthDeviceCount && !shown; ++device) {
        if (!IsPortSelected(device))
            continue;
        auto* synthesizer = dynamic_cast<CFluidSynthPlaybackSetupWidget*>(pages->widget(kSynthesizerPage));
        pages->setCurrentIndex(kSynthesizerPage);
        if (synthesizer != nullptr) {
            // One page serves all the synthesizer devices, so its values are applied to the device
            // it was bound to before SetDevice points it at the new one. In the other order the
            // edits would land on the wrong device.
            synthesizer->Apply();
            const auto slot = static_cast<std::size_t>(device);
            synthesizer->SetDevice(kFluidSynthSettingsIds[slot], kFluidSynthSoundfontsIds[slot]);
        }
        shown = true;
    }
    if (!shown)
        pages->setCurrentIndex(IsPortSelected(kVstDeviceId) ? kVstPage : pages->count() - 1);

    const int selected = m_listOutput.GetCurSel();
    if (selected < 0) {
        pForm->labelSettings->hide();
        return;
    }
    CString text;
    m_listOutput.GetText(selected, text);
    // The row "A\tSoundfont" splits into two pieces and becomes "Soundfont (Port A)".
    const QStringList pieces = text.ToQString().split('\t');
    pForm->labelSettings->setText(pieces.size() < 2 ? QString()
                                                    : pieces[1] + QStringLiteral(" (Port ") + pieces[0] + ')');
    pForm->labelSettings->show();
}

void CMidiDeviceDialog::OnSelectionChanged()
{
    UpdateSettingsPage();
}

void CMidiDeviceDialog::OnRefresh()
{
    // Ticks not yet applied are dropped here: the rows are rebuilt from the mask that ReloadPorts
    // loads.
    m_listOutput.ResetContent();
    ReloadPorts();
    FillPortList();
}

void CMidiDeviceDialog::ApplyDeviceSetup()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The pages go first so that their values are in place when ApplySetup below takes the
    // devices.
    ForEachSetupPage([](IPlaybackSetupWidget& page) { page.Apply(); });
    m_dwDeviceMask = 0;
    // With no tick at all the first row is ticked, so a list that has rows never yields an empty
    // mask.
    if (m_listOutput.GetCheckCount() == 0 && m_listOutput.GetCount() > 0)
        m_listOutput.SetCheck(0, true);
    CString names;
    for (int item = 0; item < m_listOutput.GetCount(); ++item) {
        if (!m_listOutput.GetCheck(item))
            continue;
        m_dwDeviceMask |= CMidiPortInfo::GetMaskOf(static_cast<int>(m_listOutput.GetItemUserData(item)));
        // Undoes the skipped Mapper: row 0 is record 1. The names are joined with a newline after
        // each one.
        const auto record = static_cast<std::size_t>(item) + 1;
        if (record < m_ports.size())
            names += m_ports[record].GetStoredName() + "\n";
    }
    // The names are stored only once the set-up took the devices: a device
    // that fails as it opens is not opened again at every start.
    CMidiPortSetup& setup = CMidiPortSetup::GetInstance();
    const bool applied = setup.ApplySetup(m_ports, m_dwDeviceMask);
    // Matches the setOverrideCursor above, since Qt stacks override cursors, and comes before the
    // message box so that the box doesn't show the wait cursor.
    QGuiApplication::restoreOverrideCursor();
    if (!applied) {
        if (IsPortSelected(kVstDeviceId)) {
            AfxMessageBox(CString(QCoreApplication::translate(
                              "CMidiDeviceDialog",
                              "The plug-in you selected didn\u2019t work for some reason. Pleased try another plug-in. "
                              "There are lots of them out there.")),
                          MB_OK);
        }
        return;
    }
    CMidiPortSetup::StoreEnabledOutputDevices(names);
    // Reached only after a successful set-up; an application that doesn't implement the interface
    // is simply not told.
    if (auto* host = dynamic_cast<IMidiDeviceSetupHost*>(AfxGetApp()))
        host->ApplyMidiDeviceSetup();
}

void CMidiDeviceDialog::OnOK()
{
    ApplyDeviceSetup();
    CDialog::OnOK();
}

} // namespace ov
