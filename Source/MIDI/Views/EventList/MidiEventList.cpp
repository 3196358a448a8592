// CMidiEventList: the form, its controls, the document's hints and the
// filter check boxes.

#include "MIDI/Views/EventList/MidiEventList.h"

#include "MIDI/MidiDocument.h"
#include "MIDI/MidiHints.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiTrack.h"
#include "MIDI/Playback/PlayTimeHint.h"
#include "MIDI/Views/MidiFrameServices.h"
#include "MIDI/Views/MidiViewCommands.h"
#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Document/Document.h"
#include "Mac/MacMFC/GDI/DC.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "Mac/MacMFC/Windows/WinMessages.h"
#include "QtKit/FitToParentFilter.h"
#include "QtKit/LambdaEventFilter.h"
#include "Mac/MacMFC/App/AfxState.h"
#include "UI/Frames/ChildFrame.h"
#include "MIDI/Views/SynchronizeHint.h"

#include "ui_MidiEventList.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>

namespace ov {

IMPLEMENT_DYNCREATE(CMidiEventList, CMidiFormView)

CMidiEventList::CMidiEventList() : CMidiFormView(kFormId) {}

CMidiEventList::~CMidiEventList() = default;

QWidget* CMidiEventList::GetHeaderLabel(int column) const
{
    if (m_pForm == nullptr || column < 0 || column >= CMidiEventListBox::kColumnCount)
        return nullptr;
    QLabel* const labels[] = { m_pForm->labelType, m_pForm->labelChannel, m_pForm->labelTime,
                               m_pForm->labelDuration, m_pForm->labelPitch, m_pForm->labelP1,
                               m_pForm->labelP2, m_pForm->labelP3, m_pForm->labelP4,
                               m_pForm->labelP5 };
    return labels[column];
}

QAbstractButton* CMidiEventList::GetControl(int nID) const
{
    if (m_pForm == nullptr)
        return nullptr;
    switch (nID) {
    case kNewId:
        return m_pForm->btnNew;
    case kDeleteId:
        return m_pForm->btnDelete;
    case kApplyId:
        return m_pForm->btnApply;
    case kCancelId:
        return m_pForm->btnCancel;
    case kNotesOnId:
        return m_pForm->checkBoxNotesOn;
    case kNotesOffId:
        return m_pForm->checkBoxNotesOff;
    case kControlId:
        return m_pForm->checkBoxControl;
    case kMetaId:
        return m_pForm->checkBoxMeta;
    case kSysExId:
        return m_pForm->checkBoxSysEx;
    case kScrollWhenPlayingId:
        return m_pForm->checkBoxScroll;
    default:
        return nullptr;
    }
}

void CMidiEventList::BuildForm()
{
    auto* area = qobject_cast<QAbstractScrollArea*>(GetSafeHwnd());
    if (area == nullptr || m_pForm != nullptr)
        return;
    QWidget* viewport = area->viewport();
    m_pFormWidget = new QWidget(viewport);
    m_pForm = std::make_unique<Ui::CMidiEventList>();
    m_pForm->setupUi(m_pFormWidget);
    m_pFormWidget->setGeometry(0, 0, viewport->width(), viewport->height());
    InstallFitToParentFilter(viewport, m_pFormWidget);
    InstallFitToParentFilter(m_pForm->listParentWidget, m_pForm->listWidget);
    // The form shows the view's pink, and a press on the form itself (not
    // on one of its controls) reaches the view.
    QPalette palette = m_pFormWidget->palette();
    palette.setColor(QPalette::Window, QColor(kBackgroundColour & 0xFF, (kBackgroundColour >> 8) & 0xFF,
                                              (kBackgroundColour >> 16) & 0xFF));
    m_pFormWidget->setPalette(palette);
    m_pFormWidget->setAutoFillBackground(true);
    auto* presses = new LambdaEventFilter(m_pFormWidget);
    presses->AddHandler(QEvent::MouseButtonPress, [this](QObject*, QEvent* event) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton)
            OnLButtonDown(0, CPoint(press->pos().x(), press->pos().y()));
        return false;
    });
    m_pFormWidget->installEventFilter(presses);
    m_pFormWidget->show();

    Ui::CMidiEventList& form = *m_pForm;
    form.listWidget->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (int column = 0; column < CMidiEventListBox::kColumnCount; ++column)
        SetControlID(GetHeaderLabel(column), kHeaderIds[static_cast<std::size_t>(column)], kKindStatic);
    SetControlID(form.listWidget, kListId, kKindListBox);
    for (int nID : { kNewId, kDeleteId, kApplyId, kCancelId })
        SetControlID(GetControl(nID), nID, kKindPushButton);
    for (int nID : { kNotesOnId, kNotesOffId, kControlId, kMetaId, kSysExId, kScrollWhenPlayingId })
        SetControlID(GetControl(nID), nID, kKindCheckBox);

    // "<" and ">" post the track commands, which run later.
    QObject::connect(form.btnLeft, &QToolButton::clicked, m_pFormWidget, [this] { PostMessage(WM_COMMAND, 32807); });
    QObject::connect(form.btnRight, &QToolButton::clicked, m_pFormWidget,
                     [this] { PostMessage(WM_COMMAND, 32808); });
    QObject::connect(form.btnNew, &QPushButton::clicked, m_pFormWidget, [this] { OnNewEvent(); });
    QObject::connect(form.btnDelete, &QPushButton::clicked, m_pFormWidget, [this] { OnDeleteEvents(); });
    QObject::connect(form.btnApply, &QPushButton::clicked, m_pFormWidget, [this] { OnApply(); });
    QObject::connect(form.btnCancel, &QPushButton::clicked, m_pFormWidget, [this] { OnCancel(); });
    QObject::connect(form.checkBoxNotesOn, &QCheckBox::stateChanged, m_pFormWidget, [this] { OnFilterNotesOn(); });
    QObject::connect(form.checkBoxNotesOff, &QCheckBox::stateChanged, m_pFormWidget, [this] { OnFilterNotesOff(); });
    QObject::connect(form.checkBoxControl, &QCheckBox::stateChanged, m_pFormWidget, [this] { OnFilterControl(); });
    QObject::connect(form.checkBoxMeta, &QCheckBox::stateChanged, m_pFormWidget, [this] { OnFilterMeta(); });
    QObject::connect(form.checkBoxSysEx, &QCheckBox::stateChanged, m_pFormWidget, [this] { OnFilterSysEx(); });
    QObject::connect(form.checkBoxScroll, &QCheckBox::stateChanged, m_pFormWidget,
                     [this] { OnScrollWhenPlaying(); });
    QObject::connect(form.listWidget, &QListWidget::itemSelectionChanged, m_pFormWidget, [this] {
        OnListSelChange();
        m_list.OnSelChange();
    });
}

