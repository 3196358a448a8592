/*
 * Turns a range of measures in the MIDI model into a saved drum pattern. OnInitDialog fills the
 * lists, after which each change of a spin box or of the track runs UpdateRanges, which moves
 * values from the controls to the members, clamps them and writes them back. OnOK checks the name,
 * has Record collect the percussion notes, and saves the result. A null track stands for all
 * tracks throughout, and m_bUpdating keeps the dialog's own writes to the controls from starting
 * another update.
 */
#include "MIDI/Dialogs/DrumTrackCreateDialog.h"

#include "Score/Parts/DrumData.h"
#include "MIDI/Events/MidiNote.h"
#include "MIDI/Instruments/MidiInstrument.h"
#include "MIDI/Model/Midi.h"
#include "MIDI/Model/MidiMeasure.h"
#include "MIDI/Model/MidiPart.h"
#include "MIDI/Model/MidiSystem.h"
#include "MIDI/Model/MidiTrack.h"
#include "Mac/MacMFC/App/AfxMessageBox.h"
#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Controls/OVQtSpinBox.h"
#include "QtKit/Dialogs/OVQtDialog.h"

#include "ui_DrumTrackCreateDialog.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>

#include <algorithm>
#include <utility>
#include <vector>

namespace ov {

namespace {

// "Please enter name for new style."
constexpr UINT kNoNameMessage = 61467;
// "Style exist!\nOverwrite previous style definition?"
constexpr UINT kOverwriteQuestion = 61468;
// "There aren't drum events in selected region. Please correct your
// selection."
constexpr UINT kNoDrumsMessage = 61469;
// "All"
constexpr UINT kAllTracksText = 61478;

// The part's length in measures, a started measure counting as one.
int MeasureCountOf(const CMidiPart& part)
{
    LONG measure = 0;
    LONG beat = 0;
    LONG tick = 0;
    // An end exactly on a bar line, say measure 8, beat 0, tick 0, counts 8 measures; a single
    // tick beyond it counts 9.
    part.TickToMeasureBeat(part.GetEndTick(), measure, beat, tick);
    return static_cast<int>(beat > 0 || tick > 0 ? measure + 1 : measure);
}

// Holds a note with its absolute time, taken once for the region test and reused for sorting and
// placing. The note still belongs to the model.
struct SRecordedNote {
    LONG tick;
    const CMidiNote* note;
};

} // namespace

CDrumTrackCreateDialog::CDrumTrackCreateDialog(CMidi* model, CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd), m_pMidi(model)
{
    // The ids given here are what GetDlgItem and the DDX calls look controls up by, so a widget
    // without its id would be out of reach for the rest of the class.
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CDrumTrackCreateDialog>(this);
        Ui::CDrumTrackCreateDialog* pForm = pDialog->GetFormAs<Ui::CDrumTrackCreateDialog>();
        pForm->buttonBox->addButton(pForm->btnGenerate, QDialogButtonBox::AcceptRole);
        SetControlID(pForm->btnGenerate, IDOK, 0);
        SetControlID(pForm->lineEditName, kIdName, 0);
        SetControlID(pForm->comboBoxStyle, kIdStyle, 0);
        SetControlID(pForm->comboBoxTrack, kIdTrack, 0);
        SetControlID(pForm->spinBoxBegMeasure, kIdBeginSpin, 0);
        // A spin box and its edit field carry separate ids: the range is set through the first,
        // the number is exchanged through the second.
        SetControlID(pForm->spinBoxBegMeasure->GetBuddyEdit(), kIdBegin, 0);
        SetControlID(pForm->spinBoxLength, kIdLengthSpin, 0);
        SetControlID(pForm->spinBoxLength->GetBuddyEdit(), kIdLength, 0);
        // The start, the length and the track are the inputs of the range limits; name and style
        // do not affect them and stay unconnected.
        for (OVQtSpinBox* spin : { pForm->spinBoxBegMeasure, pForm->spinBoxLength })
            QObject::connect(spin, qOverload<int>(&QSpinBox::valueChanged), this, [this] { OnChange(); });
        QObject::connect(pForm->comboBoxTrack, qOverload<int>(&QComboBox::currentIndexChanged), this,
                         [this] { OnChange(); });
        return pDialog;
    });
}

void CDrumTrackCreateDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kIdStyle, m_styleList);
    DDX_Control(pDX, kIdLengthSpin, m_lengthSpin);
    DDX_Control(pDX, kIdBeginSpin, m_beginSpin);
    DDX_Control(pDX, kIdTrack, m_trackList);
    DDX_Text(pDX, kIdBegin, m_nBegin);
    DDX_Text(pDX, kIdLength, m_nLength);
    DDX_CBIndex(pDX, kIdTrack, m_nTrack);
    DDX_CBIndex(pDX, kIdStyle, m_nStyle);
    DDX_Text(pDX, kIdName, m_strName);
}

