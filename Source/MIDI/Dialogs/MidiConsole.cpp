/*
 * Carries the window side of the console: creation from the form, placement, the view proxy in the
 * shown document, the channel rows and closing. The constructor enters the console in one static
 * slot and the destructor clears it; the notifiers and the free functions at the end look it up
 * there on every call. Hints arrive in OnUpdate, which either refreshes a span of row columns or
 * rebuilds the whole window through Refresh. Work that has to wait until the current handler has
 * returned goes through PostWeakTask. The initialised flag is zero while the window is being
 * placed, so that those moves are not stored as the user's corner.
 */
#include "MIDI/Dialogs/MidiConsole.h"

#include "Document/Orvella4DocSeams.h"
#include "Document/ScoreWindowDocument.h"
#include "MIDI/MidiDocument.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Playback/MidiPlayback.h"
#include "MIDI/Playback/MidiPortSetup.h"
#include "MIDI/Playback/MidiTransport.h"
#include "MIDI/Views/MidiConsoleViewProxy.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Frames/FrameWnd.h"
#include "Mac/MacMFC/Input/CommandActions.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "Mac/MacMFC/Windows/WinMessages.h"
#include "QtKit/Console/OVQtMidiConsoleChannelsWidget.h"
#include "QtKit/Dialogs/OVQtDialog.h"
#include "QtKit/TaskEvent.h"
#include "QtKit/Themes/Theme.h"
#include "Resources/Properties/PropertiesOwner.h"

#include "ui_MidiConsole.h"

#include <QtCore/QEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>

#include <algorithm>

