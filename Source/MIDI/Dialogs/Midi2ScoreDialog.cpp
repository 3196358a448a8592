/*
 * Runs the options dialog for turning a MIDI model into a score: quantization grids, rounding,
 * voices and page layout. The factory gives the form's widgets control ids, through which data
 * exchange and the handlers reach them. OnInitDialog sets the starting choices, then the handlers
 * keep the members and controls in step. The two grid handlers call each other until the pair of
 * grids fits together.
 */
#include "MIDI/Dialogs/Midi2ScoreDialog.h"

#include "MIDI/Model/Midi.h"
#include "Mac/MacMFC/Collections/ResString.h"
#include "Mac/MacMFC/Dialogs/DataExchange.h"
#include "Mac/MacMFC/Windows/ControlID.h"
#include "QtKit/Dialogs/OVQtDialog.h"

#include "ui_Midi2ScoreDialog.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>

#include <algorithm>
#include <array>

namespace ov {

namespace {

// The grid lists' entries: a note value as a duration type (2 whole ...
// 9 128th) and a ratio, 2/3 for the triplets.
struct SGridEntry {
    const char* text;
    int durationType;
    int multiplier;
    int divisor;
};

// The position in this table is the list index and the value of m_nOnGrid and m_nOffGrid. After
// the first entry the values run from coarse to fine, and each triplet directly follows its plain
// value. The grid handlers rely on this order when they compare indexes or step by one, so a new
// entry must keep it.
constexpr std::array<SGridEntry, 10> kGrids{ {
    { "1/128", 9, 1, 1 },
    { "1/1", 2, 1, 1 },
    { "1/2", 3, 1, 1 },
    { "1/4", 4, 1, 1 },
    { "1/8", 5, 1, 1 },
    { "1/8 Triplet", 5, 2, 3 },
    { "1/16", 6, 1, 1 },
    { "1/16 Triplet", 6, 2, 3 },
    { "1/32", 7, 1, 1 },
    { "1/32 Triplet", 7, 2, 3 },
} };

// Texts for the label of the second grid: the first for quantize mode 0, the second for mode 1.
constexpr UINT kNoteOffText = 24617;
constexpr UINT kNoteDurationText = 24618;

} // namespace

CMidi2ScoreDialog::CMidi2ScoreDialog(CMidi* pMidi, CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd)
    , m_pMidi(pMidi)
{
    RegisterWidgetFactory([this](int) {
        OVQtDialog* pDialog = OVQtCreateDialog<Ui::CMidi2ScoreDialog>(this);
        Ui::CMidi2ScoreDialog* pForm = pDialog->GetFormAs<Ui::CMidi2ScoreDialog>();
        // These ids must match the ones used in DoDataExchange and the handlers, which use the
        // result of GetDlgItem without a null test.
        SetControlID(pForm->comboBox5, kIdMaxVoices, 0);
        SetControlID(pForm->checkBox3, kIdByMidiChannel, 0);
        SetControlID(pForm->comboBox3, kIdMeasuresPerSystem, 0);
        SetControlID(pForm->comboBox4, kIdSystemsPerPage, 0);
        SetControlID(pForm->checkBox1, kIdNone, 0);
        SetControlID(pForm->label2, kIdOnLabel, 0);
        SetControlID(pForm->radioButton4, kIdNoteOnOff, 0);
        SetControlID(pForm->comboBox1, kIdOnGrid, 0);
        SetControlID(pForm->label1, kIdOffLabel, 0);
        SetControlID(pForm->radioButton5, kIdNoteOnDuration, 0);
        SetControlID(pForm->comboBox2, kIdOffGrid, 0);
        SetControlID(pForm->radioButton6, kIdShorten, 0);
        SetControlID(pForm->radioButton7, kIdLengthen, 0);
        SetControlID(pForm->radioButton8, kIdJustify, 0);
        SetControlID(pForm->checkBox2, kIdInterpretTuplets, 0);
        SetControlID(pForm->checkBox4, kIdDivideByBeats, 0);
        SetControlID(pForm->checkBox5, kIdSmoothVoices, 0);
        // The user's changes only: the handlers set the controls
        // themselves and call one another where a change must cascade.
        QObject::connect(pForm->checkBox1, &QAbstractButton::clicked, this, [this] { OnNone(); });
        QObject::connect(pForm->comboBox1, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                         [this] { OnOnGridChanged(); });
        QObject::connect(pForm->comboBox2, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                         [this] { OnOffGridChanged(); });
        // The id is copied by an init-capture because a C++17 lambda cannot capture a structured
        // binding directly.
        for (auto [button, id] : { std::pair{ pForm->radioButton4, kIdNoteOnOff },
                                   std::pair{ pForm->radioButton5, kIdNoteOnDuration } })
            QObject::connect(button, &QAbstractButton::clicked, this, [this, id = id] { OnQuantizeModeChanged(id); });
        for (auto [button, id] : { std::pair{ pForm->radioButton6, kIdShorten },
                                   std::pair{ pForm->radioButton7, kIdLengthen },
                                   std::pair{ pForm->radioButton8, kIdJustify } })
            QObject::connect(button, &QAbstractButton::clicked, this, [this, id = id] { OnRoundingChanged(id); });
        return pDialog;
    });
}

void CMidi2ScoreDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kIdOnGrid, m_onGridList);
    DDX_Control(pDX, kIdOffGrid, m_offGridList);
    DDX_Control(pDX, kIdSystemsPerPage, m_systemsPerPageList);
    DDX_Control(pDX, kIdMeasuresPerSystem, m_measuresPerSystemList);
    DDX_Control(pDX, kIdMaxVoices, m_maxVoicesList);
    DDX_Check(pDX, kIdSmoothVoices, m_bSmoothVoices);
    DDX_Check(pDX, kIdByMidiChannel, m_bByMidiChannel);
    DDX_Check(pDX, kIdInterpretTuplets, m_bInterpretTuplets);
    DDX_Check(pDX, kIdDivideByBeats, m_bDivideByBeats);
    DDX_Check(pDX, kIdNone, m_bNone);
    DDX_CBIndex(pDX, kIdOnGrid, m_nOnGrid);
    DDX_CBIndex(pDX, kIdOffGrid, m_nOffGrid);
    // The radio members hold the position within a group, counted from the button named here. The
    // handlers write the same numbers: 0 and 1 for the mode, 0 to 2 for the rounding.
    DDX_Radio(pDX, kIdNoteOnOff, m_nQuantizeMode);
    DDX_Radio(pDX, kIdShorten, m_nRounding);
    DDX_CBIndex(pDX, kIdMeasuresPerSystem, m_nMeasuresPerSystem);
    DDX_CBIndex(pDX, kIdSystemsPerPage, m_nSystemsPerPage);
    DDX_CBIndex(pDX, kIdMaxVoices, m_nMaxVoices);
}