void CMidiEventList::DoDataExchange(CDataExchange* pDX)
{
    CMidiFormView::DoDataExchange(pDX);
    DDX_Control(pDX, kListId, m_list);
}

void CMidiEventList::OnInitialUpdate()
{
    BuildForm();
    if (CMidi* model = GetMidi()) {
        OnSnap(static_cast<UINT>(model->GetSnap()));
        if (model->GetScore() == nullptr)
            SetTimeMode(kTimeModeNotated);
    }
    if (m_pForm == nullptr)
        return;
    m_list.SetTimeMode(GetTimeMode());
    m_list.SetTrack(m_pTrack);
    UpdateData(FALSE);
    if (m_background.GetSafeHandle() == nullptr)
        m_background.CreateSolidBrush(kBackgroundColour);
    m_bInitialized = true;
    m_list.Initialize();
    const WORD filter = m_list.GetFilter();
    const auto check = [this](int nID, bool checked) {
        auto* box = qobject_cast<QCheckBox*>(GetControl(nID));
        const QSignalBlocker blocker(box);
        box->setChecked(checked);
    };
    check(kNotesOnId, (filter & CMidiEventListBox::kFilterNoteOn) != 0);
    check(kNotesOffId, (filter & CMidiEventListBox::kFilterNoteOff) != 0);
    check(kControlId, (filter & CMidiEventListBox::kFilterControl) != 0);
    check(kMetaId, (filter & CMidiEventListBox::kFilterMeta) != 0);
    check(kSysExId, (filter & CMidiEventListBox::kFilterSysEx) != 0);
    check(kScrollWhenPlayingId, m_bFollow);
    m_list.Refresh();
    m_list.InstallItemDelegate();
}

void CMidiEventList::SetTrack(CMidiTrack* track)
{
    m_pTrack = track;
    m_list.EndEditing(false);
    m_list.SetTrack(track);
    UpdateTitle();
    OnUpdate(nullptr, kListHintRefresh, nullptr);
}

void CMidiEventList::UpdateTitle()
{
    CChildFrame::SetFrameTitleSuffix(this, m_pTrack != nullptr ? m_pTrack->GetCaption(false) : CString());
}

void CMidiEventList::RefillList()
{
    m_list.SetTimeMode(GetTimeMode());
    m_list.Refresh();
}