namespace ov {

namespace {

// Control ids of the form.
constexpr UINT kIdTempoButton = 2109;
constexpr UINT kIdTempoValue = 1125;
constexpr UINT kIdRestoreDefaults = 20994;
constexpr UINT kIdTransposeAll = 21129;
constexpr UINT kIdVolumeValue = 1118;
constexpr UINT kIdVolumeBar = 20888;
constexpr UINT kIdMeasureBeat = 1128;
constexpr UINT kIdPositionBar = 21103;
constexpr UINT kIdRewind = 20983;
constexpr UINT kIdStop = 20984;
constexpr UINT kIdPlay = 20985;
constexpr UINT kIdMuteHeader = 21031;
constexpr UINT kIdChannelHeader = 1129;
constexpr UINT kIdLockAll = 21033;

// The Playback Setup command of the "Port" header.
constexpr UINT kIdPlaybackSetup = 22433;

// The slider pictures of the console and their states.
constexpr int kSliderPictures = 647969;

// The window style without border, dialog frame and system menu.
constexpr DWORD kStyleMask = 0xff37ffff;
// Placement without z-order, redraw or owner z-order change.
constexpr UINT kPlacementFlags = 0x20c;

// Playback notification messages the controller takes before the console.
bool IsPlaybackMessage(UINT message)
{
    // 1290 lies between the two cases but is not taken, so it goes the ordinary dialog way.
    return (message >= 1286 && message <= 1289) || message == 1291;
}

// Hints and the row columns they refresh.
constexpr int kHintAll = 0;
// Hints 13 to 18 touch parts of the console; OnUpdate maps them to column spans, for example 16 to
// columns 13 and 14.
constexpr int kHintPosition = 13;
constexpr int kHintTempo = 14;
constexpr int kHintVolume = 15;
constexpr int kHintPan = 16;
constexpr int kHintTransposition = 17;
constexpr int kHintProgram = 18;

// Returned by reference, as the constructor and destructor assign through it.
CMidiConsole*& Singleton()
{
    static CMidiConsole* console = nullptr;
    return console;
}

// The document of the main window's active frame, or none.
IScoreWindowDocument* ActiveDocument()
{
    // The cast gives null both without a main window and for one that is no frame, so one test
    // covers both.
    auto* main = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    CFrameWnd* frame = main != nullptr ? main->GetActiveFrame() : nullptr;
    // An active document without the interface counts as none.
    return frame != nullptr ? dynamic_cast<IScoreWindowDocument*>(frame->GetActiveDocument()) : nullptr;
}

// Can be null; the callers test it and then keep the window where it is or store nothing.
IPropertiesOwner* Settings()
{
    return GetAppPropertiesOwner();
}

// The transport, the port set-up and the device dialog reach the console
// through these; each does nothing while no console exists.
void InstallNotifiers()
{
    // The lambdas capture nothing and look the console up on each call, so they can outlive the
    // console whose constructor installed them.
    CMidiTransport::SetConsoleNotifier([](CMidi& model, int hint) {
        // Hints of a model other than the shown one are dropped here, before any row is refreshed.
        if (CMidiConsole* console = CMidiConsole::GetConsole(); console != nullptr && console->GetMidi() == &model)
            console->OnUpdate(hint);
    });
    CMidiTransport::SetConsolePositionNotifier([](CMidi& model) { NotifyMidiConsolePosition(&model); });
    // A port set-up hint names no model, so it reaches the console whatever it shows.
    CMidiPortSetup::SetConsoleNotifier([](int hint) { NotifyMidiConsole(nullptr, hint, nullptr); });
    CMidiPortSetup::SetConsoleReopener([] {
        CMidiConsole* console = CMidiConsole::GetConsole();
        if (console == nullptr)
            return;
        // Must precede Close: OnClose would otherwise run the document's follow-up on a console
        // that is only being reopened. Close deletes the console, so the pointer is dead after it.
        console->SetCloseFollowUp(false);
        console->Close();
        // The console reopens for the active frame's document, which need not be the one it showed
        // before.
        if (IScoreWindowDocument* document = ActiveDocument())
            document->OnPlaybackConsole();
    });
}

} // namespace

IMPLEMENT_DYNAMIC(CMidiConsole, CDialog)

CMidiConsole::CMidiConsole(CMidi* model, CWnd* pParentWnd) : CDialog(IDD, pParentWnd), m_rows(model)
{
    // Set first, since PostWeakTask can only hand out a handle that locks while this pointer is
    // held.
    m_self = std::shared_ptr<CMidiConsole>(this, [](CMidiConsole*) {});
    // A newer console simply replaces an older one in the slot; the older one is not closed here.
    Singleton() = this;
    InstallNotifiers();
    // Has to exist before AttachProxy, which does nothing without it.
    m_pProxy = std::make_unique<CMidiConsoleViewProxy>();
    m_pMidi = model;
    if (model != nullptr) {
        model->UpdateChannelAllocation();
        AttachProxy();
    }
    // The argument is ignored, as the console has a single form.
    RegisterWidgetFactory([this](int) { return CreateDialogWidget(); });
}

CMidiConsole::~CMidiConsole()
{
    // The corner is saved and the rows go while the console is still
    // whole.
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
    // A newer console may hold the slot by now and must stay reachable, so only the own entry is
    // cleared.
    if (Singleton() == this)
        Singleton() = nullptr;
    // The proxy leaves its document before it is freed; otherwise the document would keep a
    // dangling pointer in its list of views.
    DetachProxy();
    m_pProxy.reset();
    // From here on the weak handles of queued tasks fail to lock.
    m_self.reset();
}

CMidiConsole* CMidiConsole::GetConsole()
{
    return Singleton();
}

IScoreWindowDocument* CMidiConsole::GetShownDocument() const
{
    // Null without a model, and also for a model whose document does not implement the interface.
    return m_pMidi != nullptr ? dynamic_cast<IScoreWindowDocument*>(m_pMidi->GetDocument()) : nullptr;
}

Ui::CMidiConsole* CMidiConsole::Form() const
{
    // Null until the Qt dialog exists, so methods that can run without a window test the result.
    auto* dialog = dynamic_cast<OVQtDialog*>(GetDialogWidget());
    return dialog != nullptr ? dialog->GetFormAs<Ui::CMidiConsole>() : nullptr;
}

QWidget* CMidiConsole::CreateDialogWidget()
{
    OVQtDialog* dialog = OVQtCreateDialog<Ui::CMidiConsole>(this);
    Ui::CMidiConsole* form = dialog->GetFormAs<Ui::CMidiConsole>();
    // The ids have to be set before the data exchange and SubclassDlgItem run, because both find
    // their widgets by id.
    SetControlID(form->btnTempo, kIdTempoButton, 0);
    SetControlID(form->labelTempoValue, kIdTempoValue, 0);
    SetControlID(form->btnRestoreDefault, kIdRestoreDefaults, 0);
    SetControlID(form->comboBoxTransposition, kIdTransposeAll, 0);
    SetControlID(form->labelVolValue, kIdVolumeValue, 0);
    SetControlID(form->sliderVol, kIdVolumeBar, 0);
    SetControlID(form->labelMeasureBeatValue, kIdMeasureBeat, 0);
    SetControlID(form->sliderFastFrwd, kIdPositionBar, 0);
    SetControlID(form->btnRewind, kIdRewind, 0);
    SetControlID(form->btnPlay, kIdPlay, 0);
    SetControlID(form->btnStop, kIdStop, 0);
    SetControlID(form->channelsWidget->GetMuteHeader(), kIdMuteHeader, 0);
    SetControlID(form->channelsWidget->GetChannelHeader(), kIdChannelHeader, 0);
    SetControlID(form->channelsWidget->GetLockButton(), kIdLockAll, 0);
    return dialog;
}

void CMidiConsole::DoDataExchange(CDataExchange* pDX)
{
    // The rewind, stop and play buttons are not bound here; OnInitDialog attaches them by
    // SubclassDlgItem.
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kIdMuteHeader, m_muteHeader);
    DDX_Control(pDX, kIdChannelHeader, m_channelHeader);
    DDX_Control(pDX, kIdMeasureBeat, m_measureBeat);
    DDX_Control(pDX, kIdVolumeValue, m_volumeValue);
    DDX_Control(pDX, kIdTempoButton, m_tempoButton);
    DDX_Control(pDX, kIdTempoValue, m_tempoValue);
    DDX_Control(pDX, kIdVolumeBar, m_volumeBar);
    DDX_Control(pDX, kIdPositionBar, m_positionBar);
    DDX_Control(pDX, kIdTransposeAll, m_transposeList);
    DDX_Control(pDX, kIdLockAll, m_lockAll);
}