bool CMidi2ScoreDialog::IsTripletGrid(int index)
{
    // Divisor 3 marks the triplets. An index outside the table, such as -1 for no selection,
    // counts as plain.
    return index >= 0 && index < static_cast<int>(kGrids.size()) && kGrids[static_cast<std::size_t>(index)].divisor == 3;
}

LONG CMidi2ScoreDialog::GridTicks(int index) const
{
    // An index outside the table falls back to the finest grid.
    if (index < 0 || index >= static_cast<int>(kGrids.size()))
        index = kFinestGrid;
    const SGridEntry& grid = kGrids[static_cast<std::size_t>(index)];
    const LONG noteTicks = m_pMidi != nullptr ? m_pMidi->GetNoteTicks(grid.durationType) : 0;
    // Multiplying first keeps the integer division exact enough: 240 ticks for an eighth give 240
    // * 2 / 3 = 160 for its triplet, whereas 2 / 3 alone would be 0. The lower bound of 1 also
    // covers a missing model, so the result is never 0.
    return std::max<LONG>(1, noteTicks * grid.multiplier / grid.divisor);
}

BOOL CMidi2ScoreDialog::OnInitDialog()
{
    // The base call runs the data exchange that binds the list members; they cannot be used before
    // it.
    CDialog::OnInitDialog();
    for (CComboBox* list : { &m_onGridList, &m_offGridList }) {
        list->ResetContent();
        for (const SGridEntry& grid : kGrids)
            list->AddString(grid.text);
    }
    m_nOnGrid = kSixteenthGrid;
    m_nOffGrid = kSixteenthGrid;
    m_onGridList.SetCurSel(m_nOnGrid);
    m_offGridList.SetCurSel(m_nOffGrid);

    m_bInterpretTuplets = FALSE;
    CheckDlgButton(kIdInterpretTuplets, 0);
    GetDlgItem(kIdInterpretTuplets)->EnableWindow(FALSE);

    m_nQuantizeMode = 0;
    CheckDlgButton(kIdNoteOnOff, 1);
    // Called after the radio button is checked, because the handler reads the mode from the
    // buttons.
    OnQuantizeModeChanged(kIdNoteOnOff);
    m_nRounding = 2;
    CheckDlgButton(kIdJustify, 1);
    // Smoothing and division by beats show the values the members already hold, while the options
    // around them are reset on each opening.
    CheckDlgButton(kIdSmoothVoices, m_bSmoothVoices ? 1 : 0);
    CheckDlgButton(kIdDivideByBeats, m_bDivideByBeats ? 1 : 0);

    // A model read from a file is split by channel as it is read; only one
    // not yet split offers the split.
    const bool split = m_pMidi == nullptr || m_pMidi->AreChannelsSplit();
    // A missing model is treated like a split one: box cleared and disabled. An unsplit model
    // starts with the box ticked.
    m_bByMidiChannel = split ? FALSE : TRUE;
    CheckDlgButton(kIdByMidiChannel, m_bByMidiChannel ? 1 : 0);
    GetDlgItem(kIdByMidiChannel)->EnableWindow(split ? FALSE : TRUE);

    m_nMaxVoices = 0;
    m_maxVoicesList.SetCurSel(m_nMaxVoices);
    OnNone();

    // This is a list index, not a number of measures; the same goes for the systems per page
    // below.
    m_nMeasuresPerSystem = 3;
    m_measuresPerSystemList.SetCurSel(m_nMeasuresPerSystem);
    m_nSystemsPerPage = 0;
    m_systemsPerPageList.SetCurSel(m_nSystemsPerPage);
    for (int count = 1; count <= m_nMaxSystemsPerPage; ++count) {
        CString text;
        text.Format("%d", count);
        m_systemsPerPageList.AddString(text);
    }

    // The box is hidden and disabled but still in use: its check mark follows the grids, and data
    // exchange reads it into m_bInterpretTuplets.
    CheckDlgButton(kIdInterpretTuplets, IsTripletGrid(m_nOnGrid) ? 1 : 0);
    CWnd* tuplets = GetDlgItem(kIdInterpretTuplets);
    tuplets->EnableWindow(FALSE);
    tuplets->ShowWindow(SW_HIDE);
    SetVerticalSizePolicy(1);
    return TRUE;
}

