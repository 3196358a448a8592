/*
 * Runs the floating console and the embedded strips as one control. A strip's signals arrive here:
 * measure changes move the followed MIDI model, and tempo changes go to the host as a packed
 * message. Positions reported by the model come back through the static handlers and are spread
 * over the strips by SetPosition. The rewind, stop and play commands take another path, to the
 * host's active score document, so they work without a followed model. The static functions find
 * the console through the host slot or are given it, and do nothing without one.
 */
#include "QtKit/Console/OVMiniConsole.h"

#include "Mac/MacMFC/Input/CommandActions.h"
#include "Mac/MacMFC/Windows/CmdUI.h"
#include "Mac/MacMFC/Windows/WinWindowTypes.h"
#include "QtKit/Console/MiniConsoleHost.h"
#include "QtKit/Console/OVMiniConsoleWidget.h"
#include "QtKit/Controls/OVToolBoxSlider.h"
#include "QtKit/Dialogs/OVQtDialog.h"
#include "Resources/Properties/PropertiesOwner.h"

#include "ui_OVMiniConsole.h"

#include <QtCore/QEvent>
#include <QtWidgets/QAction>
#include <QtWidgets/QDialog>

#include <algorithm>
#include <cstdint>

namespace ov {

// Returns a reference to the slot itself, so the main window sets and clears the host by assigning
// to the result. It starts out null, which the callers check.
IMiniConsoleHost*& GetMiniConsoleHost()
{
    static IMiniConsoleHost* host = nullptr;
    return host;
}

namespace {

COVMiniConsole* MainMiniConsole()
{
    IMiniConsoleHost* host = GetMiniConsoleHost();
    return host != nullptr ? host->GetMiniConsole() : nullptr;
}

IMiniConsoleDocument* ActiveScoreDocument()
{
    IMiniConsoleHost* host = GetMiniConsoleHost();
    return host != nullptr ? host->GetActiveScoreDocument() : nullptr;
}

// 100 plus up to 200 more as the value moves from the centre to the end.
int MiniConsoleTempoFactor(int nOffset, int nSpan)
{
    // A range with nothing on this side of the centre would divide by zero; it keeps the neutral
    // 100.
    if (nSpan == 0)
        return 100;
    // The product is formed in 64 bits so that a wide slider range cannot overflow. An offset of
    // 25 in a span of 50 gives 100 + 5000 / 50 = 200.
    return static_cast<int>(100 + (std::int64_t{200} * nOffset) / nSpan);
}

} // namespace

COVMiniConsole::COVMiniConsole(CWnd* pParentWnd)
    : CDialog(pParentWnd)
{
    // The dialog's own strip is connected like the others but left out of m_strips, because that
    // list is what gets hidden while the dialog is shown.
    RegisterWidgetFactory([this](int) {
        OVQtDialog* dialog = OVQtCreateDialog<Ui::COVMiniConsole>(this);
        ConnectStrip(dialog->GetFormAs<Ui::COVMiniConsole>()->widget);
        return dialog;
    });
}

COVMiniConsole::~COVMiniConsole() = default;

void COVMiniConsole::ConnectStrip(COVMiniConsoleWidget* pStrip)
{
    connect(pStrip, &COVMiniConsoleWidget::tempoChanged, this, &COVMiniConsole::OnTempoChanged, Qt::DirectConnection);
    connect(pStrip, &COVMiniConsoleWidget::measureTimeChanged, this, &COVMiniConsole::OnMeasureTimeChanged,
            Qt::DirectConnection);
    connect(pStrip, &COVMiniConsoleWidget::measureNumberChanged, this, &COVMiniConsole::OnMeasureNumberChanged,
            Qt::DirectConnection);
}

COVMiniConsoleWidget* COVMiniConsole::CreateWidget(QWidget* pParent)
{
    auto* pStrip = new COVMiniConsoleWidget(pParent);
    ConnectStrip(pStrip);
    m_strips.push_back(pStrip);
    return pStrip;
}

COVMiniConsoleWidget* COVMiniConsole::GetOwnWidget() const
{
    auto* dialog = qobject_cast<OVQtDialog*>(GetDialogWidget());
    Ui::COVMiniConsole* form = dialog != nullptr ? dialog->GetFormAs<Ui::COVMiniConsole>() : nullptr;
    return form != nullptr ? form->widget : nullptr;
}

// Joins the own strip to a copy of the list for updates that concern all of them, such as
// position, range and enabling. Before the dialog exists the result holds just the embedded
// strips.
std::vector<COVMiniConsoleWidget*> COVMiniConsole::AllStrips() const
{
    std::vector<COVMiniConsoleWidget*> strips = m_strips;
    if (COVMiniConsoleWidget* own = GetOwnWidget())
        strips.push_back(own);
    return strips;
}

void COVMiniConsole::SetStripsVisible(bool bVisible)
{
    for (COVMiniConsoleWidget* pStrip : m_strips)
        pStrip->setVisible(bVisible);
}

BOOL COVMiniConsole::OnInitDialog()
{
    CDialog::OnInitDialog();
    GetDialogWidget()->setWindowFlag(Qt::Tool);
    SetSizePolicy(kSizeFixed, kSizeFixed);
    InstallMessageFilter({QEvent::Show, QEvent::Hide});
    return TRUE;
}

void COVMiniConsole::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDialog::OnShowWindow(bShow, nStatus);
    IPropertiesOwner* settings = GetAppPropertiesOwner();
    if (bShow) {
        if (settings != nullptr)
            RestoreGeometry(settings->GetBinary(kSettingMiniConsoleGeometry));
        return;
    }
    // The hide branch does the whole switch back by itself, so a dialog hidden without SetShown
    // still saves its geometry, clears the flag and brings the embedded strips back.
    if (settings != nullptr)
        settings->SetBinary(kSettingMiniConsoleGeometry, SaveGeometry());
    m_bShown = false;
    if (QDialog* dialog = GetDialogWidget())
        dialog->hide();
    SetStripsVisible(true);
}