BOOL CMidiConsole::PreCreateWindow(CREATESTRUCT& cs)
{
    // The mask clears 0x00c80000, that is WS_BORDER 0x00800000, WS_DLGFRAME 0x00400000 and
    // WS_SYSMENU 0x00080000. The first two together make WS_CAPTION, so the title bar goes with
    // them.
    cs.style &= static_cast<LONG>(kStyleMask);
    return CDialog::PreCreateWindow(cs);
}

BOOL CMidiConsole::OnInitDialog()
{
    // Keeps OnMove from storing a corner while the window is still being put in place.
    m_nInitialised = 0;
    // The base class runs DoDataExchange, which binds the control members used below.
    CDialog::OnInitDialog();
    Ui::CMidiConsole* form = Form();
    if (form == nullptr)
        return TRUE;
    // Done before the caller shows the window, as Qt hides a widget whose window flags change.
    GetDialogWidget()->setWindowFlag(Qt::Tool);

    const CTheme& theme = GetCurrentTheme();
    form->frame->setStyleSheet(QStringLiteral("color: %1").arg(theme.GetColor(TC_SHADOW).name()));
    form->btnTempo->setStyleSheet(theme.ToolButtonStyleSheet());
    form->btnRestoreDefault->setStyleSheet(theme.ToolButtonStyleSheet());
    // Lock All is a check button of the header.
    form->channelsWidget->GetLockButton()->setCheckable(true);

    InstallMessageFilter({ QEvent::Move, QEvent::Show });
    ConnectSignals();
    // ModifyStyle takes the bits to remove, hence the inverted mask; they are the ones
    // PreCreateWindow clears.
    ModifyStyle(~kStyleMask, 0);

    CRect rect;
    GetWindowRect(&rect);
    IPropertiesOwner* settings = Settings();
    // Without settings the window stays where it was created.
    const int left = settings != nullptr ? settings->GetInt(kSettingLeft) : rect.left;
    const int top = settings != nullptr ? settings->GetInt(kSettingTop) : rect.top;
    SetWindowPos(nullptr, left, top, rect.Width(), rect.Height() - 1, kPlacementFlags);

    m_volumeAdapter.Attach(&m_volumeBar);
    m_positionAdapter.Attach(&m_positionBar);
    // The adapters have different classes, so the casts give the braced list one element type.
    for (CMCScrollBar* adapter : { static_cast<CMCScrollBar*>(&m_volumeAdapter), static_cast<CMCScrollBar*>(&m_positionAdapter) })
        adapter->SetSliderImages(theme.GetSliderBitmapId(kSliderPictures, kSliderTrack),
                                 theme.GetSliderBitmapId(kSliderPictures, kSliderThumb),
                                 theme.GetSliderBitmapId(kSliderPictures, kSliderThumbPressed),
                                 theme.GetSliderBitmapId(kSliderPictures, kSliderThumbMouseOver),
                                 theme.GetSliderBitmapId(kSliderPictures, kSliderThumbDisabled));

    m_rewindButton.SubclassDlgItem(kIdRewind, this);
    m_stopButton.SubclassDlgItem(kIdStop, this);
    m_playButton.SubclassDlgItem(kIdPlay, this);
    SetTransportImages();

    // Fills the strip and builds the rows, and also cuts the window, now at its stored corner, to
    // the work area.
    Refresh();
    m_nInitialised = 1;
    RefreshRows(11, 12);
    SetSizePolicy(kSizeFixed, kSizeMaximum);
    PostWeakTask(&CMidiConsole::AlignHeader);
    return TRUE;
}

