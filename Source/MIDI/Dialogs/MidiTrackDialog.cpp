/*
 * Shows one MIDI track's properties and applies the changes through an operation recorder.
 * OnInitDialog enables the controls that the track's state allows, and the handlers test the main
 * conditions again before they change the model. The delete, new and view buttons do their own
 * work first and then end in OnOK, which applies a pending rename or transposition, refreshes the
 * views and closes. m_pTrack carries state between these steps: deleting clears it and adding a
 * track points it at the new one, which decides what OnOK still does.
 */
#include "MIDI/Dialogs/MidiTrackDialog.h"

#include "Document/ScoreWindowDocument.h"
#include "MIDI/MidiDocument.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiTrack.h"
#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/WinApi/WinApiMessageBox.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Controls/OVQtSpinBox.h"
#include "QtKit/Dialogs/OVQtDialog.h"
#include "QtKit/LambdaEventFilter.h"
#include "Score/Operations/OperationRecorder.h"
#include "Score/Staves/Staff.h"

#include "ui_MidiTrackDialog.h"

#include <QtCore/QEvent>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLineEdit>

namespace ov {

namespace {

constexpr UINT kRenameStep = 44133;
constexpr UINT kTransposeStep = 44184;

// The field's editor: the spin box's own, not its hidden buddy.
QLineEdit* SpinEditor(OVQtSpinBox* spin)
{
    // findChildren searches nested children as well, so the buddy edit can turn up in the result
    // and has to be skipped.
    for (QLineEdit* edit : spin->findChildren<QLineEdit*>()) {
        if (edit != spin->GetBuddyEdit())
            return edit;
    }
    return nullptr;
}

// Selects after the current event has been handled, because a click that gives focus also places
// the cursor and would undo an immediate selection. Null is accepted, so callers can pass on a
// failed lookup or cast.
void SelectAllLater(QLineEdit* edit)
{
    if (edit == nullptr)
        return;
    // The field is the task's context: a dialog gone before it runs takes
    // the task with it.
    QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
}

bool IsMultiTrack(const CMidi& model)
{
    // Only a one-track file keeps all its events in one track per part.
    return model.GetFileFormat() != 0;
}

} // namespace

CMidiTrackDialog::CMidiTrackDialog(CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd)
{
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CMidiTrackDialog>(this);
        Ui::CMidiTrackDialog* pForm = pDialog->GetFormAs<Ui::CMidiTrackDialog>();
        SetControlID(pForm->lineEditName, kIdName, 0);
        SetControlID(pForm->labelName, kIdNameLabel, 0);
        SetControlID(pForm->labelTranspose, kIdTransposeLabel, 0);
        SetControlID(pForm->spinBoxTranspose, kIdTransposeSpin, 0);
        SetControlID(pForm->spinBoxTranspose->GetBuddyEdit(), kIdTranspose, 0);
        SetControlID(pForm->btnNew, kIdNew, 0);
        SetControlID(pForm->btnDelete, kIdDelete, 0);
        SetControlID(pForm->btnPianoRoll, kIdPianoRoll, 0);
        SetControlID(pForm->btnEventList, kIdEventList, 0);
        QObject::connect(pForm->btnDelete, &QAbstractButton::clicked, this, [this] { OnDeleteTrack(); });
        QObject::connect(pForm->btnNew, &QAbstractButton::clicked, this, [this] { OnNewTrack(); });
        QObject::connect(pForm->btnPianoRoll, &QAbstractButton::clicked, this, [this] { OnPianoRoll(); });
        QObject::connect(pForm->btnEventList, &QAbstractButton::clicked, this, [this] { OnEventList(); });
        auto* nameFilter = new LambdaEventFilter(pForm->lineEditName);
        nameFilter->AddHandler(QEvent::FocusIn, [this](QObject*, QEvent*) {
            OnNameSetFocus();
            return false;
        });
        pForm->lineEditName->installEventFilter(nameFilter);
        // The focus filter goes on the inner editor, since that is the widget to which the typing
        // and the focus events go.
        if (QLineEdit* editor = SpinEditor(pForm->spinBoxTranspose)) {
            auto* spinFilter = new LambdaEventFilter(editor);
            spinFilter->AddHandler(QEvent::FocusIn, [this](QObject*, QEvent*) {
                OnTransposeSetFocus();
                return false;
            });
            editor->installEventFilter(spinFilter);
            QObject::connect(editor, &QLineEdit::textEdited, this, [this] { OnTransposeChange(); });
            // A key the range cannot take never reaches the text.
            QObject::connect(editor, &QLineEdit::inputRejected, this, [] { MessageBeep(0); });
        }
        return pDialog;
    });
}

void CMidiTrackDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kIdName, m_nameEdit);
    DDX_Text(pDX, kIdName, m_strName);
    DDX_Text(pDX, kIdTranspose, m_nTranspose);
}

BOOL CMidiTrackDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_pTrack == nullptr)
        return TRUE;
    CMidiPart* part = m_pTrack->GetPart();
    CMidi* model = part != nullptr ? &part->GetModel() : nullptr;
    // A recorder set by the opener is kept; the model's own is the fallback. If neither exists,
    // OnOK closes without changing the track.
    if (m_pRecorder == nullptr && model != nullptr)
        m_pRecorder = model->GetRecorder();
    const bool fixed = m_pTrack->IsFixed();
    const bool editable = m_pTrack->IsEditable();
    // The part decides whether it can spare this track, so a track without a part cannot be
    // deleted.
    const bool removable = part != nullptr && part->CanRemoveTrack(*m_pTrack);
    const bool transposable = !fixed && editable;
    const auto enable = [this](int id, bool on) {
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(on ? TRUE : FALSE);
    };
    enable(kIdPianoRoll, !fixed);
    enable(kIdDelete, !fixed && editable && removable);
    enable(kIdNew, model != nullptr && IsMultiTrack(*model));
    enable(kIdTranspose, transposable);
    enable(kIdTransposeLabel, transposable);
    enable(kIdTransposeSpin, transposable);
    enable(kIdEventList, true);
    // The exchange in CDialog::OnInitDialog ran before the name was known, so a second one is
    // needed to put it in the field.
    m_strName = m_pTrack->GetName();
    UpdateData(FALSE);
    SetVerticalSizePolicy(1);
    return TRUE;
}

// Checks the form first and the range second: "+12" and "-64" pass, "65" matches the pattern but
// is out of range, and "1a" fails the pattern. A digit string too long for an int leaves ok false
// and is refused as well.
bool CMidiTrackDialog::IsTransposeText(const CString& text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+$"));
    const QString value = QString::fromLatin1(static_cast<LPCSTR>(text));
    if (!number.match(value).hasMatch())
        return false;
    bool ok = false;
    const int semitones = value.toInt(&ok);
    return ok && semitones >= -kMaxTranspose && semitones <= kMaxTranspose;
}

void CMidiTrackDialog::OnNameSetFocus()
{
    SelectAllLater(qobject_cast<QLineEdit*>(m_nameEdit.GetSafeHwnd()));
}

// Looks the editor up on each call instead of keeping a pointer to it. The result is null if the
// control is missing or is not the expected spin box, and both callers allow for that.
QLineEdit* CMidiTrackDialog::TransposeEditor()
{
    CWnd* control = GetDlgItem(kIdTransposeSpin);
    auto* spin = control != nullptr ? qobject_cast<OVQtSpinBox*>(control->GetSafeHwnd()) : nullptr;
    return spin != nullptr ? SpinEditor(spin) : nullptr;
}

void CMidiTrackDialog::OnTransposeSetFocus()
{
    SelectAllLater(TransposeEditor());
}

void CMidiTrackDialog::OnTransposeChange()
{
    QLineEdit* editor = TransposeEditor();
    if (editor == nullptr || IsTransposeText(CString(editor->text().toLatin1().constData())))
        return;
    if (editor->isUndoAvailable())
        editor->undo();
    MessageBeep(0);
    SelectAllLater(editor);
}

// Reaches the document through the track, so it does nothing once m_pTrack has been cleared or
// when the track has no part.
void CMidiTrackDialog::UpdateViews()
{
    CMidiPart* part = m_pTrack != nullptr ? m_pTrack->GetPart() : nullptr;
    if (IMidiDocument* document = part != nullptr ? part->GetModel().GetDocument() : nullptr)
        document->UpdateMidiViews(nullptr, 0, nullptr);
}