void COVMiniConsole::SetShown(bool bShown)
{
    m_bShown = bShown;
    ShowWindow(bShown ? SW_SHOW : SW_HIDE);
    SetStripsVisible(!bShown);
}

void COVMiniConsole::ShowAtDefaultPosition()
{
    IMiniConsoleHost* host = GetMiniConsoleHost();
    CPoint point;
    if (host != nullptr) {
        const CRect central = host->GetCentralAreaScreenRect();
        int nViewTop = 0;
        // With a central area starting at x = 10 and a score view whose top is at y = 100, the
        // dialog goes to (960, 148).
        if (host->GetActiveScoreViewTop(nViewTop))
            point = CPoint(central.left + 950, nViewTop + 48);
        else
            point = CPoint(central.left + 30, central.top + 60);
    }
    m_bShown = true;
    ShowWindow(SW_SHOW);
    SetStripsVisible(false);
    // The move comes after showing, because OnShowWindow restores the saved geometry and would
    // otherwise replace this position.
    if (QDialog* dialog = GetDialogWidget())
        dialog->move(point.x, point.y);
}

void COVMiniConsole::SetEnabled(BOOL bEnabled)
{
    m_bEnabled = bEnabled;
    for (COVMiniConsoleWidget* pStrip : AllStrips())
        pStrip->setEnabled(bEnabled != FALSE);
}

void COVMiniConsole::OnUpdateCommand(CCmdUI* pCmdUI)
{
    // Both are needed: an active score document to receive the command, and the console's own
    // enabled state.
    pCmdUI->Enable(ActiveScoreDocument() != nullptr && m_bEnabled);
}

void COVMiniConsole::OnRewind()
{
    if (IMiniConsoleDocument* document = ActiveScoreDocument())
        document->Rewind();
}

void COVMiniConsole::OnStop()
{
    if (IMiniConsoleDocument* document = ActiveScoreDocument())
        document->Stop();
}

void COVMiniConsole::OnPlayPause()
{
    if (IMiniConsoleDocument* document = ActiveScoreDocument())
        document->PlayPause();
}

void COVMiniConsole::SetPosition(int nTick)
{
    // Measure indices count from 0 while the strips show numbers from 1. Without a followed model
    // the strips show measure 1.
    const int nMeasure = m_pFollowed != nullptr ? m_pFollowed->TickToMeasure(nTick) : 0;
    for (COVMiniConsoleWidget* pStrip : AllStrips())
        pStrip->SetPosition(nTick, nMeasure + 1);
    m_nCurrentMeasure = nMeasure;
}

// Only one side of the centre departs from 100. In a range of 0 to 100, the value 75 gives fast
// 200 and slow 100, packed as 0x9D0C8064; the value 0 gives fast 100 and slow 300, packed as
// 0x9D06412C. For values inside the range a factor is at most 300, so it fits its 12 bits.
DWORD COVMiniConsole::TempoMessage(int nValue, int nMinimum, int nMaximum)
{
    const int nCentre = static_cast<int>((std::int64_t{nMinimum} + nMaximum) / 2);
    int nFast = 100;
    int nSlow = 100;
    if (nValue < nCentre)
        nSlow = MiniConsoleTempoFactor(nCentre - nValue, nCentre - nMinimum);
    else if (nValue > nCentre)
        nFast = MiniConsoleTempoFactor(nValue - nCentre, nMaximum - nCentre);
    return (kTempoScaleCode << 24) | ((static_cast<DWORD>(nFast) & 0xFFF) << 12) | (static_cast<DWORD>(nSlow) & 0xFFF);
}