void CMidiConsole::ConnectSignals()
{
    // Not tested for null: OnInitDialog calls this only after it has found the form.
    Ui::CMidiConsole* form = Form();
    // Passing the console as context object makes Qt drop these connections when it is destroyed.
    QObject::connect(form->btnPlay, &QAbstractButton::clicked, this, [this] { OnPlay(); });
    QObject::connect(form->btnRewind, &QAbstractButton::clicked, this, [this] { OnRewind(); });
    QObject::connect(form->btnStop, &QAbstractButton::clicked, this, [this] { OnStop(); });
    QObject::connect(form->btnTempo, &QAbstractButton::clicked, this, [this] { OnSetDefaultTempo(); });
    QObject::connect(form->btnRestoreDefault, &QAbstractButton::clicked, this, [this] { OnRestoreDefaults(); });
    QObject::connect(form->channelsWidget->GetLockButton(), &QAbstractButton::clicked, this, [this] { OnLockAll(); });
    QObject::connect(form->channelsWidget->GetPortButton(), &QAbstractButton::clicked, this, [] {
        if (ICommandActions* actions = AfxGetCommandActions())
            actions->PostCommand(kIdPlaybackSetup);
    });
    // The list's own signal handling ends before the model changes.
    QObject::connect(form->comboBoxTransposition, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                     [this](int) { PostWeakTask(&CMidiConsole::OnTransposeAll); });
    // Both sliders share one handler, which tells them apart by control id.
    for (CScrollBar* bar : { &m_positionBar, &m_volumeBar })
        QObject::connect(bar, &CScrollBar::scrollActionTriggered, this,
                         [this](UINT code, UINT position, CScrollBar* source) { OnHScroll(code, position, source); });
}