BOOL CDrumTrackCreateDialog::OnInitDialog()
{
    // The base call runs the data exchange that attaches the list and spin members, so it must
    // precede their use. Signals it raises are ignored because m_bInitialised is still false.
    CDialog::OnInitDialog();
    if (m_pMidi == nullptr)
        return TRUE;
    const bool updating = std::exchange(m_bUpdating, true);
    m_trackList.ResetContent();
    m_styleList.ResetContent();
    m_beginSpin.SetBuddy(GetDlgItem(kIdBegin));
    m_lengthSpin.SetBuddy(GetDlgItem(kIdLength));
    // The track pointer travels as item data, set at the index AddString returns, so ChosenTrack
    // does not depend on the order of the entries.
    for (CMidiTrack* track = m_pMidi->GetNextTrack(nullptr); track != nullptr; track = m_pMidi->GetNextTrack(track))
        m_trackList.SetItemDataPtr(m_trackList.AddString(track->GetCaption(false)), track);
    CString allText;
    allText.LoadString(kAllTracksText);
    const int all = m_trackList.AddString(allText);
    // The null pointer marks the entry for all tracks; ChosenTrack also gives null when nothing is
    // selected, so both cases are handled alike.
    m_trackList.SetItemDataPtr(all, nullptr);
    m_trackList.SetCurSel(all);
    for (int style = 0; style < CDrumData::kStyleCount; ++style)
        m_styleList.SetItemData(m_styleList.AddString(CDrumData::GetStyleName(style)), static_cast<DWORD_PTR>(style));
    m_styleList.SetCurSel(m_nStyle);
    m_bUpdating = updating;
    // Called directly, since OnChange does nothing until m_bInitialised is set below.
    UpdateRanges();
    m_bInitialised = true;
    return TRUE;
}

CMidiTrack* CDrumTrackCreateDialog::ChosenTrack() const
{
    const int item = m_trackList.GetCurSel();
    return item >= 0 ? static_cast<CMidiTrack*>(m_trackList.GetItemDataPtr(item)) : nullptr;
}

// A chosen track is measured by its own part; without a track, or for a track without a part, the
// model's measure count applies.
int CDrumTrackCreateDialog::ChosenMeasureCount() const
{
    const CMidiTrack* track = ChosenTrack();
    if (track != nullptr && track->GetPart() != nullptr)
        return MeasureCountOf(*track->GetPart());
    return m_pMidi != nullptr ? m_pMidi->GetMeasureCount() : 0;
}

void CDrumTrackCreateDialog::OnChange()
{
    if (m_bInitialised && !m_bUpdating)
        UpdateRanges();
}

void CDrumTrackCreateDialog::UpdateRanges()
{
    // Setting the controls raises their change signals again.
    const bool updating = std::exchange(m_bUpdating, true);
    UpdateData(TRUE);
    // The members are unsigned, so a negative count would turn into a huge limit if it were not
    // raised to 0 first.
    const auto count = static_cast<UINT>(std::max(ChosenMeasureCount(), 0));
    if (count < m_nBegin)
        m_nBegin = count;
    if (m_nLength == 0)
        m_nLength = 1;
    // With 16 measures, a start of 12 and a length of 8, the sum 20 is too large and the length
    // becomes 16 - 12 + 1 = 5, measures 12 to 16. The start must already be clamped, as the
    // length's limit is derived from it.
    if (count < m_nBegin + m_nLength)
        m_nLength = count - m_nBegin + 1;
    // Ranges go in before the values: a spin box forces its value into the range it has at that
    // moment, so an old, narrower range could alter a valid new number.
    m_beginSpin.SetRange(1, static_cast<int>(count));
    m_lengthSpin.SetRange(1, static_cast<int>(count - m_nBegin + 1));
    UpdateData(FALSE);
    m_bUpdating = updating;
}

