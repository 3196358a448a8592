/*
 * Lets the user pick a kind of MIDI view and a track, keeping the choice in public members that
 * the caller presets and reads. The widget factory builds the form and connects the kind box; from
 * then on a change of kind reads the controls, finds a default track if needed and refills the
 * list. Code that sets the controls itself blocks their signals, so that it does not start this
 * chain again. OK reads the controls a last time before the dialog closes.
 */
#include "MIDI/Views/MidiNewView.h"

#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiTrack.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Dialogs/OVQtDialog.h"

#include "ui_MidiNewView.h"

#include <QtCore/QSignalBlocker>
#include <QtCore/QVariant>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>

#include <algorithm>

namespace ov {

namespace {

// Where a row keeps its track.
constexpr int kTrackRole = Qt::UserRole;
// The form's fourth kind, which the dialog never offers.
constexpr int kKaraokeEntry = 3;

// A row holds its track as an integer, not as an owner, so the track must outlive the list.
CMidiTrack* TrackOfRow(const QListWidgetItem* item)
{
    return item != nullptr ? reinterpret_cast<CMidiTrack*>(item->data(kTrackRole).value<quintptr>()) : nullptr;
}

} // namespace

CMidiNewView::CMidiNewView(CMidi& model, CWnd* pParentWnd) : CDialog(IDD, pParentWnd), m_model(model)
{
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CMidiNewView>(this);
        Ui::CMidiNewView* pForm = pDialog->GetFormAs<Ui::CMidiNewView>();
        m_pTypeBox = pForm->comboBox;
        m_pTrackList = pForm->listWidget;
        SetControlID(pForm->comboBox, kIdTypeBox, 0);
        SetControlID(pForm->listWidget, kIdTrackList, 0);
        QObject::connect(pForm->comboBox, qOverload<int>(&QComboBox::currentIndexChanged), pDialog,
                         [this](int) { OnTypeChanged(); });
        return pDialog;
    });
}

BOOL CMidiNewView::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_pTypeBox != nullptr) {
        // Without the blocker, presetting the index would run OnTypeChanged once here and again
        // below.
        const QSignalBlocker blocker(m_pTypeBox);
        // The removed entry is the last of the kinds, so indexes 0 to 2 still equal the kType
        // constants.
        m_pTypeBox->removeItem(kKaraokeEntry);
        m_pTypeBox->setCurrentIndex(m_nType);
    }
    OnTypeChanged();
    return TRUE;
}

void CMidiNewView::OnOK()
{
    ReadControls();
    CDialog::OnOK();
}

void CMidiNewView::ReadControls()
{
    // An index of -1, for no entry, becomes 0, the piano roll.
    if (m_pTypeBox != nullptr)
        m_nType = std::max(0, m_pTypeBox->currentIndex());
    if (m_pTrackList != nullptr) {
        m_nSelected = m_pTrackList->currentRow();
        // Without a current row m_pTrack stays as it is, so a track preset by the caller survives
        // the first read, when the list is still unfilled.
        if (m_nSelected >= 0)
            m_pTrack = TrackOfRow(m_pTrackList->item(m_nSelected));
    }
}

void CMidiNewView::OnTypeChanged()
{
    ReadControls();
    if (m_pTrack == nullptr) {
        for (CMidiTrack* track = m_model.GetNextTrack(nullptr); track != nullptr;
             track = m_model.GetNextTrack(track)) {
            // The default is the model's first track, but for the piano roll the first one that is
            // not fixed.
            if (m_nType != kTypePianoRoll || !track->IsFixed()) {
                m_pTrack = track;
                break;
            }
        }
    }
    FillTrackList();
}

// Tracks that are not fixed are listed for both track kinds. A fixed one needs to be in part 0,
// and the piano roll also drops it when the model keeps its first track apart.
bool CMidiNewView::Lists(const CMidiTrack& track) const
{
    if (!track.IsFixed())
        return true;
    const CMidiPart* part = track.GetPart();
    if (part == nullptr || part->GetIndex() != 0)
        return false;
    return m_nType != kTypePianoRoll || !m_model.IsFirstTrackApart();
}

void CMidiNewView::FillTrackList()
{
    m_nSelected = -1;
    if (m_pTrackList == nullptr)
        return;
    const QSignalBlocker blocker(m_pTrackList);
    m_pTrackList->clear();
    auto addRow = [this](const CString& caption, CMidiTrack* track) {
        auto* item = new QListWidgetItem(caption.ToQString(), m_pTrackList);
        item->setData(kTrackRole, QVariant::fromValue(reinterpret_cast<quintptr>(track)));
        // The item's constructor has already appended it to the list, so its row is the count less
        // one: the third row added gets 2.
        if (track == m_pTrack)
            m_nSelected = m_pTrackList->count() - 1;
    };
    for (int index = 0; index < m_model.GetPartCount(); ++index) {
        CMidiPart* part = m_model.GetPart(index);
        if (m_nType == kTypeOverview) {
            // An overview row stands for a part but carries the part's first track, so the result
            // is a track for every kind.
            if (part->GetTrackCount() > 0)
                addRow(part->GetCaption(false), part->GetFirstTrack());
            continue;
        }
        for (int trackIndex = 0; trackIndex < part->GetTrackCount(); ++trackIndex) {
            CMidiTrack* track = part->GetTrack(trackIndex);
            if (Lists(*track))
                addRow(track->GetCaption(false), track);
        }
    }
    // If the chosen track has no row, the first row takes over; an empty list leaves -1.
    if (m_nSelected < 0 && m_pTrackList->count() > 0)
        m_nSelected = 0;
    m_pTrackList->setCurrentRow(m_nSelected);
    if (m_pTypeBox != nullptr) {
        // FillTrackList may be called directly after m_nType was set, so the box is brought in
        // line; unblocked, that change would call back into this method.
        const QSignalBlocker typeBlocker(m_pTypeBox);
        m_pTypeBox->setCurrentIndex(m_nType);
    }
    // The chosen track follows the selected row, which may be the fallback one.
    if (m_nSelected >= 0)
        m_pTrack = TrackOfRow(m_pTrackList->item(m_nSelected));
}

} // namespace ov