void CMidiConsole::Refresh()
{
    // Placing the window below may move or cut it; with the flag at zero OnMove does not store the
    // result as the user's corner.
    m_nInitialised = 0;
    UpdateTransportButtons();
    FillTransposeAll();
    SetUpPosition();
    m_tempoAdapter.SetScrollRange(20, 300);
    UpdateTempo();
    // The slider counts in percent. Its range is set before UpdateVolume places the thumb in it.
    m_volumeAdapter.SetScrollRange(0, 100);
    m_volumeAdapter.SetPageSize(1);
    UpdateVolume();
    RebuildRows();
    // With a window the present place is kept and only cut to the work area; the stored corner
    // counts only without one.
    PlaceInWorkArea(GetSafeHwnd() == nullptr);
    m_nInitialised = 1;
    // Follows RebuildRows, so the lock column is shown or hidden with the new rows in place.
    ShowScoreParts();
    if (Ui::CMidiConsole* form = Form())
        form->channelsWidget->UpdateScrollGeometry();
    PostWeakTask(&CMidiConsole::ApplySizePolicy);
}

void CMidiConsole::ShowScoreParts()
{
    Ui::CMidiConsole* form = Form();
    if (form == nullptr)
        return;
    QAbstractButton* lockAll = form->channelsWidget->GetLockButton();
    QWidget* lockFrame = lockAll->parentWidget();
    const bool score = m_pMidi != nullptr && m_pMidi->GetScore() != nullptr;
    if (score) {
        lockAll->show();
        if (lockFrame != nullptr)
            lockFrame->show();
        // Read again from the model, as the button may have been hidden or shown another model's
        // state.
        m_lockAll.SetCheck(m_pMidi->AreAllInstrumentsLocked() ? BST_CHECKED : BST_UNCHECKED);
    } else {
        lockAll->hide();
        // If the button sits directly in the channels widget, hiding its parent would hide the
        // whole channel strip.
        if (lockFrame != nullptr && lockFrame != form->channelsWidget)
            lockFrame->hide();
    }
    form->channelsWidget->ShowLockColumn(score);
}

void CMidiConsole::PlaceInWorkArea(bool atStoredCorner)
{
    QWidget* widget = GetSafeHwnd();
    CRect rect;
    GetWindowRect(&rect);
    IPropertiesOwner* settings = Settings();
    // Moves the rectangle without changing its size: a stored left of 100 against a present 40
    // shifts both the left and the right edge by 60.
    if (atStoredCorner && settings != nullptr)
        rect.OffsetRect(settings->GetInt(kSettingLeft) - rect.left, settings->GetInt(kSettingTop) - rect.top);
    QScreen* screen = widget != nullptr ? widget->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    // Without a screen there is no work area to keep the window in.
    if (screen != nullptr) {
        const QRect area = screen->availableGeometry();
        // Each edge is limited by itself, so a window reaching past the screen is made smaller,
        // not moved back. In an area from 0 to 1920, one from 1800 to 2100 becomes 1800 to 1920.
        rect.left = std::max(rect.left, static_cast<LONG>(area.left()));
        rect.top = std::max(rect.top, static_cast<LONG>(area.top()));
        // Left plus width is the exclusive edge a CRect wants; QRect::right() would give one less.
        rect.right = std::min(rect.right, static_cast<LONG>(area.left() + area.width()));
        rect.bottom = std::min(rect.bottom, static_cast<LONG>(area.top() + area.height()));
    }
    MoveWindowRect(rect);
}

void CMidiConsole::OnUpdate(int hint)
{
    switch (hint) {
    case kHintAll:
        if (m_pMidi != nullptr)
            m_lockAll.SetCheck(m_pMidi->AreAllInstrumentsLocked() ? BST_CHECKED : BST_UNCHECKED);
        RefreshRows(0, 15);
        break;
    // These five hints rebuild everything, rows included, instead of refreshing columns.
    case 5:
    case 6:
    case 8:
    case 9:
    case 19:
        Refresh();
        break;
    // Besides the position this brings the buttons, the tempo and two column spans up to date, as
    // all of them can change while the transport runs.
    case kHintPosition:
        UpdateTransportButtons();
        UpdatePosition();
        UpdateTempo();
        RefreshRows(11, 15);
        RefreshRows(5, 8);
        break;
    case kHintTempo:
        UpdateTempo();
        break;
    // Refreshes row columns only; the master volume readout changes through UpdateVolume.
    case kHintVolume:
        RefreshRows(11, 12);
        break;
    case kHintPan:
        RefreshRows(13, 14);
        break;
    case kHintTransposition:
        RefreshRows(15, 15);
        break;
    case kHintProgram:
        RefreshRows(5, 8);
        break;
    default:
        break;
    }
}