// Final step of every button handler here. The fields are read first, then the rename and the
// transposition are each recorded between their own Begin and End, and the views are refreshed
// last so that they show both. A null track or recorder skips the edits but still closes the
// dialog.
void CMidiTrackDialog::OnOK()
{
    UpdateData(TRUE);
    if (m_pTrack != nullptr && m_pRecorder != nullptr) {
        // An unchanged name opens no transaction, so pressing OK without edits records no rename
        // step.
        if (m_strName != m_pTrack->GetName()) {
            m_pRecorder->Begin(kRenameStep);
            // A staff takes the text as its abbreviation too.
            if (CStaff* staff = m_pTrack->GetStaff())
                staff->SetNameAndAbbreviation(*m_pRecorder, m_strName, m_strName);
            else
                m_pTrack->Rename(*m_pRecorder, m_strName);
            m_pRecorder->End();
        }
        // Editability is tested again here because the value is read from the field whether or not
        // the control was enabled.
        if (m_nTranspose != 0 && m_pTrack->IsEditable()) {
            m_pRecorder->Begin(kTransposeStep);
            for (CMidiMeasure* measure = m_pTrack->GetFirstMeasure(); measure != nullptr;
                 measure = measure->GetNext())
                measure->Transpose(*m_pRecorder, m_nTranspose, false);
            m_pRecorder->End();
            // Done once after all measures are transposed, not once per measure.
            if (CMidiPart* part = m_pTrack->GetPart())
                part->UpdateScorePart();
        }
    }
    UpdateViews();
    CDialog::OnOK();
}

void CMidiTrackDialog::OnDeleteTrack()
{
    if (m_pTrack != nullptr && m_pRecorder != nullptr && m_pTrack->IsEditable() && m_pTrack->GetPart() != nullptr &&
        m_pTrack->GetPart()->CanRemoveTrack(*m_pTrack)) {
        // Fetched before the deletion, while the track can still be used to reach its document.
        IMidiDocument* document = m_pTrack->GetPart()->GetModel().GetDocument();
        m_pTrack->Delete(*m_pRecorder);
        // Makes the OnOK below skip the rename and the transposition. It also leaves UpdateViews
        // with no way to the document, which is why the views are refreshed here directly.
        m_pTrack = nullptr;
        if (document != nullptr)
            document->UpdateMidiViews(nullptr, 0, nullptr);
    }
    OnOK();
}

void CMidiTrackDialog::OnNewTrack()
{
    // Reads the typed name into m_strName before it is passed on to the new track.
    UpdateData(TRUE);
    CMidiPart* part = m_pTrack != nullptr ? m_pTrack->GetPart() : nullptr;
    if (part != nullptr && m_pRecorder != nullptr && IsMultiTrack(part->GetModel())) {
        // The track count serves as the insert position, so the track goes at the end: with three
        // tracks it gets index 3. On success OnOK then works on the new track, and the one the
        // dialog was opened for is not renamed.
        if (CMidiTrack* track = CMidiTrack::InsertTrack(*m_pRecorder, *part, part->GetTrackCount(), m_strName))
            m_pTrack = track;
    }
    OnOK();
}

// Needs a non-null m_pTrack, which OpenViewAndClose checks before the call. No view opens if the
// document is absent or does not implement IScoreWindowDocument, since the cast then gives null.
void CMidiTrackDialog::OpenTrackView(int kind)
{
    CMidiPart* part = m_pTrack->GetPart();
    if (auto* document = dynamic_cast<IScoreWindowDocument*>(part != nullptr ? part->GetModel().GetDocument() : nullptr))
        document->OpenMidiView(kind, part, m_pTrack);
}

// The view opens before OnOK applies the pending edits; the refresh at the end of OnOK comes after
// both.
void CMidiTrackDialog::OpenViewAndClose(int kind)
{
    if (m_pTrack != nullptr)
        OpenTrackView(kind);
    OnOK();
}

void CMidiTrackDialog::OnPianoRoll()
{
    OpenViewAndClose(kPianoRollView);
}

void CMidiTrackDialog::OnEventList()
{
    OpenViewAndClose(kEventListView);
}

} // namespace ov
