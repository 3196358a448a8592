// CMidiBaseFrame: following the active document and the conversion hint.

#include "MIDI/Views/MidiBaseFrame.h"

#include "Document/ScoreWindowDocument.h"
#include "MIDI/Dialogs/MidiConsole.h"
#include "MIDI/Dialogs/MidiPlayRangeDialog.h"
#include "MIDI/Model/Midi.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/Document/View.h"
#include "Mac/MacMFC/Frames/FrameWnd.h"
#include "QtKit/Console/OVMiniConsole.h"
#include "QtKit/Dialogs/CheckedMessageBox.h"
#include "Resources/Properties/PropertiesOwner.h"

#include <QtCore/QCoreApplication>

namespace ov {

namespace {

// The activation state of a window that becomes inactive.
constexpr UINT kMidiFrameInactive = 0;
// An information icon and the OK button.
constexpr UINT kConversionHintStyle = 64;

// The document of the frame's active view, or none.
CDocument* MidiFrameActiveDocument(CWnd* pWnd)
{
    auto* pFrame = dynamic_cast<CFrameWnd*>(pWnd);
    CView* pView = pFrame != nullptr ? pFrame->GetActiveView() : nullptr;
    return pView != nullptr ? pView->GetDocument() : nullptr;
}

CString TranslatedHintText(const char* text)
{
    return CString(QCoreApplication::translate("CCheckedMessageBox", text));
}

} // namespace

IMPLEMENT_DYNCREATE(CMidiBaseFrame, CChildFrame)

void CMidiBaseFrame::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CChildFrame::OnActivate(nState, pWndOther, bMinimized);
    if (nState == kMidiFrameInactive)
        return;
    CView* pView = GetActiveView();
    CDocument* pActive = pView != nullptr ? pView->GetDocument() : nullptr;
    auto* pDocument = dynamic_cast<IScoreWindowDocument*>(pActive);
    if (pDocument == nullptr || pActive == MidiFrameActiveDocument(pWndOther))
        return;
    // The play-range controls follow the active document whether or not a
    // console is open, as in the score window, and so does the Set Playback
    // Range dialog.
    COVMiniConsole::SetFollowedMidi(pDocument->GetMidiModel());
    FollowActiveDocumentWithMidiConsole(*pDocument);
    CMidiPlayRangeDialog::ShowModel(pDocument->GetMidiModel());
}

void CMidiBaseFrame::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    CChildFrame::InitialUpdateFrame(pDoc, bMakeVisible);
    ShowConversionHint(pDoc);
}

void CMidiBaseFrame::ShowConversionHint(CDocument* pDoc)
{
    auto* pDocument = dynamic_cast<IScoreWindowDocument*>(pDoc);
    IPropertiesOwner* settings = GetAppPropertiesOwner();
    if (pDocument == nullptr || pDocument->GetMidiModel() == nullptr || pDocument->OwnsScore() || settings == nullptr
        || !settings->GetBool(kSettingConversionHint))
        return;
    CCheckedMessageBox box(AfxGetMainWnd());
    box.DoModalWithText(TranslatedHintText("Convert MIDI to ENF information"),
                        TranslatedHintText("Convert MIDI data to a Orvella document.\nOr select EDIT > Convert MIDI to ENF"),
                        TranslatedHintText("Got it! Never show this dialog again"), kConversionHintStyle, 1);
    settings->SetBool(kSettingConversionHint, box.GetCheckState() == 0);
}

} // namespace ov