void CMidi2ScoreDialog::EnableQuantization(bool enable)
{
    for (const int id : { kIdNoteOnOff, kIdShorten, kIdOnGrid, kIdOffGrid, kIdOffLabel, kIdOnLabel })
        GetDlgItem(id)->EnableWindow(enable ? TRUE : FALSE);
}

void CMidi2ScoreDialog::OnNone()
{
    m_bNone = IsDlgButtonChecked(kIdNone) == 1 ? TRUE : FALSE;
    EnableQuantization(!m_bNone);
    CheckDlgButton(kIdInterpretTuplets, m_bInterpretTuplets ? 1 : 0);
    // Both grids are set anew either way, so unticking the box gives sixteenths, not the grids
    // chosen before.
    const int grid = m_bNone ? kFinestGrid : kSixteenthGrid;
    m_nOnGrid = grid;
    m_nOffGrid = grid;
    m_onGridList.SetCurSel(grid);
    m_offGridList.SetCurSel(grid);
    // EnableQuantization has just enabled the shorten button whatever the mode, so the mode
    // handler must run again to disable it in mode 0.
    if (!m_bNone)
        OnQuantizeModeChanged(kIdNoteOnOff);
}

// The id is ignored and the mode read from the buttons, which is why OnNone can pass kIdNoteOnOff
// while the duration mode is selected.
void CMidi2ScoreDialog::OnQuantizeModeChanged(UINT)
{
    m_nQuantizeMode = IsDlgButtonChecked(kIdNoteOnDuration) == 1 ? 1 : 0;
    GetDlgItem(kIdShorten)->EnableWindow(m_nQuantizeMode == 1 ? TRUE : FALSE);
    SetDlgItemText(kIdOffLabel, LoadResString(m_nQuantizeMode == 0 ? kNoteOffText : kNoteDurationText));
}