void CMidiConsole::SetMidi(CMidi* model)
{
    // The proxy leaves before it joins again, so it belongs to at most one document at a time.
    DetachProxy();
    m_pMidi = model;
    if (model != nullptr) {
        model->UpdateChannelAllocation();
        AttachProxy();
    }
    // Before the window exists only the pointer changes; OnInitDialog does the first refresh.
    if (GetSafeHwnd() != nullptr)
        Refresh();
}

CView* CMidiConsole::GetViewProxy() const
{
    return m_pProxy.get();
}

void CMidiConsole::AttachProxy()
{
    // Casts across from the interface to the CDocument side of the same object; null if there is
    // no document or it is no CDocument.
    auto* document = dynamic_cast<CDocument*>(GetShownDocument());
    // The comparison keeps the proxy from being entered twice in the same document's list of
    // views.
    if (m_pProxy != nullptr && document != nullptr && m_pProxy->GetDocument() != document)
        document->AddView(m_pProxy.get());
}

void CMidiConsole::DetachProxy()
{
    // The document does not close for it: only its windows' views keep it.
    if (CDocument* document = m_pProxy != nullptr ? m_pProxy->GetDocument() : nullptr)
        document->RemoveView(m_pProxy.get());
}

void CMidiConsole::Close()
{
    OnClose();
}

void CMidiConsole::OnClose()
{
    // Fetched while the members still exist; after the deletion only this local is left to work
    // with.
    IScoreWindowDocument* followUp = m_bCloseFollowUp != 0 ? GetShownDocument() : nullptr;
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
    // No member may be touched from here on, which is why the posted task below captures nothing.
    delete this;
    // A document that already owns a score has nothing to convert.
    if (followUp != nullptr && !followUp->OwnsScore())
        followUp->OnMidiToScore();
    PostTask([] {
        if (ICommandActions* actions = AfxGetCommandActions())
            actions->UpdateAllActions();
    });
}

void CMidiConsole::OnDestroy()
{
    // Comes first, as the corner can only be read while the window still exists.
    SaveCorner();
    for (CMCScrollBar* adapter : { static_cast<CMCScrollBar*>(&m_volumeAdapter), &m_tempoAdapter,
                                   static_cast<CMCScrollBar*>(&m_positionAdapter) }) {
        if (adapter->GetSafeHwnd() != nullptr)
            adapter->DestroyWindow();
    }
    if (m_transposeList.GetSafeHwnd() != nullptr)
        m_transposeList.DestroyWindow();
    DestroyRows();
    CDialog::OnDestroy();
}

void CMidiConsole::SaveCorner()
{
    IPropertiesOwner* settings = Settings();
    if (settings == nullptr || GetSafeHwnd() == nullptr)
        return;
    // Only the corner is stored; the size is not.
    CRect rect;
    GetWindowRect(&rect);
    settings->SetInt(kSettingLeft, rect.left);
    settings->SetInt(kSettingTop, rect.top);
}

void CMidiConsole::OnMove(int x, int y)
{
    CDialog::OnMove(x, y);
    // Moves made before this come from placing the window, not from the user, and must not replace
    // the stored corner.
    if (m_nInitialised != 0)
        SaveCorner();
}