void CMidiEventList::OnUpdate(CView* /*pSender*/, LPARAM lHint, CObject* pHint)
{
    switch (lHint) {
    case kListHintRefresh:
        RefillList();
        break;
    case kListHintPlayTime:
        if (const auto* time = dynamic_cast<CPlayTimeHint*>(pHint); time != nullptr && m_bFollow && m_pTrack != nullptr)
            m_list.ScrollToTime(time->GetPartPosition(m_pTrack->GetPart()));
        break;
    case IMidiDocument::kHintTrackRemoving: {
        const auto* removed = dynamic_cast<CMidiTrackRemoveHint*>(pHint);
        if (removed == nullptr || m_pTrack == nullptr || &removed->GetTrack() != m_pTrack)
            break;
        CMidi* model = GetMidi();
        CMidiTrack* next = model != nullptr ? model->GetNextTrack(m_pTrack) : nullptr;
        if (next == nullptr)
            next = model != nullptr ? model->GetPrevTrack(m_pTrack) : nullptr;
        if (next == nullptr) {
            m_pTrack = nullptr;
            m_list.SetTrack(nullptr);
            RefillList();
            if (CWnd* frame = GetParentFrame())
                frame->PostMessage(WM_CLOSE);
            break;
        }
        SetTrack(next);
        break;
    }
    case IMidiDocument::kHintTrackRemoved:
    case IMidiDocument::kHintTrackInserted:
        UpdateTitle();
        break;
    case kListHintSelection:
        m_list.SyncSelectionFromMarks();
        RefillList();
        break;
    case CSynchronizeHint::kHintKind: {
        const auto* sync = dynamic_cast<CSynchronizeHint*>(pHint);
        const CMidi* model = GetMidi();
        const CMidiPart* part = m_pTrack != nullptr ? m_pTrack->GetPart() : nullptr;
        if (sync != nullptr && sync->GetPosition() >= 0 && part != nullptr && model != nullptr &&
            sync->GetPartId() == model->GetPartIndex(*part))
            m_list.ScrollToTime(sync->GetPosition());
        break;
    }
    default:
        break;
    }
}

void CMidiEventList::AnnounceTime(LONG tick)
{
    const CMidi* model = GetMidi();
    const CMidiPart* part = m_pTrack != nullptr ? m_pTrack->GetPart() : nullptr;
    CDocument* document = GetDocument();
    if (model == nullptr || part == nullptr || document == nullptr)
        return;
    CSynchronizeHint hint(model->GetPartIndex(*part), static_cast<int>(tick));
    document->UpdateAllViews(this, CSynchronizeHint::kHintKind, &hint);
}

BOOL CMidiEventList::OnEraseBkgnd(CDC* pDC)
{
    if (pDC == nullptr || m_background.GetSafeHandle() == nullptr)
        return CMidiFormView::OnEraseBkgnd(pDC);
    CRect box;
    pDC->GetClipBox(&box);
    pDC->FillRect(&box, &m_background);
    return FALSE;
}

void CMidiEventList::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    if (bActivate) {
        if (auto* frame = dynamic_cast<IMidiFrameServices*>(AfxGetMainWnd()))
            frame->ShowMidiEditorMode();
    }
    CMidiFormView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CMidiEventList::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (CMidi* model = GetMidi())
        model->UnmarkAll(true);
    CMidiFormView::OnLButtonDown(nFlags, point);
}

void CMidiEventList::ApplyFilter(int nID, WORD bits)
{
    const QAbstractButton* box = GetControl(nID);
    if (box == nullptr)
        return;
    const WORD filter = m_list.GetFilter();
    m_list.SetFilter(box->isChecked() ? static_cast<WORD>(filter | bits) : static_cast<WORD>(filter & ~bits));
    RefillList();
}

void CMidiEventList::OnFilterNotesOn()
{
    ApplyFilter(kNotesOnId, CMidiEventListBox::kFilterNoteOn);
}

void CMidiEventList::OnFilterNotesOff()
{
    ApplyFilter(kNotesOffId, CMidiEventListBox::kFilterNoteOff);
}

void CMidiEventList::OnFilterControl()
{
    ApplyFilter(kControlId, CMidiEventListBox::kFilterControl);
}

void CMidiEventList::OnFilterMeta()
{
    ApplyFilter(kMetaId, CMidiEventListBox::kFilterMeta);
}

void CMidiEventList::OnFilterSysEx()
{
    ApplyFilter(kSysExId, CMidiEventListBox::kFilterSysEx);
}

void CMidiEventList::OnScrollWhenPlaying()
{
    const QAbstractButton* box = GetControl(kScrollWhenPlayingId);
    m_bFollow = box != nullptr && box->isChecked();
}

void CMidiEventList::OnListSelChange()
{
    auto* document = dynamic_cast<IMidiDocument*>(GetDocument());
    if (document != nullptr)
        document->UpdateMidiViews(this, kListHintSelection, nullptr);
}

void CMidiEventList::OnNewEvent()
{
    m_list.OnNewEvent();
}

void CMidiEventList::OnDeleteEvents()
{
    // Only the list's own selection goes, and only where the list edits:
    // marks another view left must not be deleted from here unseen.
    if (GetTimeMode() != kTimeModeNotated || m_pTrack == nullptr || !m_pTrack->IsEditable() ||
        m_list.GetSelCount() <= 0)
        return;
    m_list.CommitSelection();
    m_list.SetBusy(true);
    CMidiPerTrackView::DeleteSelection();
    m_list.SetBusy(false);
}

void CMidiEventList::OnApply()
{
    m_list.OnApply();
}

void CMidiEventList::OnCancel()
{
    m_list.OnCancel();
}

} // namespace ov
