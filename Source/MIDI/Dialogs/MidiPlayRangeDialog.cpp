/*
 * Edits the play range and loop flag of one MIDI model through a Qt form addressed by control
 * numbers. Refresh carries the model's state into the members and fields; ApplyRange takes the
 * validated fields back to the model and stops playback. The dialog counts measures from 1 and the
 * model from 0, so both directions shift by one. The static functions reach the open dialog
 * through g_pInstance, which OnClose gives up together with the model before the deferred
 * deletion.
 */
#include "MIDI/Dialogs/MidiPlayRangeDialog.h"

#include "Document/ScoreWindowDocument.h"
#include "MIDI/MidiDocument.h"
#include "MIDI/Model/Midi.h"
#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Controls/OVQtSpinBox.h"
#include "QtKit/Dialogs/OVQtDialog.h"

#include "ui_MidiPlayRangeDialog.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLineEdit>

#include <algorithm>

namespace ov {

namespace {

// Not an owning pointer. A closing or dying dialog clears it only while it still points to that
// dialog, so a late deletion cannot wipe out a successor.
CMidiPlayRangeDialog* g_pInstance = nullptr;

// The model's own document, when it is a score document.
IScoreWindowDocument* DocumentOf(const CMidi* model)
{
    return model != nullptr ? dynamic_cast<IScoreWindowDocument*>(model->GetDocument()) : nullptr;
}

// The model's stored range in measures counted from 0, read back from the
// ticks the model makes of it.
void StoredRange(const CMidi& model, int& first, int& last)
{
    LONG measure = 0;
    LONG beat = 0;
    LONG tick = 0;
    model.TickToMeasureBeat(model.GetPlayRangeStart(), measure, beat, tick);
    first = static_cast<int>(measure);
    model.TickToMeasureBeat(model.GetPlayRangeEnd(), measure, beat, tick);
    // The end tick is read as lying in the measure after the last one: an end in measure 4,
    // counted from 0, makes measure 3 the last.
    last = static_cast<int>(measure) - 1;
}

} // namespace

CMidiPlayRangeDialog::CMidiPlayRangeDialog(CMidi* model, CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd), m_pMidi(model)
{
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CMidiPlayRangeDialog>(this);
        Ui::CMidiPlayRangeDialog* pForm = pDialog->GetFormAs<Ui::CMidiPlayRangeDialog>();
        SetControlID(pForm->scrollBar1, kIdFromSpin, 0);
        SetControlID(pForm->scrollBar1->GetBuddyEdit(), kIdFrom, 0);
        SetControlID(pForm->scrollBar2, kIdToSpin, 0);
        SetControlID(pForm->scrollBar2->GetBuddyEdit(), kIdTo, 0);
        SetControlID(pForm->checkBox1, kIdLoop, 0);
        const struct {
            QAbstractButton* button;
            int id;
            void (CMidiPlayRangeDialog::*handler)();
        } buttons[] = {
            { pForm->pushButtonPlay, 0, &CMidiPlayRangeDialog::OnPlay },
            { pForm->pushButton3, kIdCloseButton, &CMidiPlayRangeDialog::OnCloseButton },
            { pForm->pushButton4, kIdCancelButton, &CMidiPlayRangeDialog::OnCancelButton },
            { pForm->toolButton1, kIdFirst, &CMidiPlayRangeDialog::OnFirst },
            { pForm->toolButton2, kIdLast, &CMidiPlayRangeDialog::OnLast },
        };
        for (const auto& button : buttons) {
            if (button.id != 0)
                SetControlID(button.button, button.id, 0);
            // The handler is copied into the lambda because the table is gone once the factory
            // returns.
            QObject::connect(button.button, &QAbstractButton::clicked, this,
                             [this, h = button.handler] { (this->*h)(); });
        }
        return pDialog;
    });
    g_pInstance = this;
}

CMidiPlayRangeDialog::~CMidiPlayRangeDialog()
{
    if (g_pInstance == this)
        g_pInstance = nullptr;
}

CMidiPlayRangeDialog* CMidiPlayRangeDialog::GetInstance()
{
    return g_pInstance;
}

void CMidiPlayRangeDialog::ShowModel(CMidi* model)
{
    if (g_pInstance != nullptr)
        g_pInstance->SetMidi(model);
}

void CMidiPlayRangeDialog::ForgetModel(const CMidi* model)
{
    // Without the null test, a null argument would match a dialog that has no model.
    if (g_pInstance != nullptr && model != nullptr && g_pInstance->m_pMidi == model)
        g_pInstance->SetMidi(nullptr);
}

void CMidiPlayRangeDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kIdToSpin, m_toSpin);
    DDX_Control(pDX, kIdFromSpin, m_fromSpin);
    DDX_Text(pDX, kIdFrom, m_nFrom);
    DDV_MinMaxInt(pDX, m_nFrom, m_nFirstMeasure, m_nLastMeasure);
    DDX_Text(pDX, kIdTo, m_nTo);
    // The lower bound is the From value read just above, so the order counts: with From 5 in 12
    // measures, To must lie in 5 to 12.
    DDV_MinMaxInt(pDX, m_nTo, m_nFrom, m_nLastMeasure);
    DDX_Check(pDX, kIdLoop, m_bLoop);
}

BOOL CMidiPlayRangeDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (QWidget* widget = GetDialogWidget())
        widget->setWindowFlag(Qt::Tool);
    // Needs the spin controls, which the exchange in the base call has attached by now.
    Refresh();
    return TRUE;
}

BOOL CMidiPlayRangeDialog::SetMidi(CMidi* model)
{
    if (model == nullptr) {
        OnClose();
        return FALSE;
    }
    m_pMidi = model;
    return Refresh();
}

BOOL CMidiPlayRangeDialog::Refresh()
{
    if (m_pMidi == nullptr)
        return FALSE;
    m_nFirstMeasure = 1;
    m_nLastMeasure = m_pMidi->GetMeasureCount();
    int first = 0;
    int last = 0;
    StoredRange(*m_pMidi, first, last);
    // A whole-piece range ignores the stored ticks, so To follows the present measure count. Other
    // ranges are cut to that count: measures 5 to 9 of a piece now 6 long show as 5 to 6.
    const bool whole = m_pMidi->IsWholePiece();
    m_nFrom = whole ? 1 : std::min(first + 1, m_nLastMeasure);
    m_nTo = whole ? m_nLastMeasure : std::min(last + 1, m_nLastMeasure);
    m_bLoop = m_pMidi->IsLooping() ? 1 : 0;
    m_fromSpin.SetBuddy(GetDlgItem(kIdFrom));
    m_toSpin.SetBuddy(GetDlgItem(kIdTo));
    m_fromSpin.SetRange(m_nFirstMeasure, m_nLastMeasure);
    m_toSpin.SetRange(m_nFirstMeasure, m_nLastMeasure);
    return UpdateData(FALSE);
}

bool CMidiPlayRangeDialog::ApplyRange()
{
    if (m_pMidi == nullptr || !UpdateData(TRUE))
        return false;
    // From 3 and To 5 go out as 2 and 4. The flag is true only when both fields sit on the bounds,
    // as with 1 and 12 of 12.
    m_pMidi->SetPlayRange(m_nFrom - 1, m_nTo - 1, m_nFrom == m_nFirstMeasure && m_nTo == m_nLastMeasure);
    m_pMidi->SetLoop(m_bLoop != 0);
    StopModel();
    return true;
}

void CMidiPlayRangeDialog::StopModel()
{
    if (IScoreWindowDocument* document = DocumentOf(m_pMidi))
        document->OnStop();
}

void CMidiPlayRangeDialog::OnOK()
{
    OnPlay();
}

void CMidiPlayRangeDialog::OnPlay()
{
    if (m_pMidi == nullptr)
        return;
    // Read before ApplyRange, which stops playback. Play pressed during playback therefore applies
    // the range and leaves it stopped.
    const bool playing = m_pMidi->IsPlaying();
    if (!ApplyRange() || playing)
        return;
    if (IScoreWindowDocument* document = DocumentOf(m_pMidi))
        document->OnPlay();
}

void CMidiPlayRangeDialog::OnCloseButton()
{
    if (ApplyRange())
        OnClose();
}

void CMidiPlayRangeDialog::OnCancelButton()
{
    if (m_pMidi != nullptr) {
        // Takes the bounds, not the fields, so an invalid entry cannot hold up the cancel.
        m_pMidi->SetPlayRange(m_nFirstMeasure - 1, m_nLastMeasure - 1, true);
        m_pMidi->SetLoop(false);
        // Must come before OnClose, which clears the model pointer this call needs.
        StopModel();
    }
    OnClose();
}

void CMidiPlayRangeDialog::OnFirst()
{
    m_nFrom = m_nFirstMeasure;
    SetDlgItemInt(kIdFrom, static_cast<UINT>(m_nFrom), TRUE);
}

void CMidiPlayRangeDialog::OnLast()
{
    m_nTo = m_nLastMeasure;
    SetDlgItemInt(kIdTo, static_cast<UINT>(m_nTo), TRUE);
}

void CMidiPlayRangeDialog::OnClose()
{
    CDialog::OnClose();
    // OnPlay and ApplyRange, if called before the deletion, find no model and return.
    m_pMidi = nullptr;
    if (g_pInstance == this)
        g_pInstance = nullptr;
    // The close may come from inside the widget's own event handling: the
    // window and the dialog go once control is back in the event loop.
    deleteLater();
}

} // namespace ov