void CMidiConsole::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDialog::OnShowWindow(bShow, nStatus);
    if (bShow == FALSE)
        return;
    // The score keeps the keyboard.
    PostTask([] {
        // The main window is looked up when the task runs, so one that closed in the meantime is
        // not touched.
        CWnd* main = AfxGetMainWnd();
        if (QWidget* widget = main != nullptr ? main->GetSafeHwnd() : nullptr)
            widget->activateWindow();
    });
}

BOOL CMidiConsole::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg == nullptr)
        return FALSE;
    if (IsPlaybackMessage(pMsg->message)) {
        // Without a playback, or when it declines the message, the dialog handles it below.
        if (CMidiPlayback* playback = CMidiPlayback::GetExisting(); playback != nullptr && playback->PreTranslateMessage(pMsg))
            return TRUE;
    }
    // Escape runs the document's console command here; left to the base class it would cancel the
    // dialog.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE && m_pMidi != nullptr) {
        if (IScoreWindowDocument* document = GetShownDocument()) {
            // No member is read after this call, so it does not matter if the command ends the
            // console.
            document->OnPlaybackConsole();
            return TRUE;
        }
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CMidiConsole::PostWeakTask(void (CMidiConsole::*member)())
{
    std::weak_ptr<CMidiConsole> weak = m_self;
    PostTask([weak, member] {
        // Locking does not keep the console alive, since the handle owns nothing. This holds
        // because tasks and deletion share the GUI thread.
        if (std::shared_ptr<CMidiConsole> console = weak.lock())
            (console.get()->*member)();
    });
}

void CMidiConsole::RebuildRows()
{
    Ui::CMidiConsole* form = Form();
    if (form == nullptr)
        return;
    // The old rows let go of the widget before the model is exchanged. The widget is detached and
    // not destroyed, because it belongs to the form and takes the new rows below.
    if (m_rows.GetSafeHwnd() != nullptr) {
        m_rows.OnDestroy();
        m_rows.DetachWidget();
    }
    m_rows.SetMidi(m_pMidi);
    m_rows.Attach(form->channelsWidget);
    m_rows.BuildRows();
}

void CMidiConsole::DestroyRows()
{
    if (m_rows.GetSafeHwnd() != nullptr)
        m_rows.DestroyWindow();
}

void CMidiConsole::RefreshRows(int first, int last)
{
    // Rows of a track or instrument the model no longer plays would read
    // what is gone: the strip is built again instead.
    if (m_rows.GetSafeHwnd() != nullptr && !m_rows.RowsMatchModel()) {
        // Covers every column of the new rows, so the requested span no longer matters.
        Refresh();
        return;
    }
    RefreshConsoleRows(nullptr, first, last);
}

void CMidiConsole::AlignHeader()
{
    if (Ui::CMidiConsole* form = Form())
        form->channelsWidget->SyncHeaderWidths();
}

// ---- the program-wide entries ----

void NotifyMidiConsole(CDocument*, int hint, CObject*)
{
    // The document and hint object are ignored, so a hint reaches the console whichever document
    // sent it.
    if (CMidiConsole* console = CMidiConsole::GetConsole())
        console->OnUpdate(hint);
}

void NotifyMidiConsolePosition(CMidi* model)
{
    CMidiConsole* console = CMidiConsole::GetConsole();
    if (console != nullptr && model != nullptr && console->GetMidi() == model)
        console->UpdatePosition();
}

void ClearMidiConsoleLockAll()
{
    if (CMidiConsole* console = CMidiConsole::GetConsole())
        console->ClearLockAll();
}

void FollowActiveDocumentWithMidiConsole(IScoreWindowDocument& document)
{
    IDocMidiConsole& console = GetDocMidiConsole();
    if (!console.Exists() || !console.FollowsActiveDocument())
        return;
    CMidi* model = document.GetMidiModel();
    // A document without a model does not count as shown, so the console still closes and its
    // command runs.
    if (model != nullptr && console.IsShown() && console.GetShownModel() == model)
        return;
    console.CloseWithoutFollowUp();
    document.OnPlaybackConsole();
}

} // namespace ov