void COVMiniConsole::OnTempoChanged(int nValue)
{
    // The range is taken from the dialog's own strip, whichever strip sent the value; 0 to 100
    // stands in until the dialog exists.
    const COVMiniConsoleWidget* own = GetOwnWidget();
    const int nMinimum = own != nullptr ? own->GetTempoMinimum() : 0;
    const int nMaximum = own != nullptr ? own->GetTempoMaximum() : 100;
    if (IMiniConsoleHost* host = GetMiniConsoleHost())
        host->SendMidiMessage(TempoMessage(nValue, nMinimum, nMaximum), -1);
}

void COVMiniConsole::OnMeasureTimeChanged(int nTick)
{
    if (m_pFollowed == nullptr || m_pFollowed->IsPlaying())
        return;
    // SetPosition must come first, since it stores the measure that Locate then uses. The
    // transport therefore goes to the start of the measure: with 4/4 bars of 172032 ticks, a
    // slider tick of 200000 locates to 172032.
    SetPosition(nTick);
    m_pFollowed->Locate(m_pFollowed->MeasureBeatToTick(m_nCurrentMeasure, 0, 0));
}

void COVMiniConsole::OnMeasureNumberChanged(int nNumber)
{
    if (m_pFollowed == nullptr)
        return;
    // Going through the tick handler keeps one rule for both controls: the model is not moved
    // while it is playing.
    OnMeasureTimeChanged(m_pFollowed->MeasureBeatToTick(nNumber - 1, 0, 0));
}

void COVMiniConsole::SetFollowedMidi(IMiniConsoleMidi* pMidi)
{
    COVMiniConsole* console = MainMiniConsole();
    if (console == nullptr)
        return;
    // The pointer is borrowed and used by later slider and number changes, so null must be set
    // before the model is destroyed. Setting null leaves the strips' ranges as they were.
    console->m_pFollowed = pMidi;
    if (pMidi == nullptr)
        return;
    const int nFirstTick = pMidi->GetPlayRangeStart();
    const int nLastTick = pMidi->GetPlayRangeEnd();
    const int nFirstMeasure = pMidi->TickToMeasure(nFirstTick);
    const int nLastMeasure = pMidi->TickToMeasure(nLastTick);
    for (COVMiniConsoleWidget* pStrip : console->AllStrips()) {
        pStrip->SetMeasureTimeRange(nFirstTick, nLastTick);
        pStrip->SetMeasureNumberRange(nFirstMeasure + 1, nLastMeasure + 1);
    }
}

IMiniConsoleMidi* COVMiniConsole::GetFollowedMidi()
{
    const COVMiniConsole* console = MainMiniConsole();
    return console != nullptr ? console->m_pFollowed : nullptr;
}

void COVMiniConsole::OnTransportPosition(IMiniConsoleMidi* pMidi)
{
    COVMiniConsole* console = MainMiniConsole();
    if (console == nullptr || pMidi == nullptr || pMidi != console->m_pFollowed || !pMidi->HasTransport())
        return;
    // Positions before the start of the piece are shown as tick 0.
    console->SetPosition(std::max(pMidi->GetTransportPosition(), 0));
}

void COVMiniConsole::OnPlaybackUpdate(COVMiniConsole* pConsole, IMiniConsoleDocument* pDocument, int nHint)
{
    if (pConsole == nullptr || pDocument == nullptr || nHint != kPlaybackHint)
        return;
    IMiniConsoleMidi* pMidi = pDocument->GetMiniConsoleMidi();
    if (pMidi == nullptr || pMidi != pConsole->m_pFollowed)
        return;
    if (pMidi->HasTransport())
        pConsole->SetPosition(std::max(pMidi->GetTransportPosition(), 0));
    ICommandActions* actions = AfxGetCommandActions();
    if (QAction* action = actions != nullptr ? actions->FindAction(COVMiniConsoleWidget::kPlayPauseID) : nullptr) {
        action->setCheckable(true);
        // The play action is checked only while playback is running; a paused model leaves it
        // unchecked.
        action->setChecked(pMidi->IsPlaying() && !pMidi->IsPaused());
    }
}

} // namespace ov