// Adds the region's percussion notes to the pattern, with measures counted from the region's
// start. The part supplies the time grid even when the notes come from several tracks. It returns
// without adding anything if the part has no system at the start.
void CDrumTrackCreateDialog::Record(CDrumData& pattern, CMidiPart& part, CMidiTrack* track) const
{
    const int begin = static_cast<int>(m_nBegin) - 1;
    CMidiSystem* first = part.GetSystemAt(begin);
    if (first == nullptr)
        return;
    // Zero-based and inclusive: start 12 and length 5 give 11 + 5 - 1 = 15, the last of 16
    // systems. A longer region is cut at the part's end.
    const int last = std::min(begin + static_cast<int>(m_nLength) - 1, part.GetSystemCount() - 1);
    const CMidiSystem* lastSystem = part.GetSystemAt(last);
    const LONG start = first->GetStartTick();
    // The end is exclusive. Without a last system it equals the start, and no note can pass the
    // test below.
    const LONG end = lastSystem != nullptr ? lastSystem->GetEndTick() : start;
    const int origin = part.GetFirstMeasureNumber(*first);
    // The first system alone decides the pattern's beats, while notes further on are placed with
    // the length and numerator of their own system.
    pattern.SetBeats(first->GetNumerator());

    // In time order; at one time in the model's track order.
    std::vector<SRecordedNote> notes;
    // A given track makes one pass, as the step expression then yields null; otherwise the loop
    // walks all the model's tracks.
    for (CMidiTrack* walked = track != nullptr ? track : m_pMidi->GetNextTrack(nullptr); walked != nullptr;
         walked = track != nullptr ? nullptr : m_pMidi->GetNextTrack(walked)) {
        for (const CMidiMeasure* measure = walked->GetFirstMeasure(); measure != nullptr; measure = measure->GetNext()) {
            for (const CMidiTrackEvent* event : measure->GetEvents()) {
                const auto* note = dynamic_cast<const CMidiNote*>(event);
                // A tied chain becomes one note, recorded at its head with the tied duration. A
                // chain that began before the region is therefore left out entirely, even where it
                // sounds inside.
                if (note == nullptr || note->GetPrevTie() != nullptr)
                    continue;
                const CMidiInstrument* instrument = note->GetInstrument();
                const LONG tick = note->GetAbsoluteTime();
                if (instrument != nullptr && instrument->IsPercussion() && tick >= start && tick < end)
                    notes.push_back({ tick, note });
            }
        }
    }
    std::stable_sort(notes.begin(), notes.end(),
                     [](const SRecordedNote& a, const SRecordedNote& b) { return a.tick < b.tick; });
    for (const SRecordedNote& recorded : notes) {
        const CMidiSystem* system = part.FindSystem(recorded.tick, false);
        if (system == nullptr)
            continue;
        TDrumNote note;
        note.measure = static_cast<WORD>(part.GetFirstMeasureNumber(*system) - origin);
        note.key = static_cast<BYTE>(recorded.note->GetPitch());
        note.velocity = static_cast<BYTE>(recorded.note->GetVelocity());
        // Time is passed relative to the system's start, together with the system's length and
        // numerator, so that the position can be expressed within the measure.
        note.SetFromTicks(recorded.tick - system->GetStartTick(), recorded.note->GetTiedDuration(0),
                          system->GetLength(), system->GetNumerator());
        pattern.AddNote(note);
    }
}

void CDrumTrackCreateDialog::OnOK()
{
    if (m_pMidi == nullptr || !UpdateData(TRUE))
        return;
    if (m_strName.IsEmpty()) {
        AfxMessageBox(kNoNameMessage, MB_ICONERROR);
        return;
    }
    CDrumData pattern;
    pattern.SetName(m_strName);
    // Asked before anything is recorded; any answer but Yes leaves the dialog open and the
    // existing file untouched.
    if (pattern.FileExists() && AfxMessageBox(kOverwriteQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    CMidiTrack* track = ChosenTrack();
    // Without a track the model's first part supplies the measures. If there is no part at all,
    // Record is skipped and the pattern ends at the message about missing notes.
    CMidiPart* part = track != nullptr ? track->GetPart() : (m_pMidi->GetPartCount() > 0 ? m_pMidi->GetPart(0) : nullptr);
    const int styleItem = m_styleList.GetCurSel();
    pattern.SetStyle(styleItem >= 0 ? static_cast<int>(m_styleList.GetItemData(styleItem)) : 0);
    if (part != nullptr)
        Record(pattern, *part, track);
    // The notes cannot tell of silent measures at the region's end, so the chosen length is handed
    // over too.
    pattern.SetMinMeasures(static_cast<int>(m_nLength));
    if (!pattern.HasNotes()) {
        AfxMessageBox(kNoDrumsMessage, MB_ICONERROR);
        return;
    }
    // A pattern that was not saved is no success: the dialog stays open.
    if (!pattern.Save()) {
        const QString text = QCoreApplication::translate(
            "CDrumTrackCreateDialog", "The pattern could not be saved. A name may not start with a full stop or "
                                      "hold a slash or a backslash, and the user's pattern folder must be writable.");
        AfxMessageBox(CString(text), MB_ICONERROR);
        return;
    }
    EndDialog(IDOK);
}

} // namespace ov