void CMidi2ScoreDialog::OnRoundingChanged(UINT)
{
    if (IsDlgButtonChecked(kIdShorten) == 1)
        m_nRounding = 0;
    else if (IsDlgButtonChecked(kIdLengthen) == 1)
        m_nRounding = 1;
    else
        m_nRounding = 2;
}

void CMidi2ScoreDialog::ShowTupletGrid(int index)
{
    CheckDlgButton(kIdInterpretTuplets, IsTripletGrid(index) ? 1 : 0);
}

void CMidi2ScoreDialog::OnOnGridChanged()
{
    const int on = m_onGridList.GetCurSel();
    m_nOnGrid = on;
    // Choosing the finest grid amounts to no quantization, so the box is ticked and OnNone sets
    // both grids. The second grid is read only after this, so that the comparison below sees the
    // new value.
    if (on == kFinestGrid) {
        CheckDlgButton(kIdNone, 1);
        OnNone();
    }
    ShowTupletGrid(m_nOnGrid);
    const int off = m_nOffGrid;
    // The second grid follows the first in being triplet or plain, and its index is capped at the
    // first's. Picking 1/8 Triplet (5) while the other is 1/16 (6) gives min(5, 7) = 5, so both
    // become 1/8 Triplet.
    int chosen = off;
    if (IsTripletGrid(m_nOnGrid) && !IsTripletGrid(off))
        chosen = std::min(m_nOnGrid, off + 1);
    else if (!IsTripletGrid(m_nOnGrid) && IsTripletGrid(off))
        chosen = std::min(m_nOnGrid, off - 1);
    else if (m_nOnGrid < off)
        chosen = m_nOnGrid;
    // Stopping when nothing changes ends the mutual calls between the two grid handlers.
    if (chosen == off)
        return;
    m_offGridList.SetCurSel(chosen);
    OnOffGridChanged();
}

void CMidi2ScoreDialog::OnOffGridChanged()
{
    const int off = m_offGridList.GetCurSel();
    m_nOffGrid = off;
    ShowTupletGrid(off);
    const int on = m_nOnGrid;
    // The mirror of OnOnGridChanged: here the first grid gives way and is raised to at least the
    // second's index. Picking 1/8 Triplet (5) while the first is 1/16 (6) gives max(5, 7) = 7,
    // 1/16 Triplet.
    int chosen = on;
    if (IsTripletGrid(on) && !IsTripletGrid(off))
        chosen = std::max(on - 1, off);
    else if (!IsTripletGrid(on) && IsTripletGrid(off))
        chosen = std::max(off, on + 1);
    else if (off > on)
        chosen = off;
    if (chosen == on)
        return;
    m_onGridList.SetCurSel(chosen);
    // m_nOffGrid is already stored, so the other handler compares against the new choice.
    OnOnGridChanged();
}

} // namespace ov
